// The alpha-beta and quiescence searches on small positions: draws and
// mates, table cut-offs, the search without the table move, the null move
// and its zugzwang guard, stand pat, the quiescence table, delta pruning,
// the quiescence depth limit, stopping, and the ply tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "evaluate.h"
#include "hash/hashtable.h"
#include "rules/move_text.h"
#include "search/clock_poll.h"
#include "search/quiescence.h"
#include "search/search.h"
#include "search/zugzwang.h"
#include "test_search_helpers.h"

using namespace search_test;

namespace {

// What the root driver sets up before the first call of a search.
void prepare_search(gamestate_t *game)
{
  game->root_moves_played = static_cast<int>(game->moves_played);
  game->root_board = game->board;
  abort_search = false;
  game->positions_evaluated = game->moves_searched = game->positions_in_hashtable = 0;
  game->branches_pruned = game->branches_pruned_1st = 0;
  prepare_hashtable_search(game->transposition_table);
}

int search(gamestate_t *game, int depth, int draft, int alpha, int beta)
{
  prepare_search(game);
  return alphabeta(game, depth, draft, alpha, beta);
}

int material(gamestate_t *game) { return static_evaluation(game, game->side_to_move, -16000, 16000); }

bool stored(gamestate_t *game, int *depth = nullptr, int *score = nullptr, unsigned *flags = nullptr,
            move_t *move = nullptr)
{
  int d, s;
  unsigned f;
  move_t m;
  bool found = retrieve_table(game->transposition_table, game->board->hash, &d, &s, &f, &m);
  if (found && depth) *depth = d;
  if (found && score) *score = s;
  if (found && flags) *flags = f;
  if (found && move) *move = m;
  return found;
}

// Black to move: stalemated, and mated.
const char *const stalemate = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
const char *const mated = "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1";

TEST(Search, StalemateIsDrawnAndMateCountsThePly)
{
  game_ptr game = new_game(stalemate);
  EXPECT_EQ(search(game.get(), 2, 24, -16000, 16000), 0);
  game = new_game(mated);
  EXPECT_EQ(search(game.get(), 3, 24, -16000, 16000), 3 - 16000);
  EXPECT_EQ(search(game.get(), 0, 8, -16000, 16000), -16000);
}

TEST(Search, MateOnTheFiftiethMoveBeatsTheDraw)
{
  game_ptr game = new_game("7k/6Q1/6K1/8/8/8/8/8 b - - 110 80");
  EXPECT_EQ(search(game.get(), 4, 16, -16000, 16000), 4 - 16000);
  // In check but with a way out: the fifty-move draw stands.
  game = new_game("7k/8/5K2/8/8/8/8/7Q b - - 110 80");
  ASSERT_TRUE(game->board->in_check);
  EXPECT_EQ(search(game.get(), 4, 16, -16000, 16000), 0);
}

TEST(Search, FiftyMoveDrawComesWithTheHundredthHalfMove)
{
  const char *fen = "4k3/8/8/3p4/4P3/8/8/Q3K3 w - - %d 60";
  struct case_t {
    int count;
    const char *moves;
    bool draw;
    const char *why;
  } cases[] = {
    {99, "", false, "99 half-moves"},
    {100, "", true, "100 half-moves"},
    {99, "Qa2", true, "the hundredth half-move"},
    {99, "exd5", false, "a capture on the hundredth half-move starts the count again"},
    {100, "exd5", true, "a capture after the hundredth: the position before it was drawn"},
  };
  for (const case_t &c : cases) {
    char text[80];
    snprintf(text, sizeof text, fen, c.count);
    game_ptr game = new_game(text);
    play_moves(game.get(), c.moves);
    const int score = search(game.get(), 0, 8, -16000, 16000);
    if (c.draw) {
      EXPECT_EQ(score, 0) << c.why;
      EXPECT_EQ(game->positions_evaluated, 0u) << c.why;
    } else {
      EXPECT_GT(game->positions_evaluated, 0u) << c.why;
    }
  }
}

TEST(Search, RepetitionInsideTheSearchOrOfTheGameIsADraw)
{
  // Black has no queen: a repetition is the only way to score 0.
  game_ptr game = new_game("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  play_moves(game.get(), "Nf3 Nf6 Ng1 Ng8");
  prepare_search(game.get());
  game->root_moves_played = 0;  // the repetition lies inside the search
  EXPECT_EQ(alphabeta(game.get(), 3, 16, -16000, 16000), 0);
  // The same position repeated before the root, in the game.
  EXPECT_EQ(search(game.get(), 3, 16, -16000, 16000), 0);
  // Black, a queen down, finds the way back to it.
  takeback(game.get());
  EXPECT_EQ(search(game.get(), 3, 16, -16000, 16000), 0);
  EXPECT_EQ(game->best_move[3], find_move(game.get(), "Ng8"));
}

TEST(Search, BareMinorPieceIsADraw)
{
  game_ptr game = new_game("4k3/8/8/8/8/8/8/4KN2 w - - 0 1");
  EXPECT_EQ(search(game.get(), 1, 32, -16000, 16000), 0);
  EXPECT_EQ(game->positions_evaluated, 0u);
  // Two knights are left to the evaluation and the search.
  game = new_game("4k3/8/8/8/8/8/8/3NKN2 w - - 0 1");
  search(game.get(), 1, 32, -16000, 16000);
  EXPECT_GT(game->positions_evaluated, 0u);
}

TEST(Search, MateDistancePruningReturnsAtOnce)
{
  game_ptr game = new_game("4k3/8/8/3p4/4P3/8/8/Q3K3 w - - 0 1");
  // Nothing at ply 5 can beat a mate already found two plies higher.
  EXPECT_EQ(search(game.get(), 5, 24, 15998, 15999), 15998);
  EXPECT_EQ(game->moves_searched, 0u);
}

// An exact entry with a score the position could never reach by search.
struct TableCutoff : ::testing::Test {
  game_ptr game = new_game("4k3/8/8/3p4/4P3/8/8/Q3K3 w - - 0 1");
  void store(int depth, int score, unsigned flags)
  {
    prepare_search(game.get());
    store_table_entry(game->transposition_table, game->board->hash, depth, score, flags, 0);
  }
  int probe(int depth, int draft, int alpha, int beta)
  {
    game->root_moves_played = 0;
    abort_search = false;
    return alphabeta(game.get(), depth, draft, alpha, beta);
  }
};

TEST_F(TableCutoff, StoredDepthMustReachTheDraft)
{
  store(3, 1234, HASH_TYPE_EXACT);
  EXPECT_EQ(probe(2, 24, 1233, 1234), 1234);
  store(3, 1234, HASH_TYPE_EXACT);
  EXPECT_NE(probe(2, 25, 1233, 1234), 1234);
}

TEST_F(TableCutoff, PrincipalVariationNearTheRootNeedsABound)
{
  for (int depth : {0, 1}) {
    store(5, 1234, HASH_TYPE_EXACT);
    EXPECT_NE(probe(depth, 8, -16000, 16000), 1234) << depth;
    store(5, 1234, HASH_TYPE_EXACT);
    EXPECT_EQ(probe(depth, 8, -100, 100), 1234) << depth;
    store(5, 1234, HASH_TYPE_EXACT);
    EXPECT_EQ(probe(depth, 8, 2000, 3000), 1234) << depth;
  }
  store(5, 1234, HASH_TYPE_EXACT);
  EXPECT_EQ(probe(2, 8, -16000, 16000), 1234);
}

TEST_F(TableCutoff, BoundsCutOnlyOnTheirSide)
{
  store(5, 1234, HASH_TYPE_LOWER);
  EXPECT_EQ(probe(3, 8, 999, 1000), 1234);
  store(5, 1234, HASH_TYPE_LOWER);
  EXPECT_NE(probe(3, 8, 1999, 2000), 1234);
  store(5, -1234, HASH_TYPE_UPPER);
  EXPECT_EQ(probe(3, 8, -1000, -999), -1234);
  store(5, 1234, HASH_TYPE_UPPER);
  EXPECT_NE(probe(3, 8, 999, 1000), 1234);
}

TEST_F(TableCutoff, MateScoresReadBackRelativeToTheNode)
{
  // Stored at ply 3 as a mate 5 plies from there.
  store(5, score_to_hashtable(15990, 3), HASH_TYPE_EXACT);
  EXPECT_EQ(probe(5, 8, 0, 1), 15988);
}

TEST(TableCutoffFifty, LongReversibleRunsDoNotCut)
{
  game_ptr game = new_game("4k3/8/8/3p4/4P3/8/8/Q3K3 w - - 80 60");
  prepare_search(game.get());
  store_table_entry(game->transposition_table, game->board->hash, 9, 1234, HASH_TYPE_EXACT, 0);
  abort_search = false;
  EXPECT_NE(alphabeta(game.get(), 3, 8, 1233, 1234), 1234);
}

TEST(Extensions, ForcedReplyToACheckGetsTheChecksPlyAlone)
{
  // Black in check with one way out (Kh7): the reply is searched at the
  // node's draft, one ply deeper than a move out of a quiet position, as any
  // evasion is, so that its position lands in the table at that depth.
  game_ptr game = new_game("R6k/8/5K2/8/8/8/8/8 b - - 0 1");
  ASSERT_TRUE(game->board->in_check);
  search(game.get(), 1, 24, -MATE_SCORE, MATE_SCORE);
  play_moves(game.get(), "Kh7");
  int depth = -1;
  ASSERT_TRUE(stored(game.get(), &depth));
  EXPECT_EQ(depth, 3);
}

TEST(Search, SearchWithoutTheTableMoveScoresTheOthersAndStoresNothing)
{
  // Only the capture of the knight wins anything.
  game_ptr game = new_game("4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1");
  const move_t capture = find_move(game.get(), "Rxd5");
  const int score = search(game.get(), 0, 3 * 8, -16000, 16000);
  int depth, stored_score;
  unsigned flags;
  move_t move;
  ASSERT_TRUE(stored(game.get(), &depth, &stored_score, &flags, &move));
  ASSERT_EQ(move, capture);
  prepare_search(game.get());
  const int others = alphabeta(game.get(), 0, 3 * 8, score - 1, score, capture);
  EXPECT_LT(others, score - 200);
  int depth_after, score_after;
  unsigned flags_after;
  move_t move_after;
  ASSERT_TRUE(stored(game.get(), &depth_after, &score_after, &flags_after, &move_after));
  EXPECT_EQ(depth_after, depth);
  EXPECT_EQ(score_after, stored_score);
  EXPECT_EQ(flags_after, flags);
  EXPECT_EQ(move_after, capture);
}

TEST(NullMove, FailHighKeepsTheTableMove)
{
  game_ptr game = new_game("r3k3/pppp4/8/8/8/8/PPPP4/RQ2K3 w - - 0 1");
  play_moves(game.get(), "Kf1 Kf8");
  const int beta = material(game.get()) - 100;
  prepare_search(game.get());
  const move_t table_move = find_move(game.get(), "Qe1");
  store_table_entry(game->transposition_table, game->board->hash, 0, beta - 300, HASH_TYPE_LOWER, table_move);
  EXPECT_GE(alphabeta(game.get(), 1, 64, beta - 1, beta), beta);
  int depth = -1;
  move_t move = 0;
  ASSERT_TRUE(stored(game.get(), &depth, nullptr, nullptr, &move));
  EXPECT_EQ(depth, 3);
  EXPECT_EQ(move, table_move);
}

TEST(NullMove, FailHighStoresTheReducedDepth)
{
  struct null_case {
    int draft;
    bool stores;
    int depth;
  };
  for (null_case c : {null_case{8, false, 0}, null_case{32, false, 0}, null_case{40, true, 1},
                      null_case{64, true, 3}}) {
    // White, a queen up, to move after two quiet moves: passing still wins.
    // Beta a little below the static score, so that it is the null move
    // and not the static score alone that cuts.
    game_ptr game = new_game("r3k3/pppp4/8/8/8/8/PPPP4/RQ2K3 w - - 0 1");
    play_moves(game.get(), "Kf1 Kf8");
    const int beta = static_evaluation(game.get(), game->side_to_move, -MATE_SCORE, MATE_SCORE) - 100;
    const int score = search(game.get(), 1, c.draft, beta - 1, beta);
    EXPECT_GE(score, beta);
    int depth = -1, stored_score = 0;
    unsigned flags = 0;
    move_t move = 1;
    ASSERT_EQ(stored(game.get(), &depth, &stored_score, &flags, &move), c.stores) << c.draft;
    if (c.stores) {
      EXPECT_EQ(depth, c.depth) << c.draft;
      EXPECT_EQ(flags, HASH_TYPE_LOWER);
      EXPECT_EQ(move, 0u);
      EXPECT_EQ(stored_score, score);
    }
  }
}

TEST(Zugzwang, NullMoveIsNotTrustedWherePassingMayBeBest)
{
  struct zugzwang_case {
    const char *fen;
    bool threat;
  };
  const zugzwang_case cases[] = {
    {"r3k3/pppp4/8/8/8/8/PPPP4/RQ2K3 w - - 0 1", false},
    {"4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1", true},      // pawn ending
    {"r3k3/8/8/8/8/8/8/RQ2K3 w - - 0 1", true},           // no pawns
    {"n3k3/pppp4/8/8/8/8/PPPP4/RQ2K3 w - - 0 1", true},   // Black has only a knight
    {"r3k3/pppp4/8/8/8/8/PPPP4/N3K3 w - - 0 1", true},    // so has White
    {"r3k3/8/8/8/p7/P7/8/R3K3 w - - 0 1", true},          // every pawn blocked
    {"r3k3/8/8/1p6/8/P7/8/R3K3 w - - 0 1", true},         // a4 is guarded by b5
    {"r3k3/8/8/1p6/8/P6P/8/R3K3 w - - 0 1", true},        // h4 is free, but b4 is guarded
    {"r3k3/8/8/1p6/8/7P/8/R3K3 w - - 0 1", false},
    {"r3k3/8/8/2p5/8/P7/8/R3K3 w - - 0 1", false},
  };
  for (const zugzwang_case &c : cases) {
    game_ptr game = new_game(c.fen);
    EXPECT_EQ(zugzwang_threat(game->board), c.threat) << c.fen;
  }
}

TEST(Search, StoppedSearchReturnsZeroAndStoresNothing)
{
  game_ptr game = new_game("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 4 5");
  prepare_search(game.get());
  game->max_nodes = 200;
  EXPECT_EQ(alphabeta(game.get(), 0, 10 * 8, -16000, 16000), 0);
  EXPECT_TRUE(abort_search);
  EXPECT_FALSE(stored(game.get()));
  abort_search = false;
}

std::vector<uint64_t> clock_readings;
bool record_clock_reading(const gamestate_t *game)
{
  clock_readings.push_back(game->positions_evaluated);
  return false;
}

TEST(Search, ClockIsAskedOnEveryIntervalOfEvaluatedPositions)
{
  game_ptr game = new_game("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  game->check_clock = record_clock_reading;
  // Deep enough for a few multiples, whatever the evaluation makes of it.
  for (int plies = 5; plies <= 20; plies++) {
    prepare_search(game.get());
    clock_readings.clear();
    alphabeta(game.get(), 0, plies * 8, -16000, 16000);
    if (game->positions_evaluated > 4 * 32768u) break;
  }
  const uint64_t evaluated = game->positions_evaluated;
  ASSERT_GT(evaluated, 4 * 32768u);
  for (uint64_t multiple = CLOCK_POLL_MASK + 1; multiple <= evaluated; multiple += CLOCK_POLL_MASK + 1)
    EXPECT_NE(std::find(clock_readings.begin(), clock_readings.end(), multiple), clock_readings.end()) << multiple;
}

// A line that ends in a draw ends there: what a deeper column held from an
// earlier line does not get copied behind it.
TEST(Search, DrawnLineCarriesNoMovesOfAnotherLine)
{
  // Taking the last pawn leaves king and knight against king.
  game_ptr game = new_game("4k3/8/8/8/8/8/3p4/4K1N1 w - - 0 1");
  prepare_search(game.get());
  for (int column = 2; column < 12; column++) {
    game->length_of_variation[column] = 12;
    for (int i = column; i < 12; i++) game->principle_variation[i][column] = 0x1234567;
  }
  alphabeta(game.get(), 0, 3 * 8, -16000, 16000);
  const int length = game->length_of_variation[1];
  ASSERT_GE(length, 2);
  for (int i = 1; i < length; i++) {
    const move_t move = game->principle_variation[i][1];
    EXPECT_EQ(move_string_to_move(game.get(), move_string(move, nullptr)), move) << i;
    playmove(game.get(), move);
  }
  for (int i = 1; i < length; i++) takeback(game.get());
}

TEST(Search, SearchFindsTheWinningCapture)
{
  // The knight on d5 hangs; the line starts with the capture.
  game_ptr game = new_game("4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1");
  const int score = search(game.get(), 0, 3 * 8, -16000, 16000);
  EXPECT_GE(score, 500);
  ASSERT_GE(game->length_of_variation[1], 2);
  EXPECT_EQ(game->principle_variation[1][1], find_move(game.get(), "Rxd5"));
}

TEST(Quiescence, QuietPositionStandsOnItsEvaluation)
{
  game_ptr game = new_game("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  prepare_search(game.get());
  EXPECT_EQ(quiescence(game.get(), 0, 0, -16000, 16000), material(game.get()));
  EXPECT_EQ(game->positions_evaluated, 1u);
  EXPECT_EQ(game->moves_searched, 0u);
}

TEST(Quiescence, StandPatAtOrAboveBetaGeneratesNothing)
{
  game_ptr game = new_game("4k3/8/8/3p4/4P3/8/8/Q3K3 w - - 0 1");
  prepare_search(game.get());
  const int stand = material(game.get());
  EXPECT_EQ(quiescence(game.get(), 0, 0, -16000, stand), stand);
  EXPECT_EQ(game->positions_evaluated, 0u);
}

TEST(Quiescence, LosingCapturesAreNotTried)
{
  game_ptr game = new_game("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1");
  prepare_search(game.get());
  EXPECT_EQ(quiescence(game.get(), 0, 0, -16000, 16000), material(game.get()));
  EXPECT_EQ(game->moves_searched, 0u);
}

TEST(Quiescence, WinningCaptureIsTaken)
{
  game_ptr game = new_game("4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1");
  prepare_search(game.get());
  const move_t capture = find_move(game.get(), "Qxd5");
  playmove(game.get(), capture);
  const int after = -material(game.get());
  takeback(game.get());
  EXPECT_EQ(quiescence(game.get(), 0, 0, -16000, 16000), after);
  EXPECT_EQ(game->length_of_variation[1], 2);
  EXPECT_EQ(game->principle_variation[1][1], capture);
  EXPECT_EQ(game->quiescence_depth_of_variation[1], 1);
}

TEST(Quiescence, SearchedCapturesLeaveABoundThatSettlesTheNextVisit)
{
  game_ptr game = new_game("4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1");
  prepare_search(game.get());
  const int score = quiescence(game.get(), 0, 0, -16000, 16000);
  int depth, stored_score;
  unsigned flags;
  move_t move;
  ASSERT_TRUE(stored(game.get(), &depth, &stored_score, &flags, &move));
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(stored_score, score);
  EXPECT_EQ(flags, HASH_TYPE_LOWER);
  EXPECT_EQ(move, find_move(game.get(), "Qxd5"));
  // A window below the bound: the entry answers, nothing is searched.
  prepare_search(game.get());
  EXPECT_EQ(quiescence(game.get(), 0, 0, score - 20, score - 10), score);
  EXPECT_EQ(game->moves_searched, 0u);
  EXPECT_EQ(game->positions_evaluated, 0u);
  // Above it the bound says nothing: the capture is searched again.
  quiescence(game.get(), 0, 0, score + 10, score + 20);
  EXPECT_EQ(game->moves_searched, 1u);
}

TEST(Quiescence, DeltaPruningReturnsAnOptimisticBound)
{
  // The pawn on d5 is worth 100; nothing else can be won.
  game_ptr game = new_game("4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1");
  prepare_search(game.get());
  const int stand = material(game.get());
  EXPECT_EQ(quiescence(game.get(), 0, 0, stand + 700, stand + 800), stand + 500 + 100);
  EXPECT_EQ(game->moves_searched, 0u);
  // Within reach of the margin, the capture is searched.
  quiescence(game.get(), 0, 0, stand + 550, stand + 650);
  EXPECT_EQ(game->moves_searched, 1u);
}

TEST(Quiescence, DepthLimitStandsEvenBelowAlpha)
{
  game_ptr game = new_game("4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1");
  prepare_search(game.get());
  const int stand = material(game.get());
  EXPECT_EQ(quiescence(game.get(), 20, -160, stand + 700, stand + 800), stand);
  EXPECT_EQ(quiescence(game.get(), 19, -152, stand + 700, stand + 800), stand + 600);
}

TEST(Quiescence, InCheckEveryEvasionCountsAndMateIsNotScored)
{
  // Black is mated: the quiescence search leaves mates to the full search.
  game_ptr game = new_game(mated);
  prepare_search(game.get());
  EXPECT_EQ(quiescence(game.get(), 3, 0, -500, 500), -500);
  // In check with one evasion that loses the rook: searched, not stood on.
  game = new_game("4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1");
  prepare_search(game.get());
  const int stand = material(game.get());
  const int score = quiescence(game.get(), 0, 0, -16000, 16000);
  EXPECT_NE(score, stand);
  EXPECT_GT(game->moves_searched, 0u);
}

// Long capture and check sequences near the end of the ply tables must not
// write past them: the fields that follow each table keep their values.
TEST(Quiescence, DeepLinesStayInsideThePlyTables)
{
  const char *fen = "r1b1k2r/pp1n1ppp/2pbpq2/3pN3/2PPn3/2NBPQ2/PP3PPP/R1B1K2R w KQkq - 0 1";
  for (int depth = 59; depth <= 78; depth++) {
    game_ptr game = new_game(fen);
    prepare_search(game.get());
    game->length_of_variation[0] = 777;
    game->quiescence_depth_of_variation[0] = 888;
    game->best_move[0] = 999;
    quiescence(game.get(), depth, 0, -16000, 16000);
    EXPECT_EQ(game->length_of_variation[0], 777) << depth;
    EXPECT_EQ(game->quiescence_depth_of_variation[0], 888) << depth;
    EXPECT_EQ(game->best_move[0], 999u) << depth;
    for (int p = 1; p < MAX_PLY; p++) EXPECT_LE(game->length_of_variation[p], MAX_PLY) << depth;
  }
}

TEST(Search, DeepestFullWidthNodeIsEvaluated)
{
  game_ptr game = new_game("4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1");
  prepare_search(game.get());
  EXPECT_EQ(alphabeta(game.get(), 60, 80, -16000, 16000), material(game.get()));
  EXPECT_EQ(game->moves_searched, 0u);
}

}  // namespace
