// The UCI dialect: replaying the moves of a "position" line, the limits of
// a "go" line, the "bestmove" answer, the options and the input heard while
// a search runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "export/fen.h"
#include "game.h"
#include "hash/hashtable.h"
#include "import/fen.h"
#include "inline/game.h"
#include "interface/commands.h"
#include "interface/input_handlers.h"
#include "interface/uci.h"
#include "piped_input.h"
#include "support.h"
#include "timer/timer.h"

namespace {

// Drives the engine's UCI handlers directly and judges them by the FEN reached, the limits left in
// the game record and the text printed. The replay tests work on a game of their own, while the
// Uci fixture gives each test a fresh loop_state_t whose game the position, go and setoption
// handlers share. UciSearchInput adds a pipe in place of standard input, so that lines can wait
// there before an input handler is polled. Searches and captures touch process-wide state:
// abort_search is put back to false after searches that run into a limit, and each output capture
// must end before the next one on that stream begins.
const char *const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// A pawn of each side one step from promoting.
const char *const PROMOTIONS = "8/1P6/8/7k/8/8/6p1/K7 w - - 0 1";

// Cuts the FEN at its first newline so that it compares equal to the one-line literals. Without a
// newline, find gives npos and substr keeps the whole string.
std::string fen_of(const gamestate_t *game)
{
  // The board field takes at most 71 characters (64 squares and 7 slashes), which leaves 57 for
  // the other fields and the terminator.
  char buffer[128];
  std::string fen = make_fen_string(game, buffer);
  return fen.substr(0, fen.find('\n'));
}

// Replays the moves and returns the FEN reached; what went to standard
// error lands in errors.
std::string replayed(gamestate_t *game, const char *moves, std::string *errors = nullptr)
{
  // GoogleTest allows one capture of standard error at a time, so a caller must not have one open
  // when it comes here.
  testing::internal::CaptureStderr();
  replay_game(game, moves);
  // The capture is ended even when the caller wants no errors; left open, it would make the next
  // capture fail.
  std::string text = testing::internal::GetCapturedStderr();
  if (errors) *errors = text;
  return fen_of(game);
}

// The fixture for tests that go through the interface loop. GoogleTest builds a new object for
// each test, so nothing kept in loop carries over from one test to the next.
struct Uci : testing::Test {
  static void SetUpTestSuite() { init_engine_once(); }

  void SetUp() override
  {
    // The searches here show no thinking, whatever an earlier test turned on.
    set_xboard_output_function(nullptr);
    set_uci_output_function(nullptr);
    // Clears the fields that are not set below, such as position_refused and time_per_move, before
    // the known values go in.
    loop = {};
    // This is the ceiling for the depth of a search: a go line without a depth gets 60, and a
    // larger request is cut to it.
    loop.depth = 60;
    loop.nps = -1;
    loop.hash_size = DEFAULT_HASH_SIZE;
    loop.uci_mode = true;
    loop.game = create_game();
    // The table is deliberately of another size than loop.hash_size, so a test can tell whether a
    // handler kept the game's own table size or went back to the option's.
    set_transposition_table_size(loop.game, 1024);
    start_new_game(loop.game);
  }
  // Ends whichever game the loop holds by then, read from loop and not from a pointer kept since
  // SetUp.
  void TearDown() override { end_game(loop.game); }

  // Declared before loop, so it is constructed first and destroyed last, and its lifetime encloses
  // both SetUp and TearDown.
  interface_state_keeper_t kept_state;
  loop_state_t loop;
};

}  // namespace

