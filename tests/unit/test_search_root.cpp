// The root driver: game-over returns, the single reply, depth limits,
// mates found and played, determinism, the table move searched first, the
// principal variation written back into the table, and the thinking lines.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "computer/pv_insertion.h"
#include "computer/pv_output.h"
#include "hash/hashtable.h"
#include "rules/move_text.h"
#include "test_search_helpers.h"
#include "timer/timer.h"

using namespace search_test;

namespace {

// Everything written to a channel, split into lines.
std::string captured;
// A printf-style sink that tests assign to xboard_output or uci_output. It appends to the shared
// string, so a test has to clear that string before it compares the whole text. One call keeps at
// most 8191 characters, because vsnprintf cuts off what does not fit in the buffer.
void capture(const char *format, ...)
{
  char buffer[8192];
  va_list ap;
  va_start(ap, format);
  vsnprintf(buffer, sizeof buffer, format, ap);
  va_end(ap);
  captured += buffer;
}
// A newline ends a line and does not open a new one: "a\nb\n" gives two lines, and a last piece
// without a newline still counts. Tests rely on this when they compare the number of lines with
// the number of messages.
std::vector<std::string> captured_lines()
{
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < captured.size()) {
    size_t end = captured.find('\n', pos);
    if (end == std::string::npos) end = captured.size();
    lines.push_back(captured.substr(pos, end - pos));
    // Steps past the newline. When none was found, end is the size of the text, so pos goes beyond
    // it and the loop stops.
    pos = end + 1;
  }
  return lines;
}

// text is prefix, a decimal number, then suffix.
bool matches_with_number(const std::string &text, const std::string &prefix, const std::string &suffix)
{
  // The text has to be strictly longer than both ends together. This demands at least one digit,
  // keeps prefix and suffix from overlapping, and keeps the length passed to substr below from
  // wrapping.
  if (text.size() <= prefix.size() + suffix.size()) return false;
  if (text.compare(0, prefix.size(), prefix) || !text.ends_with(suffix)) return false;
  std::string middle = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
  return middle.find_first_not_of("0123456789") == std::string::npos;
}

// Needs at least one move in the game, as the index is one less than the number played.
move_t last_move_played(const gamestate_t *game) { return game->move_list[game->moves_played - 1]; }