TEST(UciReplay, SpecialMovesOfTheMoveList)
{
  // The counters are part of what is checked. In the second case Black castles first, which takes
  // the move number from 1 to 2, then White castles; neither move resets the half-move count,
  // hence "2 2". In the promotion cases both moves are pawn moves, hence "0 2". The third case
  // removes the pawn on d5 although the capturing pawn lands on d6, and an upper-case promotion
  // letter is read like a lower-case one.
  struct {
    const char *start, *moves, *fen;
  } cases[] = {
    {START, "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1",
     "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8 e1g1", "2kr3r/8/8/8/8/8/8/R4RK1 b - - 2 2"},
    {START, "e2e4 a7a6 e4e5 d7d5 e5d6", "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3"},
    {PROMOTIONS, "b7b8q g2g1r", "1Q6/8/8/7k/8/8/8/K5r1 w - - 0 2"},
    {PROMOTIONS, "b7b8b g2g1n", "1B6/8/8/7k/8/8/8/K5n1 w - - 0 2"},
    {PROMOTIONS, "b7b8N g2g1Q", "1N6/8/8/7k/8/8/8/K5q1 w - - 0 2"},
    {START, "  e2e4   e7e5  ", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2"},
    {START, "", START},
    {START, nullptr, START},
  };
  // Each case gets a game of its own, since the start position differs and a replay changes the
  // game.
  for (const auto &c : cases) {
    game_ptr game = game_from_fen(c.start);
    std::string errors;
    EXPECT_EQ(replayed(game.get(), c.moves, &errors), c.fen) << (c.moves ? c.moves : "(none)");
    EXPECT_EQ(errors, "") << c.moves;
  }
}

// A GUI sends the whole move list with each position line, so a replay has to rewind first. Here
// three half-moves are on the board, and replaying "d2d4" must give a game of one half-move, not
// four.
TEST(UciReplay, StartsFromTheFirstPositionOfTheGame)
{
  game_ptr game = new_game();
  replay_game(game.get(), "e2e4 e7e5 g1f3");
  // The en passant field stays "-" after the double step, as no black pawn stands where it could
  // take.
  EXPECT_EQ(replayed(game.get(), "d2d4"), "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(game->moves_played, 1u);
}

// replay_game returns the rest of the list, starting at the word it refused, and leaves the moves
// before that word on the board. With "e2e4 e7e5 e1e3 g1f3" the first two are played and "e1e3
// g1f3" comes back; g1f3 is not tried, though it would be legal.
TEST(UciReplay, AMoveThatMatchesNothingEndsTheReplay)
{
  // Unknown squares, a move no piece can make, a move that leaves the
  // mover's king in check, and text that is no move at all.
  struct {
    const char *start, *moves, *fen, *refused;
  } cases[] = {
    {START, "e2e4 e7e5 e1e3 g1f3", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "e1e3 g1f3"},
    {START, "e2e4 e7e5 i2i4", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "i2i4"},
    {START, "e2e4 e7e5 e2e", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "e2e"},
    {START, "e2e4 e7e5 Nf3", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "Nf3"},
    {START, "e2e4 e7e5 e4e5x", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "e4e5x"},
    // Coordinates only, each move a word of its own.
    {START, "e2e4 e7e5 g1-f3", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "g1-f3"},
    {START, "e2e4 e7e5 g1f3+", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "g1f3+"},
    {START, "e2e4 e7e5 g1f3b8c6", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "g1f3b8c6"},
    // A promotion names its piece, a knight, bishop, rook or queen.
    {PROMOTIONS, "b7b8", PROMOTIONS, "b7b8"},
    {PROMOTIONS, "b7b8 g2g1q", PROMOTIONS, "b7b8 g2g1q"},
    {PROMOTIONS, "b7b8k", PROMOTIONS, "b7b8k"},
    {PROMOTIONS, "b7b8=q", PROMOTIONS, "b7b8=q"},
    // A king that walks into the rook's file would be left in check.
    {"4k3/8/8/8/8/8/5r2/4K3 w - - 0 1", "e1f1", "4k3/8/8/8/8/8/5r2/4K3 w - - 0 1", "e1f1"},
  };
  for (const auto &c : cases) {
    game_ptr game = game_from_fen(c.start);
    // The helper replayed() drops the return value, so this test captures standard error itself.
    // The refusal is reported through the return value alone and nothing may be printed.
    testing::internal::CaptureStderr();
    const char *refused = replay_game(game.get(), c.moves);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.moves;
    EXPECT_EQ(fen_of(game.get()), c.fen) << c.moves;
    ASSERT_NE(refused, nullptr) << c.moves;
    EXPECT_STREQ(refused, c.refused);
  }
}

TEST(UciReplay, AMoveListLongerThanTheHistoryIsPlayedToItsEnd)
{
  std::string moves;
  // Each round is four half-moves that bring the knights home again, so the position stays the
  // initial one. Rounding in the division loses at most three half-moves and the ten extra rounds
  // add forty, so the list passes GAME_HISTORY by at least 37 whatever its value.
  for (size_t n = 0; n < GAME_HISTORY / 4 + 10; n++) moves += "g1f3 g8f6 f3g1 f6g8 ";
  moves += "e2e4";
  game_ptr game = new_game();
  std::string errors;
  const std::string fen = replayed(game.get(), moves.c_str(), &errors);
  // The last field, the move number, is cut off because it depends on GAME_HISTORY. The half-move
  // count before it must be 0, as the closing e2e4 is a pawn move.
  EXPECT_EQ(fen.substr(0, fen.rfind(' ')), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0");
  EXPECT_LT(game->moves_played, MAX_GAME_LENGTH);
  EXPECT_EQ(errors, "");
}

// Checks how the words of a go line combine into one set of limits: the depth and node count in
// the returned budget, and the clock check and move time in the game record.
TEST_F(Uci, GoLimitsGiveOneBudget)
{
  gamestate_t *game = loop.game;
  // The budget from a game clock depends on how far the game has gone. At half-move 0 it plans for
  // fifteen moves, so 60000 ms give 4000 and 1000 ms give 66 after truncation; a movestogo of 20
  // replaces the fifteen and gives 3000.
  game->root_moves_played = 0;
  game->running_clock = 0;
  using clock_t = bool (*)(const gamestate_t *);
  const clock_t per_move = check_time_per_move_clock, game_clock = check_time_for_game, none = nullptr;
  // A mate in n moves is searched 2n - 1 half-moves deep, and the smallest depth wins: "depth 9
  // mate 2" gives min(9, 3) = 3, while "mate 1000" would need 1999 and is held at 60. A lone legal
  // move is played at once only where a clock is the sole limit, not with a depth, node count,
  // mate, infinite or ponder.
  struct {
    const char *line;
    int depth;
    uint64_t nodes;
    clock_t clock;
    int budget;  // milliseconds for White's first move
    bool at_once;  // a single legal move is played unsearched
    clock_t after_ponderhit;
  } cases[] = {
    {"go", 60, 0, per_move, 5000, true, per_move},
    {"go movetime 700", 60, 0, per_move, 700, true, per_move},
    {"go wtime 60000 btime 60000 movestogo 20", 60, 0, game_clock, 3000, true, game_clock},
    {"go wtime 60000 btime 10", 60, 0, game_clock, 4000, true, game_clock},
    {"go wtime 60000 winc 2000 movestogo 20", 60, 0, game_clock, 4337, true, game_clock},
    // The time for the move holds whatever clocks come with it.
    {"go wtime 200000 btime 200000 movetime 1000", 60, 0, per_move, 1000, true, per_move},
    {"go movetime 700 wtime 60000", 60, 0, per_move, 700, true, per_move},
    // Only the clock of the side to move is a clock for this search.
    {"go btime 60000", 60, 0, per_move, 5000, true, per_move},
    // Depth, nodes, mate and a clock: whichever comes first.
    {"go movetime 700 depth 6", 6, 0, per_move, 700, false, per_move},
    {"go depth 6 wtime 60000", 6, 0, game_clock, 4000, false, game_clock},
    {"go depth 6", 6, 0, none, UNLIMITED_TIME, false, none},
    {"go nodes 5000", 60, 5000, none, UNLIMITED_TIME, false, none},
    {"go nodes 5000 movetime 300", 60, 5000, per_move, 300, false, per_move},
    {"go wtime 1000 nodes 5000", 60, 5000, game_clock, 66, false, game_clock},
    // A mate in three moves is five half-moves deep.
    {"go mate 3", 5, 0, none, UNLIMITED_TIME, false, none},
    {"go mate 3 depth 3", 3, 0, none, UNLIMITED_TIME, false, none},
    {"go depth 9 mate 2", 3, 0, none, UNLIMITED_TIME, false, none},
    {"go mate 1000", 60, 0, none, UNLIMITED_TIME, false, none},
    // Only "stop" ends an infinite search, whatever clock comes with it.
    {"go infinite", 60, 0, none, UNLIMITED_TIME, false, none},
    {"go infinite wtime 2000 btime 2000", 60, 0, none, UNLIMITED_TIME, false, none},
    {"go infinite movetime 500 depth 7", 7, 0, none, UNLIMITED_TIME, false, none},
    // A ponder search has no clock until "ponderhit" starts the line's.
    {"go ponder wtime 60000 btime 60000", 60, 0, none, UNLIMITED_TIME, false, game_clock},
    // (The time for the move waits in the record for "ponderhit".)
    {"go ponder movetime 700", 60, 0, none, 700, false, per_move},
    {"go ponder depth 8", 8, 0, none, UNLIMITED_TIME, false, none},
    {"go wtime", 60, 0, per_move, 5000, true, per_move},
  };
  for (const auto &c : cases) {
    // Plants a stale move time. set_infinite_time leaves time_per_move alone, so if the line did
    // not reset it, "go infinite" would show a budget of 123 instead of UNLIMITED_TIME.
    game->time_per_move = 123;
    const go_command_t go = apply_go_parameters(&loop, game, c.line);
    EXPECT_EQ(go.budget.depth, c.depth) << c.line;
    EXPECT_EQ(go.budget.nodes, c.nodes) << c.line;
    EXPECT_EQ(game->check_clock, c.clock) << c.line;
    EXPECT_EQ(get_game_time_for_move(game), c.budget) << c.line;
    EXPECT_EQ(go.budget.lone_move_at_once, c.at_once) << c.line;
    EXPECT_EQ(go.budget.ended_by_gui, go.limits.infinite || go.limits.ponder) << c.line;
    // Called for lines without "ponder" too, where it must leave the clock check as the go line
    // set it.
    start_ponderhit_clock(game);
    EXPECT_EQ(game->check_clock, go.limits.ponder ? c.after_ponderhit : c.clock) << c.line << ", ponderhit";
  }
}

// In the budget a node count of 0 means no limit, so "nodes 0" becomes 1 to remain a limit. A
// negative or absent number is ignored, and the line then gets the clock of a plain "go". A count
// beyond 64 bits is held at UINT64_MAX.
TEST_F(Uci, GoNodesAndNumbersOutOfRange)
{
  gamestate_t *game = loop.game;
  game->root_moves_played = 0;
  game->running_clock = 0;
  struct {
    const char *line;
    uint64_t nodes;
    bool (*clock)(const gamestate_t *);
  } cases[] = {
    // A node count alone has no time limit beside it; a clock in the line does.
    {"go nodes 5000", 5000, nullptr},
    {"go nodes 5000 movetime 300", 5000, check_time_per_move_clock},
    {"go wtime 1000 nodes 5000", 5000, check_time_for_game},
    {"go nodes 0", 1, nullptr},
    {"go nodes 99999999999999999999999", UINT64_MAX, nullptr},
    {"go nodes -5", 0, check_time_per_move_clock},
    {"go nodes", 0, check_time_per_move_clock},
  };
  for (const auto &c : cases) {
    go_command_t go = apply_go_parameters(&loop, game, c.line);
    EXPECT_EQ(go.budget.nodes, c.nodes) << c.line;
    EXPECT_EQ(game->check_clock, c.clock) << c.line;
  }

  // Clocks too large for the clock's arithmetic are held, so the budget
  // stays large instead of wrapping below zero; negative ones mean "now".
  apply_go_parameters(&loop, game, "go wtime 99999999999 btime 5 winc 99999999999 movestogo 1");
  EXPECT_GT(get_game_time_for_move(game), 100000000);
  // The value is the smallest 32-bit integer, where a further subtraction would overflow. The
  // budget may come out negative, but no lower than -(1 << 28), and a negative increment counts as
  // 0.
  apply_go_parameters(&loop, game, "go wtime -2147483648 btime 5 winc -2147483648");
  EXPECT_EQ(game->time_inc[0], 0);
  EXPECT_LE(get_game_time_for_move(game), 0);
  EXPECT_GE(get_game_time_for_move(game), -(1 << 28));
  apply_go_parameters(&loop, game, "go movestogo -3 wtime 1000");
  // The clock itself would take a negative count as ten moves; the go line turns it into 0
  // beforehand, so the usual horizon applies.
  EXPECT_EQ(game->movestogo, 0);
  EXPECT_EQ(apply_go_parameters(&loop, game, "go depth 99999999999").limits.depth, INT_MAX);
  // The limits keep the number as read, held at INT_MAX, and only the budget is cut to the loop's
  // depth.
  EXPECT_EQ(apply_go_parameters(&loop, game, "go depth 99999999999").budget.depth, 60);
}

TEST_F(Uci, SearchmovesAreTheLegalMovesThatFollowTheWord)
{
  // Any word that is no legal move closes the list, whether it is the next keyword, as "depth"
  // after g1f3, or an impossible move. That is why the legal e2e4 behind e2e5 is not taken.
  struct {
    const char *line;
    const char *moves;
  } cases[] = {
    {"go infinite searchmoves e2e4 d2d4", "e2e4 d2d4"},
    {"go searchmoves g1f3 depth 3", "g1f3"},
    {"go  searchmoves  a2a3\tb2b4  ", "a2a3 b2b4"},
    // The list ends at the first word that is no legal move.
    {"go searchmoves e2e5 e2e4", ""},
    {"go searchmoves", ""},
    {"go depth 3", ""},
  };
  for (const auto &c : cases) {
    const go_limits_t go = read_go_limits(loop.game, c.line);
    std::string moves;
    // A coordinate move has at most five characters, as in b7b8r, plus the terminator.
    char text[8];
    for (int n = 0; n < go.num_searchmoves; n++) {
      if (n) moves += ' ';
      moves += coordinate_move_string(go.searchmoves[n], text);
    }
    EXPECT_EQ(moves, c.moves) << c.line;
  }
  setup_fen_position(loop.game, PROMOTIONS);
  const go_limits_t go = read_go_limits(loop.game, "go searchmoves b7b8r b7b8 h5h4");
  // The bare b7b8 names no piece, so it is not a legal move and ends the list after one entry.
  ASSERT_EQ(go.num_searchmoves, 1);
  // is_promotion_move gives the piece promoted to, not just true or false, so it can be compared
  // with ROOK.
  EXPECT_EQ(is_promotion_move(go.searchmoves[0]), ROOK);
}

// Fills every clock field with one line, then sends lines that leave them out. A value surviving
// from the first line, such as movestogo 7, would distort the budget of a later search.
TEST_F(Uci, GoLinesStartFromTheirOwnDefaults)
{
  gamestate_t *game = loop.game;
  apply_go_parameters(&loop, game, "go wtime 1000 btime 2000 winc 30 binc 40 movestogo 7 movetime 900");
  EXPECT_EQ(game->time_left[0], 1000);
  EXPECT_EQ(game->time_left[1], 2000);
  EXPECT_EQ(game->time_inc[0], 30);
  EXPECT_EQ(game->time_inc[1], 40);
  EXPECT_EQ(game->movestogo, 7);
  EXPECT_EQ(loop.time_per_move, 900);

  go_command_t go = apply_go_parameters(&loop, game, "go infinite");
  EXPECT_TRUE(go.limits.infinite);
  EXPECT_FALSE(go.limits.ponder);
  EXPECT_EQ(game->time_inc[0], 0);
  EXPECT_EQ(game->time_inc[1], 0);
  EXPECT_EQ(game->movestogo, 0);

  go = apply_go_parameters(&loop, game, "go ponder wtime 5 btime 5");
  EXPECT_TRUE(go.limits.ponder);
  EXPECT_FALSE(go.limits.infinite);
  // "ponderhit" puts the clock of the line in force.
  start_ponderhit_clock(game);
  EXPECT_EQ(game->check_clock, check_time_for_game);
  EXPECT_EQ(game->time_left[0], 5);
}

TEST_F(Uci, BestmoveNamesThePlayedMoveAndTheExpectedReply)
{
  gamestate_t *game = loop.game;
  // The longest answer here, with two promotions, is 28 characters and the terminator.
  char text[32];
  // The flag says whether a move was played; without one the answer is UCI's null move, 0000.
  EXPECT_STREQ(bestmove_text(game, false, text), "bestmove 0000\n");

  setup_fen_position(game, PROMOTIONS);
  replay_game(game, "b7b8q");
  // Zero stands for no expected reply, and the "ponder" part is then left out.
  game->ponder_move = 0;
  EXPECT_STREQ(bestmove_text(game, true, text), "bestmove b7b8q\n");
  movelist_t moves;
  generate_legal_moves(&moves, game->board, game->side_to_move);
  // The reply is looked up among the legal moves to get its move_t. The pawn on g2 can promote
  // only on g1, so just one move matches ROOK.
  for (int n = 0; n < moves.num_moves; n++)
    if (is_promotion_move(moves.move[n]) == ROOK) game->ponder_move = moves.move[n];
  EXPECT_STREQ(bestmove_text(game, true, text), "bestmove b7b8q ponder g2g1r\n");
}

// What the handler printed.
template <typename F>
std::string output_of(F f)
{
  // The callable must not capture standard output itself, as only one capture of it may be open.
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

TEST(UciOptions, SetoptionLinesAreReadAsNameAndValue)
{
  // Runs of blanks inside a name shrink to one space, while a value is trimmed at its ends and
  // otherwise kept. An empty value after the word "value" still counts as given, which has_value
  // tells apart from a line like "Clear Hash".
  struct {
    const char *line, *name, *value;
    bool has_value;
  } cases[] = {
    {"setoption name Hash value 64", "Hash", "64", true},
    {"setoption name Clear Hash", "Clear Hash", "", false},
    {"setoption  name \t Log   File  value  /tmp/a b.log  ", "Log File", "/tmp/a b.log", true},
    {"setoption name MultiPV value", "MultiPV", "", true},
    // "value" inside a word is part of the name.
    {"setoption name Drawvalue value 3", "Drawvalue", "3", true},
  };
  for (const auto &c : cases) {
    setoption_t option;
    ASSERT_TRUE(read_setoption(c.line, &option)) << c.line;
    EXPECT_EQ(option.name, c.name) << c.line;
    EXPECT_EQ(option.value, c.value) << c.line;
    EXPECT_EQ(option.has_value, c.has_value) << c.line;
  }
  setoption_t option;
  EXPECT_FALSE(read_setoption("setoption name", &option));
  EXPECT_FALSE(read_setoption("setoption value 3", &option));
}

TEST(UciOptions, HashMegabytesAreTheTableSize)
{
  // 16 bytes an entry; the table is then rounded down to a power of two.
  EXPECT_EQ(hash_entries_for_option(16), DEFAULT_HASH_SIZE);
  // One megabyte is 1048576 / 16 = 65536 entries, so 1024 MB are 67108864. Requests below 1 MB are
  // raised to 65536 entries, and huge ones are held at 134217728, which is 2048 MB.
  EXPECT_EQ(hash_entries_for_option(1024), 67108864u);
  EXPECT_EQ(hash_entries_for_option(0), 65536u);
  EXPECT_EQ(hash_entries_for_option(-5), 65536u);
  EXPECT_EQ(hash_entries_for_option(1 << 30), 134217728u);
}

TEST_F(Uci, HashOptionSizesTheRunningGameAndTheNextOnes)
{
  EXPECT_EQ(output_of([&] { handle_setoption(&loop, "setoption name Hash value 64"); }), "");
  EXPECT_EQ(loop.hash_size, 4194304u);
  EXPECT_EQ(loop.game->transposition_table->number_of_elements, 4194304u);
  // 48 MB hold a table of 32.
  handle_setoption(&loop, "setoption name hash value 48");
  EXPECT_EQ(loop.game->transposition_table->number_of_elements, 2097152u);
  // 4 MB are 262144 entries. The two lines after it carry no usable number, so the check on
  // hash_size below shows that they changed nothing.
  handle_setoption(&loop, "setoption name Hash value 4");
  handle_setoption(&loop, "setoption name Hash");  // no value: nothing
  handle_setoption(&loop, "setoption name Hash value x");
  EXPECT_EQ(loop.hash_size, 262144u);
  output_of([&] { handle_ucinewgame(&loop, "ucinewgame"); });
  // A new game takes its table size from loop.hash_size, so the option outlives the game it was
  // set in.
  EXPECT_EQ(loop.game->transposition_table->number_of_elements, 262144u);
  EXPECT_EQ(loop.game->book, nullptr);
  EXPECT_EQ(fen_of(loop.game), START);
}

TEST_F(Uci, ClearHashEmptiesTheTable)
{
  const uint64_t KEY = 0x9e3779b97f4a7c15ull;
  hash_table_t *table = loop.game->transposition_table;
  ASSERT_NE(table, nullptr);
  store_table_entry(table, KEY, 3, 10, HASH_TYPE_EXACT, 0);
  int depth, score;
  unsigned flags;
  move_t move;
  // Proves that the entry can be found before the clearing; otherwise the failed lookup below
  // would show nothing.
  ASSERT_TRUE(retrieve_table(table, KEY, &depth, &score, &flags, &move));
  handle_setoption(&loop, "setoption name Clear Hash");
  // The table is read again through loop.game, so the check holds even if the handler put a new
  // table in its place.
  EXPECT_FALSE(retrieve_table(loop.game->transposition_table, KEY, &depth, &score, &flags, &move));
  // Clearing keeps the size the table had, here 1024 entries, and does not go back to
  // loop.hash_size.
  EXPECT_EQ(loop.game->transposition_table->number_of_elements, 1024u);
}

TEST_F(Uci, OptionValuesAreHeldWithinTheirLimits)
{
  // The cases run in order on one loop. The last line has no value and expects the 1 that the line
  // before it left, so reordering the table changes what it must expect.
  struct {
    const char *line;
    int multipv;
  } cases[] = {
    {"setoption name MultiPV value 4", 4}, {"setoption name multipv value 0", 1},
    {"setoption name MultiPV value 999999999999", MAX_LINES}, {"setoption name MultiPV value -3", 1},
    {"setoption name MultiPV", 1},  // no value: unchanged
  };
  for (const auto &c : cases) {
    EXPECT_EQ(output_of([&] { handle_setoption(&loop, c.line); }), "") << c.line;
    EXPECT_EQ(loop.multipv, c.multipv) << c.line;
  }
}

// The answer repeats the option's name without the surrounding blanks. A line with no name gets a
// message of its own, and the known option Ponder is taken in silence.
TEST_F(Uci, UnknownOptionsAreAnsweredWithAnInfoString)
{
  EXPECT_EQ(output_of([&] { handle_setoption(&loop, "setoption name Style value Risky"); }),
            "info string Unknown option: Style\n");
  EXPECT_EQ(output_of([&] { handle_setoption(&loop, "setoption name  UCI_Elo  value 1500"); }),
            "info string Unknown option: UCI_Elo\n");
  EXPECT_EQ(output_of([&] { handle_setoption(&loop, "setoption"); }), "info string No option named in: setoption\n");
  EXPECT_EQ(output_of([&] { handle_setoption(&loop, "setoption name Ponder value false"); }), "");
}

TEST_F(Uci, PositionLines)
{
  struct {
    const char *line, *fen;
    bool refused;
  } cases[] = {
    {"position startpos moves e2e4 e7e5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", false},
    {"position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1 moves e1g1", "4k3/8/8/8/8/8/8/5RK1 b - - 1 1", false},
    // A FEN without its last fields: the moves are not read as one of them.
    {"position fen 4k3/8/8/8/8/8/4P3/4K3 w moves e2e4", "4k3/8/8/8/4P3/8/8/4K3 b - - 0 1", false},
    {"position   startpos", START, false},
    // Unplayable positions and lines without a position keep the game, and
    // are refused.
    {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", START, true},
    {"position fen 4k3/8/8/8/8/8/8/4K2r b - - 0 1", START, true},
    {"position", START, true},
    {"position e2e4", START, true},
    // A move that cannot be played refuses the whole position.
    {"position startpos moves e2e4 e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", true},
  };
  for (const auto &c : cases) {
    setup_fen_position(loop.game, START);
    // Starts from the opposite of the expected flag, so a handler that forgot to set it, or to
    // clear it after an earlier refusal, would be caught.
    loop.position_refused = !c.refused;
    testing::internal::CaptureStderr();
    const std::string output = output_of([&] { handle_position(&loop, c.line); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fen_of(loop.game), c.fen) << c.line;
    EXPECT_EQ(loop.position_refused, c.refused) << c.line;
    // An accepted line must not begin with an info string, so this checks both directions.
    EXPECT_EQ(output.starts_with("info string "), c.refused) << c.line << ": " << output;
  }
  setup_fen_position(loop.game, START);
  EXPECT_EQ(output_of([&] { handle_position(&loop, "position fen 8/8/8/8/8/8/8/8 w - - 0 1"); }),
            "info string Illegal position: White has no king\n");
  // A refused move is followed by the moves the GUI could have sent, as a
  // UCI line too: nothing else goes to a GUI.
  struct {
    const char *line, *answer;
  } refusals[] = {
    {"position startpos moves e2e4 e7e5 e1e3 g1f3",
     "info string Illegal move: e1e3\ninfo string Legal moves: a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 f2f3 f2f4 "
     "g2g3 g2g4 h2h3 h2h4 b1a3 b1c3 g1e2 g1f3 g1h3 f1e2 f1d3 f1c4 f1b5 f1a6 d1e2 d1f3 d1g4 d1h5 e1e2\n"},
    {"position fen 8/1P6/8/7k/8/8/6p1/K7 w - - 0 1 moves b7b8",
     "info string Illegal move: b7b8\ninfo string Legal moves: b7b8n b7b8b b7b8r b7b8q a1b2 a1a2 a1b1\n"},
    {"position fen 4k3/8/8/8/8/8/5r2/4K3 w - - 0 1 moves e1f1",
     "info string Illegal move: e1f1\ninfo string Legal moves: e1d1 e1f2\n"},
  };
  // The moves in any order.
  auto sorted_moves = [](const std::string &text) {
    // Text without a move list is returned unchanged, so a missing list shows up as a difference
    // in the comparison.
    const size_t list = text.find("Legal moves: ");
    if (list == std::string::npos) return text;
    // 13 is the length of "Legal moves: ", blank included.
    std::istringstream words(text.substr(list + 13));
    // Splitting at white space also drops the final newline, which is why the newline is checked
    // separately below.
    std::vector<std::string> moves{std::istream_iterator<std::string>(words), {}};
    std::sort(moves.begin(), moves.end());
    std::string sorted = text.substr(0, list + 13);
    for (const std::string &move : moves) sorted += move + ' ';
    return sorted;
  };
  for (const auto &c : refusals) {
    testing::internal::CaptureStderr();
    const std::string answer = output_of([&] { handle_position(&loop, c.line); });
    EXPECT_EQ(sorted_moves(answer), sorted_moves(c.answer));
    EXPECT_TRUE(answer.ends_with("\n")) << answer;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.line;
  }
}

// A limit already standing in game->max_nodes and the one of the go line both apply, and the
// smaller wins: 500 against a standing 800 gives 500, 100000 against 800 gives 800, and 100000
// with none standing gives 100000. Afterwards the standing value must be back.
TEST_F(Uci, TheNodeLimitOfAGoLineIsForItsSearchAlone)
{
  gamestate_t *game = loop.game;
  for (size_t standing : {size_t(0), size_t(800)}) {
    for (const char *go : {"go nodes 500", "go nodes 100000"}) {
      output_of([&] { handle_position(&loop, "position startpos moves e2e4"); });
      game->max_nodes = standing;
      EXPECT_TRUE(output_of([&] { handle_uci_go(&loop, go); }).starts_with("bestmove ")) << go;
      const uint64_t limit = std::string(go) == "go nodes 500" ? 500 : standing ? standing : 100000;
      // The lower bound shows that the node limit ended the search and not some earlier stop; the
      // upper one leaves 100 nodes for overshooting it.
      EXPECT_GE(game->moves_searched, limit) << go << ", standing " << standing;
      EXPECT_LE(game->moves_searched, limit + 100) << go << ", standing " << standing;
      EXPECT_EQ(game->max_nodes, standing);
    }
  }
  // abort_search is global and outlives this fixture, so it is reset before other tests search.
  abort_search = false;
}

TEST_F(Uci, ARefusedPositionIsNotSearched)
{
  testing::internal::CaptureStderr();
  output_of([&] { handle_position(&loop, "position startpos moves e2e4 e7e5 e1e3"); });
  testing::internal::GetCapturedStderr();
  // The moves before the refused one are still on the board, so the handler has to go by the
  // refusal and not by the position it finds.
  const size_t played = loop.game->moves_played;
  EXPECT_EQ(output_of([&] { handle_uci_go(&loop, "go depth 2"); }), "bestmove 0000\n");
  EXPECT_EQ(loop.game->moves_played, played);
  // The next good position is searched again.
  output_of([&] { handle_position(&loop, "position startpos moves e2e4"); });
  EXPECT_TRUE(output_of([&] { handle_uci_go(&loop, "go depth 2"); }).starts_with("bestmove "));
  EXPECT_EQ(loop.game->moves_played, 1u);
}

TEST_F(Uci, GoSearchesThePositionAndLeavesItAsItWas)
{
  gamestate_t *game = loop.game;
  output_of([&] { handle_position(&loop, "position startpos moves e2e4"); });
  const std::string before = fen_of(game);
  // The searches follow each other on one game. Each must take its own move back, or the next
  // would start from another position and moves_played would exceed 1.
  for (const char *go : {"go depth 3", "go movetime 50", "go nodes 500"}) {
    EXPECT_TRUE(output_of([&] { handle_uci_go(&loop, go); }).starts_with("bestmove ")) << go;
    EXPECT_EQ(fen_of(game), before) << go;
    EXPECT_EQ(game->moves_played, 1u) << go;
  }
  abort_search = false;
}

namespace {

// Lines fed through a pipe that stands in for standard input.
struct UciSearchInput : Uci {
  // Hides the function of the same name in Uci, so it has to call that one itself for the engine
  // to be initialised.
  static void SetUpTestSuite()
  {
    Uci::SetUpTestSuite();
    saved_stdin = save_standard_input();
  }
  static void TearDownTestSuite() { restore_standard_input(saved_stdin); }
  void SetUp() override
  {
    // The base comes first because it creates the game on which the keyboard check is installed
    // below.
    Uci::SetUp();
    writer = pipe_standard_input();
    // If this fails, GoogleTest skips the test body but still runs TearDown, where a negative
    // writer is not closed.
    ASSERT_GE(writer, 0);
    loop.game->check_keyboard = uci_keyboard_input_on_move;
  }
  void TearDown() override
  {
    if (writer >= 0) close(writer);
    Uci::TearDown();
  }
  // A failed ASSERT leaves only this function, not the test that called it.
  void feed(const char *text) { ASSERT_TRUE(write_standard_input(writer, text)); }

  static int saved_stdin;
  int writer = -1;
};

int UciSearchInput::saved_stdin = -1;

}  // namespace

TEST_F(UciSearchInput, IsreadyIsAnsweredAndTheSearchGoesOn)
{
  gamestate_t *game = loop.game;
  set_infinite_time(game);
  // Among the four lines only "isready" is answered during a search. The go and position lines
  // must neither print anything nor replace the infinite time set above.
  feed("isready\ngo depth 3\nposition startpos\nisready\n");
  testing::internal::CaptureStdout();
  for (int n = 0; n < 4; n++) EXPECT_FALSE(uci_keyboard_input_on_move(game));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "readyok\nreadyok\n");
  EXPECT_EQ(game->check_clock, nullptr);
  EXPECT_EQ(game->check_keyboard, uci_keyboard_input_on_move);
}

TEST_F(UciSearchInput, AStoppedSearchReadsNoMore)
{
  gamestate_t *game = loop.game;
  feed("stop\nposition startpos moves e2e4\n");
  EXPECT_TRUE(uci_keyboard_input_on_move(game));
  // With the check removed the search cannot take further lines, so what follows "stop" stays
  // queued for the main loop.
  EXPECT_EQ(game->check_keyboard, nullptr);
  char line[64];
  ASSERT_TRUE(take_queued_line(line, sizeof line));
  EXPECT_STREQ(line, "position startpos moves e2e4");
}

TEST_F(UciSearchInput, TheEndOfInputStopsOnlyASearchTheGuiWouldEnd)
{
  gamestate_t *game = loop.game;
  game->check_keyboard = uci_input_on_open_search;
  feed("isready\n");
  // Closing the only writing end makes the reader see the end of input, but only after the line
  // already in the pipe.
  close(writer);
  // Keeps TearDown from closing the same descriptor a second time.
  writer = -1;
  // The lines before the end are heard as in any search.
  EXPECT_EQ(output_of([&] { EXPECT_FALSE(uci_input_on_open_search(game)); }), "readyok\n");
  EXPECT_FALSE(wait_for_input_line());
  // A "go depth" or "go movetime" runs to its limit, and answers then.
  EXPECT_FALSE(uci_keyboard_input_on_move(game));
  // A "go infinite" or "go ponder" has no one left to end it.
  EXPECT_TRUE(uci_input_on_open_search(game));
  EXPECT_EQ(game->check_keyboard, nullptr);
}