TEST(RootDriver, ADrawByRuleIsPlayedOn)
{
  // The fourth occurrence of the start position, and fifty moves without a
  // capture or pawn move: the interface or the opponent may claim the
  // draw; the engine, asked for a move, plays one.
  game_ptr game = new_game("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  // Every four half-moves bring all the knights home. The starting position therefore stands again
  // after 4, 8 and 12 half-moves, which with the set-up itself makes four times.
  play_moves(game.get(), "Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8");
  ASSERT_TRUE(drawn_by_rule(game.get()));
  const size_t played = game->moves_played;
  EXPECT_TRUE(computer_play(game.get(), 3));
  EXPECT_EQ(game->moves_played, played + 1);

  // Both half-move clocks are already past the 100 half-moves of the fifty-move rule, one even and
  // one odd.
  for (const char *fen : {"4k3/8/8/8/8/8/8/R3K3 w - - 102 90", "4k3/8/8/8/8/8/8/R3K3 w - - 101 90"}) {
    game = new_game(fen);
    EXPECT_TRUE(computer_play(game.get(), 3)) << fen;
    EXPECT_EQ(game->moves_played, 1u) << fen;
  }
}

TEST(RootDriver, TheLineShownEndsAtTheFiftyMoveDraw)
{
  // Three half-moves from the limit and no mate within reach: every line is
  // a draw on the third half-move, and the line shown stops there.
  game_ptr game = new_game("4k3/8/8/8/8/8/8/R3K3 w - - 97 90");
  // While analysing, the result is read from the stored variation and not from a move on the
  // board. The clock of 97 leaves three half-moves up to 100, hence the upper bound of 3 below.
  game->analysing = true;
  stop_analysing = false;
  EXPECT_TRUE(computer_play(game.get(), 6));
  EXPECT_GE(game->length_of_variation[0], 1);
  EXPECT_LE(game->length_of_variation[0], 3);
}

TEST(RootDriver, AnalysisOfADrawnPositionEndsAfterOneSearch)
{
  game_ptr game = new_game("4k3/8/8/8/8/8/8/R3K3 w - - 110 90");
  game->analysing = true;
  // The flag is global and outlives each game. It is cleared first so that finding it true
  // afterwards shows that this call raised it.
  stop_analysing = false;
  EXPECT_TRUE(computer_play(game.get(), 3));
  EXPECT_TRUE(stop_analysing);
  EXPECT_EQ(game->moves_played, 0u);
}

TEST(RootDriver, MateAndStalemateAtTheRoot)
{
  // The queen on g7, guarded by its king, gives check and covers every flight square, so Black is
  // mated. In the second position the queen on f7 takes the same squares without giving check,
  // which is stalemate.
  game_ptr game = new_game("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
  stop_analysing = false;
  EXPECT_FALSE(computer_play(game.get(), 5));
  EXPECT_TRUE(root_is_mate);
  EXPECT_TRUE(stop_analysing);

  game = new_game("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  stop_analysing = false;
  EXPECT_FALSE(computer_play(game.get(), 5));
  // Both calls return false, so only this flag tells mate from stalemate. The first half left it
  // true, so the second call must have set it back.
  EXPECT_FALSE(root_is_mate);
  EXPECT_TRUE(stop_analysing);
  EXPECT_EQ(game->moves_played, 0u);
}

TEST(RootDriver, SingleReplyIsPlayedWithoutIterations)
{
  // The king in the corner has one way out of the rook's check.
  game_ptr game = new_game("k7/8/1K6/8/8/8/8/R7 b - - 0 1");
  // Cleared before the search, since the test counts the lines written: one line despite a depth
  // limit of 20 means that no iterations were reported.
  captured.clear();
  game->xboard_output = capture;
  ASSERT_TRUE(computer_play(game.get(), 20));
  // The rook checks along the a-file and the white king guards a7 and b7, which leaves b8. The
  // expected move is encoded directly, because the game has already moved on and text would be
  // read in the new position.
  EXPECT_EQ(last_move_played(game.get()), encode_normal_move(KING | BLACK, A8, B8));
  EXPECT_EQ(captured_lines().size(), 1u) << captured;
  EXPECT_EQ(game->ponder_move, 0u);
}

TEST(RootDriver, DepthOneTakesTheBestInitialScore)
{
  game_ptr game = new_game("4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1");
  captured.clear();
  game->xboard_output = capture;
  ASSERT_TRUE(computer_play(game.get(), 1));
  EXPECT_EQ(captured_lines().size(), 1u) << captured;
  // A second game still stands in the position before the move, which is where "Rxd5" has to be
  // looked up.
  game_ptr root = new_game("4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1");
  EXPECT_EQ(last_move_played(game.get()), find_move(root.get(), "Rxd5"));
}

struct mate_case {
  const char *fen;
  const char *first_move;
  int half_moves;
};

// How a failure and the test list show a case (rather than its bytes).
void PrintTo(const mate_case &c, std::ostream *os) { *os << c.first_move << " in " << c.fen; }

class MateTest : public ::testing::TestWithParam<mate_case> {};

TEST_P(MateTest, FindsAndPlaysTheMate)
{
  const mate_case &c = GetParam();
  game_ptr game = new_game(c.fen, 1 << 18);
  // The depth limit of 20 lies well beyond the longest mate in the list, which takes five
  // half-moves.
  ASSERT_TRUE(computer_play(game.get(), 20));
  game_ptr root = new_game(c.fen);
  EXPECT_EQ(last_move_played(game.get()), find_move(root.get(), c.first_move)) << c.fen;
  // The score of the chosen move, kept in the game's score history.
  EXPECT_EQ(game->score[game->moves_played], 16001 - c.half_moves) << c.fen;
}

INSTANTIATE_TEST_SUITE_P(Mates, MateTest,
                         ::testing::Values(mate_case{"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "Ra8", 1},
                                           mate_case{"r6k/6pp/7N/8/8/1Q6/8/6K1 w - - 0 1", "Qg8", 3},
                                           mate_case{"k7/8/2K5/8/8/8/8/7R w - - 0 1", "Kb6", 3},
                                           mate_case{"6k1/pp4pp/8/8/8/8/1Q3PPP/4R1K1 w - - 0 1", "Re7", 3},
                                           mate_case{"1k6/8/8/2K5/8/8/8/7R w - - 0 1", "Kc6", 5}),
                         [](const auto &info) {
                           // The mating side moves first and last, so half_moves is odd: 3 gives
                           // (3 + 1) / 2 = 2 and the name "mate_in_2_with_Qg8". GoogleTest wants
                           // these names unique and made of letters, digits and underscores, so
                           // first_move is written without check or mate signs.
                           return "mate_in_" + std::to_string((info.param.half_moves + 1) / 2) + "_with_" +
                                  info.param.first_move;
                         });

TEST(RootDriver, SameSearchGivesTheSameNodesAndMove)
{
  const char *fen = "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - - 2 15";
  uint64_t nodes[2];
  move_t moves[2];
  for (int run = 0; run < 2; run++) {
    // Each run builds its own game, which ends with the loop body, so the second search does not
    // start from the first one's table.
    game_ptr game = new_game(fen);
    ASSERT_TRUE(computer_play(game.get(), 6));
    nodes[run] = game->moves_searched;
    moves[run] = last_move_played(game.get());
  }
  EXPECT_EQ(nodes[0], nodes[1]);
  EXPECT_EQ(moves[0], moves[1]);
  // Guards against two equal but trivial runs, such as a search that returned at once.
  EXPECT_GT(nodes[0], 1000u);
}

TEST(RootDriver, NodeLimitStopsTheSearchWithALegalMove)
{
  game_ptr game = new_game("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 4 5");
  // With a depth limit of 60, the node limit is what ends this search. The bound of 6000 below
  // leaves room for some nodes beyond the 5000 before the search has stopped.
  game->max_nodes = 5000;
  ASSERT_TRUE(computer_play(game.get(), 60));
  EXPECT_TRUE(abort_search);
  EXPECT_LT(game->moves_searched, 6000u);
  const move_t move = last_move_played(game.get());
  // The move has to be looked up in the position it was played from. Getting the same move back
  // from its own text shows that it is legal there.
  takeback(game.get());
  EXPECT_EQ(move_string_to_move(game.get(), move_string(move, nullptr)), move);
  // The flag is global, so it is lowered again for the tests that run after this one.
  abort_search = false;
}

TEST(RootDriver, TableMoveIsSearchedFirst)
{
  game_ptr game = new_game("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 4 5");
  const move_t a3 = find_move(game.get(), "a3");
  // Stored after the game is set up and under the root position's own key, so that the root finds
  // it. A quiet move at the edge of the board makes it plain that the table put it first.
  store_table_entry(game->transposition_table, game->board->hash, 1, 10, HASH_TYPE_EXACT, a3);
  captured.clear();
  game->uci_output = capture;
  ASSERT_TRUE(computer_play(game.get(), 2));
  std::vector<std::string> lines = captured_lines();
  ASSERT_GE(lines.size(), 2u);
  // The move the first iteration searches first is the one the depth-1
  // line puts first.
  EXPECT_EQ(lines[0].substr(0, 19), "info depth 1 score ");
  // The line ends in a blank because each move of a variation is followed by one.
  EXPECT_TRUE(lines[0].ends_with(" pv a2a3 ")) << lines[0];
}

TEST(RootDriver, AGameAsLongAsTheHistoryPlaysOn)
{
  game_ptr game = new_game("4k3/8/8/8/8/8/1r6/N3K3 w - - 0 1");
  std::string moves;
  // One round is four half-moves and restores the position, so MAX_GAME_LENGTH / 4 rounds fill the
  // history exactly. The assertion below would catch a maximum that is not a multiple of four.
  for (size_t n = 0; n < MAX_GAME_LENGTH / 4; n++) moves += "Nc2 Rb3 Na1 Rb2 ";
  play_moves(game.get(), moves);
  ASSERT_EQ(game->moves_played, MAX_GAME_LENGTH);
  const uint64_t position = game->board->hash;
  ASSERT_TRUE(computer_play(game.get(), 4));
  const move_t move = last_move_played(game.get());
  takeback(game.get());
  // Taking the move back has to restore the same position even though the search began with a full
  // history.
  EXPECT_EQ(game->board->hash, position);
  EXPECT_EQ(move_string_to_move(game.get(), move_string(move, nullptr)), move);
}

TEST(RootDriver, PonderMoveIsALegalReply)
{
  game_ptr game = new_game("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 4 5");
  ASSERT_TRUE(computer_play(game.get(), 5));
  ASSERT_NE(game->ponder_move, 0u);
  // The engine's move is already on the board, so the text is read with the opponent to move, as a
  // reply has to be.
  EXPECT_EQ(move_string_to_move(game.get(), move_string(game->ponder_move, nullptr)), game->ponder_move);
}

TEST(PvInsertion, StoresTheLineAndStopsAtAMoveThatDoesNotFit)
{
  game_ptr game = new_game("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  gamestate_t *g = game.get();
  const move_t e4 = find_move(g, "e4");
  playmove(g, e4);
  const move_t e5 = find_move(g, "e5");
  // The keys are collected by playing the line and taking it back. They let the test look up each
  // position later while the board stands at the root.
  const uint64_t after_e4 = g->board->hash;
  playmove(g, e5);
  const uint64_t after_e5 = g->board->hash;
  takeback(g);
  takeback(g);
  const uint64_t root = g->board->hash;

  prepare_hashtable_search(g->transposition_table);
  // Four moves are announced but only the first two can be played in order. The move for ply n of
  // the line from the root is held at [n][0].
  g->length_of_variation[0] = 4;
  g->principle_variation[0][0] = e4;
  g->principle_variation[1][0] = e5;
  g->principle_variation[2][0] = e5;  // Black's move again: not White's to play
  g->principle_variation[3][0] = e4;
  insert_pv_in_transposition_table(g, 30);

  EXPECT_EQ(g->moves_played, 0u);
  EXPECT_EQ(g->board->hash, root);
  int depth, score;
  unsigned flags;
  move_t move;
  ASSERT_TRUE(retrieve_table(g->transposition_table, root, &depth, &score, &flags, &move));
  EXPECT_EQ(move, e4);
  // The depth stored is the number of moves left in the announced line: 4 at the root and 3 after
  // e4. The two moves that do not fit still count.
  EXPECT_EQ(depth, 4);
  EXPECT_EQ(score, 30);
  EXPECT_EQ(flags, HASH_TYPE_EXACT);
  ASSERT_TRUE(retrieve_table(g->transposition_table, after_e4, &depth, &score, &flags, &move));
  EXPECT_EQ(move, e5);
  EXPECT_EQ(depth, 3);
  // The score is given from the root side's view, so its sign changes with the side to move.
  EXPECT_EQ(score, -30);
  EXPECT_FALSE(retrieve_table(g->transposition_table, after_e5, &depth, &score, &flags, &move));
}

// A mate line stored along the way must read back, at the ply where the
// search meets each position, as the same mate.
TEST(PvInsertion, MateScoresFollowTheSearchPlies)
{
  game_ptr game = new_game("1k6/8/8/2K5/8/8/8/7R w - - 0 1");
  gamestate_t *g = game.get();
  const char *line[] = {"Kc6", "Ka8", "Kc7", "Ka7", "Ra1"};
  uint64_t keys[5];
  move_t moves[5];
  for (int i = 0; i < 5; i++) {
    // The key is taken before the move is played, so keys[i] is the position in which moves[i] is
    // due.
    keys[i] = g->board->hash;
    moves[i] = find_move(g, line[i]);
    playmove(g, moves[i]);
  }
  ASSERT_EQ(g->board->in_check, true);
  for (int i = 0; i < 5; i++) takeback(g);
  prepare_hashtable_search(g->transposition_table);
  g->length_of_variation[0] = 5;
  for (int i = 0; i < 5; i++) g->principle_variation[i][0] = moves[i];
  // Mate on the fifth half-move from the root.
  insert_pv_in_transposition_table(g, 16001 - 5);
  // Starts at 1 because the root has no ply index here: i - 1 would be negative.
  for (int i = 1; i < 5; i++) {
    int depth, score;
    unsigned flags;
    move_t move;
    ASSERT_TRUE(retrieve_table(g->transposition_table, keys[i], &depth, &score, &flags, &move)) << i;
    // Read back at ply index i - 1, as the search does: still the mate on
    // the fifth half-move from the root.
    const int ply = i - 1;
    // The ply and the half-moves left add up to 4 at each step, so the size is always 15996, which
    // is 16001 - 5. At i = 1 Black is to move and gets -(16000 - (0 + 4)); at i = 2 White gets
    // 16000 - (1 + 3).
    const int expected = (i % 2 ? -1 : 1) * (16000 - (ply + (5 - i)));
    EXPECT_EQ(score_from_hashtable(score, ply), expected) << i;
  }
}

TEST(PvInsertion, KnownPositionsAndCapturesAreLeftAlone)
{
  game_ptr game = new_game("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
  gamestate_t *g = game.get();
  const move_t capture = find_move(g, "exd5");
  prepare_hashtable_search(g->transposition_table);
  g->length_of_variation[0] = 1;
  g->principle_variation[0][0] = capture;
  insert_pv_in_transposition_table(g, 100);
  int depth, score;
  unsigned flags;
  move_t move;
  EXPECT_FALSE(retrieve_table(g->transposition_table, g->board->hash, &depth, &score, &flags, &move));

  // A score of 0 inserts nothing.
  g->principle_variation[0][0] = find_move(g, "e5");
  insert_pv_in_transposition_table(g, 0);
  EXPECT_FALSE(retrieve_table(g->transposition_table, g->board->hash, &depth, &score, &flags, &move));
}

// A game record with just what the thinking lines read.
struct OutputTest : ::testing::Test {
  // GoogleTest builds a new fixture for every test, so each one starts with its own game in the
  // starting position.
  game_ptr game = new_game("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  void SetUp() override
  {
    captured.clear();
    // The helper that makes the game leaves its channels null, so they are connected here. Both
    // write to the same string, and a test that makes another game has to connect that one itself.
    game->xboard_output = capture;
    game->uci_output = capture;
  }
};

TEST_F(OutputTest, XboardIterationNumbersTheMovesFromBlack)
{
  gamestate_t *g = game.get();
  play_moves(g, "e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1");
  ASSERT_EQ(g->moves_played, 11u);
  // Three more moves are played only to obtain their encoded forms. They are read from the move
  // list before the takebacks return to Black's sixth move.
  play_moves(g, "b5 Bb3 d6");
  const move_t b5 = g->move_list[11], bb3 = g->move_list[12], d6 = g->move_list[13];
  for (int n = 0; n < 3; n++) takeback(g);
  g->length_of_variation[0] = 3;
  g->principle_variation[0][0] = b5;
  g->principle_variation[1][0] = bb3;
  g->principle_variation[2][0] = d6;
  g->moves_searched = 1000;
  print_xboard_iteration(g, 5, 23, 12);
  // Eleven half-moves have been played, so the next is Black's sixth move. It carries the number
  // with dots, and White's move after it starts number 7.
  EXPECT_EQ(captured, "  5   23    12      1000    6. ... b5 7. Bb3 d6 \n");
}

TEST_F(OutputTest, XboardIterationFromWhite)
{
  gamestate_t *g = game.get();
  const move_t e4 = find_move(g, "e4");
  playmove(g, e4);
  const move_t e5 = find_move(g, "e5");
  takeback(g);
  g->length_of_variation[0] = 2;
  g->principle_variation[0][0] = e4;
  g->principle_variation[1][0] = e5;
  g->moves_searched = 123456789;
  print_xboard_iteration(g, 12, -7, 345);
  // The nine digits of the node count take up its whole column, leaving one blank between it and
  // the time.
  EXPECT_EQ(captured, " 12   -7   345 123456789 1. e4 e5 \n");
}

TEST_F(OutputTest, XboardFirstLine)
{
  gamestate_t *g = game.get();
  movelist_t legal;
  generate_legal_moves(&legal, g->board, g->side_to_move);
  g->moves_searched = 20;
  print_xboard_first_line(g, find_move(g, "Nf3"), 15, &legal, 0);
  // The move and its blanks fill five characters: "Nf3" is followed by two blanks, "e5" by three
  // and "Rad1" by one.
  EXPECT_EQ(captured, "  1   15     0        20    1. Nf3  \n");

  captured.clear();
  play_moves(g, "e4");
  // The list has to be generated again after e4, since the earlier one holds White's moves.
  generate_legal_moves(&legal, g->board, g->side_to_move);
  print_xboard_first_line(g, find_move(g, "e5"), -3, &legal, 2);
  EXPECT_EQ(captured, "  1   -3     2        20    1. ... e5   \n");
}

TEST_F(OutputTest, XboardFirstLineDisambiguatesAgainstTheLegalMoves)
{
  // Both rooks can reach d1, so the text needs the file letter, and the legal moves passed in are
  // what reveals the second rook.
  game_ptr rooks = new_game("4k3/8/8/8/8/8/8/R4RK1 w - - 0 1");
  rooks->xboard_output = capture;
  movelist_t legal;
  generate_legal_moves(&legal, rooks->board, rooks->side_to_move);
  print_xboard_first_line(rooks.get(), find_move(rooks.get(), "Rad1"), 0, &legal, 0);
  EXPECT_EQ(captured, "  1    0     0         0    1. Rad1 \n");
}

TEST_F(OutputTest, BookChoiceShowsEachShare)
{
  gamestate_t *g = game.get();
  movelist_t legal;
  generate_legal_moves(&legal, g->board, g->side_to_move);
  // The weights add up to 100, so each one reads directly as its percentage.
  book_candidate_t candidates[3] = {{find_move(g, "e4"), 40}, {find_move(g, "d4"), 35}, {find_move(g, "Nf3"), 25}};
  print_book_choice(g, candidates, 3, &legal, 3);
  // Depth, score and nodes are 0, and the 3 in the time column is the last argument of the call.
  EXPECT_EQ(captured, "  0    0     3         0 (e4 40.00%, d4 35.00%, Nf3 25.00%)\n");
}

TEST_F(OutputTest, UciLines)
{
  gamestate_t *g = game.get();
  const move_t e4 = find_move(g, "e4");
  playmove(g, e4);
  const move_t e5 = find_move(g, "e5");
  takeback(g);
  g->length_of_variation[0] = 2;
  g->principle_variation[0][0] = e4;
  g->principle_variation[1][0] = e5;
  g->moves_searched = 5000;
  g->seldepth = 7;
  start_clock(g);
  prepare_hashtable_search(g->transposition_table);
  // The multiples of 7919 give a hundred different keys. In a table of 65536 that is about 1.5 per
  // thousand, shown as "hashfull 1".
  for (int n = 0; n < 100; n++) store_table_entry(g->transposition_table, n * 7919, 1, 0, HASH_TYPE_EXACT, 0);

  // The move searched is shown only once the search has run a second.
  print_uci_currmove(g, e4);
  EXPECT_EQ(captured, "");
  // Moving the start back acts as if 1.5 seconds had gone by, without making the test wait.
  g->start_time -= 1500000;
  print_uci_currmove(g, e4);
  print_uci_first_line(g, e4, 17);
  print_uci_iteration(g, 4, -12, 1001);
  std::vector<std::string> lines = captured_lines();
  // The first call wrote nothing, the second currmove and the first line give one line each, and
  // the iteration gives two, with the speed ahead of the variation.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "info currmove e2e4");
  // The time depends on the real clock, so it is only checked to be a number.
  EXPECT_TRUE(matches_with_number(lines[1], "info depth 1 score cp 17 nodes 5000 time ", " hashfull 1 seldepth 7 pv e2e4 "))
      << lines[1];
  EXPECT_EQ(lines[2], "info nps 5000000");
  EXPECT_TRUE(matches_with_number(lines[3], "info depth 4 score cp -12 nodes 5000 time ", " hashfull 1 seldepth 7 pv e2e4 e7e5 "))
      << lines[3];
}

TEST_F(OutputTest, UciPromotionLetterAndNoDivisionByZero)
{
  game_ptr pawn = new_game("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  pawn->uci_output = capture;
  pawn->length_of_variation[0] = 1;
  pawn->principle_variation[0][0] = find_move(pawn.get(), "a8=N");
  pawn->moves_searched = 7;
  // A time of zero must still give a speed: 7 nodes are shown as 7000000 a second, as if they had
  // taken one microsecond.
  print_uci_iteration(pawn.get(), 2, 0, 0);
  print_uci_currmove(pawn.get(), pawn->principle_variation[0][0]);
  std::vector<std::string> lines = captured_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "info nps 7000000");
  EXPECT_TRUE(lines[1].ends_with(" pv a7a8n ")) << lines[1];
  EXPECT_EQ(lines[2], "info currmove a7a8n");
}

TEST_F(OutputTest, UciMateScoresCountMoves)
{
  // 16001 - k for a mate k half-moves away, the root move the first; minus
  // that for the side that is mated.
  struct {
    // 15998 is a mate 3 half-moves away, so (3 + 1) / 2 = 2 moves, and -15997 is one 4 half-moves
    // away, so 2 moves with a minus sign. 15001, at 1000 half-moves, is the lowest score shown as
    // a mate; 15000 is already centipawns.
    int score;
    // The blank at the end matters: without it "mate 1" would also match "mate 10".
    const char *text;
  } cases[] = {
    {16000, "score mate 1 "}, {15998, "score mate 2 "}, {15990, "score mate 6 "}, {-15999, "score mate -1 "},
    {-15997, "score mate -2 "}, {15001, "score mate 500 "}, {15000, "score cp 15000 "}, {-15000, "score cp -15000 "},
  };
  for (const auto &c : cases) {
    captured.clear();
    print_uci_iteration(game.get(), 3, c.score, 1000);
    print_uci_first_line(game.get(), find_move(game.get(), "e4"), c.score);
    std::vector<std::string> lines = captured_lines();
    ASSERT_EQ(lines.size(), 3u);
    // Index 0 holds the speed, so the iteration's variation is at 1 and the first line at 2.
    EXPECT_NE(lines[1].find(std::string("info depth 3 ") + c.text), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(std::string("info depth 1 ") + c.text), std::string::npos) << lines[2];
  }
}

TEST_F(OutputTest, SilentChannelsWriteNothing)
{
  game->xboard_output = game->uci_output = nullptr;
  print_uci_currmove(game.get(), find_move(game.get(), "e4"));
  print_xboard_iteration(game.get(), 2, 0, 0);
  EXPECT_TRUE(captured.empty());
}

TEST(TableFill, PerThousandOfStoresCappedAtAThousand)
{
  hash_table_t *table = create_hash_table(1000);
  EXPECT_EQ(table_fill(table), 0);
  // The count is set by hand instead of storing entries: 250 of 1000 gives 250 per thousand, while
  // 5000 would give 5000 and is held at 1000.
  table->write_count = 250;
  EXPECT_EQ(table_fill(table), 250);
  table->write_count = 5000;
  EXPECT_EQ(table_fill(table), 1000);
  // Without a table the fill is 0, so a caller need not check for null first.
  EXPECT_EQ(table_fill(nullptr), 0);
  destroy_hash_table(table);
}

}  // namespace
