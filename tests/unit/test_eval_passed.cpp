// Passed pawns: the quality index, the pawn duo and the count-and-rank term.
#include <cstring>

#include "eval/passed_pawns.h"
#include "eval/pawn_structure.h"
#include "eval/static_evaluation.h"
#include "test_eval_support.h"

namespace {

// The attack maps of a full evaluation of the position.
struct evaluated_t {
  fen_game_t g;
  eval_state_t st;
  const pawn_structure_t *pawns;
  explicit evaluated_t(const char *fen) : g(fen)
  {
    bool decided;
    evaluate_general_terms(g.game, g.game->side_to_move, &st, &pawns, &decided);
  }
  int quality(int side, int square)
  {
    return passed_pawn_quality(g.board(), &st.ei.attack, side, square, g.game->side_to_move >> 7);
  }
  int passed_term()
  {
    return evaluate_passed_pawns(g.game, pawns, st.king_square, st.side_to_move, st.majors, st.minors, &st.ei.attack);
  }
};

TEST(PassedPawns, RunnerOutsideTheSquare)
{
  // Free path 2, empty stop 1, king outside the square 2, rank index 5: 2.
  evaluated_t e("8/8/P7/8/8/8/8/K6k w - - 0 1");
  EXPECT_EQ(e.quality(0, A6), 7);
  EXPECT_EQ(passed_pawn_bonus[7], 155);
}

TEST(PassedPawns, KingInsideTheSquare)
{
  // (2 + 1) / 2 with the Black king inside and no Black pieces, + 2 for the rank.
  evaluated_t e("8/8/P1k5/8/8/8/8/7K w - - 0 1");
  EXPECT_EQ(e.quality(0, A6), 3);
  EXPECT_EQ(passed_pawn_bonus[3], 7);
  // The Black king a move away counts only when Black is to move.
  evaluated_t w("8/8/P2k4/8/8/8/8/7K w - - 0 1");
  evaluated_t b("8/8/P2k4/8/8/8/8/7K b - - 0 1");
  EXPECT_EQ(w.quality(0, A6), 7);
  EXPECT_EQ(b.quality(0, A6), 3);
}

TEST(PassedPawns, SupportAndBlockers)
{
  struct case_t {
    const char *fen;
    int side, square, index;
    const char *why;
  } cases[] = {
    {"8/8/8/3P4/2P5/8/k7/7K w - - 0 1", 0, D5, 2 + 1 + 1 + 2 + 1, "c4 behind it: path, stop, support, outside the square, rank"},
    {"8/3P4/8/8/8/8/k7/7K w - - 0 1", 0, D7, 2 + 1 + 1 + 2 + 3, "seventh rank: the extra point and 3 for the rank"},
    {"3n4/3P4/8/8/8/8/k7/7K w - - 0 1", 0, D7, 2 + 1 + 2 + 3, "a knight blocks the stop square but attacks no square of the path"},
    {"8/8/8/3P4/8/8/k7/3R3K w - - 0 1", 0, D5, 2 + 1 + 1 + 1 + 2 + 1, "rook behind it: defends it and sees through it"},
    {"3r3k/K7/8/8/3p4/8/8/8 b - - 0 1", 1, D4, 2 + 1 + 1 + 1 + 2 + 1, "the same for Black"},
    {"1r6/8/8/3P4/8/8/k7/7K w - - 0 1", 0, D5, 0 + 1 + 2 + 1, "a rook on the eighth rank attacks the path"},
    {"3r4/8/8/3P4/8/8/k7/7K w - - 0 1", 0, D5, 0 + 1 + 2 + 1, "a rook in front of it attacks the path"},
    {"8/8/8/3P4/8/3N4/k7/7K w - - 0 1", 0, D5, 2 + 1 + 2 + 1, "a knight on d3 does not defend d5"},
    {"8/8/8/3P4/8/4N3/k7/7K w - - 0 1", 0, D5, 2 + 1 + 1 + 2 + 1, "a knight on e3 does"},
  };
  for (const case_t &c : cases) {
    evaluated_t e(c.fen);
    EXPECT_EQ(e.quality(c.side, c.square), c.index) << c.fen << ": " << c.why;
  }
}

TEST(PassedPawns, RookBehindThePawnOnItsFile)
{
  // The a4 pawn with the rook on a neutral square (e3): free path 2, empty
  // stop 1, the Black king outside the square 2.
  const int neutral = 2 + 1 + 2;
  struct case_t {
    const char *fen;
    int index;
    const char *why;
  } cases[] = {
    {"6k1/8/8/8/P7/4R3/8/6K1 w - - 0 1", neutral, "a rook elsewhere"},
    {"6k1/8/8/4R3/P7/8/8/6K1 w - - 0 1", neutral, "a rook beside the path, on an empty rank"},
    {"6k1/8/R7/8/P7/8/8/6K1 w - - 0 1", 0 + 1 + 1 + 2, "a rook in front of the pawn: it blocks the path and defends"},
    {"6k1/8/8/8/P7/8/8/R5K1 w - - 0 1", neutral + 1 + 1, "a rook behind it: defends it and pushes it"},
    {"6k1/8/8/8/P7/8/N7/R5K1 w - - 0 1", neutral, "a knight between the rook and the pawn"},
  };
  for (const case_t &c : cases) {
    evaluated_t e(c.fen);
    EXPECT_EQ(e.quality(0, A4), c.index) << c.fen << ": " << c.why;
    evaluated_t m(mirror_fen(c.fen).c_str());
    EXPECT_EQ(m.quality(1, A5), c.index) << mirror_fen(c.fen) << ": " << c.why;
  }
  // The passed-pawn term of the rook beside the path and of the rook elsewhere.
  evaluated_t beside("6k1/8/8/4R3/P7/8/8/6K1 w - - 0 1");
  evaluated_t elsewhere("6k1/8/8/8/P7/4R3/8/6K1 w - - 0 1");
  EXPECT_EQ(beside.passed_term(), elsewhere.passed_term());
}

TEST(PassedPawns, DuoAgainstALoneRook)
{
  // Black not to move: the king catches nothing, +600, and the duo leaves
  // the per-pawn loop: only the base terms remain (phase 1: mg + eg).
  evaluated_t e("7k/5P2/6P1/8/8/1r6/8/K7 w - - 0 1");
  const int mg = 15 * 2 + 2 * 6 + 2 * 5;
  const int eg = 8 * (6 + 1) + 8 * 5;
  EXPECT_EQ(e.passed_term(), mg + eg + 600);

  int ev = 0;
  EXPECT_TRUE(evaluate_pawn_duo(e.g.board(), e.pawns->connected_free, 0, 0, &ev));
  EXPECT_EQ(ev, 600);
  // Black to move: the king steps to g7, inside the pawns' squares and not
  // guarded by them.
  ev = 0;
  EXPECT_FALSE(evaluate_pawn_duo(e.g.board(), e.pawns->connected_free, 1, 0, &ev));
  EXPECT_EQ(ev, 0);
}

TEST(PassedPawns, DuoNeedsAWeakDefence)
{
  const char *fens[] = {
    "7k/5P2/6P1/8/8/1n6/8/K7 w - - 0 1",    // a knight
    "7k/5P2/6P1/8/8/1r6/r7/K7 w - - 0 1",   // two rooks
  };
  for (const char *fen : fens) {
    evaluated_t e(fen);
    int ev = 0;
    EXPECT_FALSE(evaluate_pawn_duo(e.g.board(), e.pawns->connected_free, 0, 0, &ev)) << fen;
  }
  // The same for Black.
  evaluated_t b("k7/8/1R6/8/8/6p1/5p2/7K b - - 0 1");
  int ev = 0;
  EXPECT_TRUE(evaluate_pawn_duo(b.g.board(), b.pawns->connected_free, 1, 1, &ev));
  EXPECT_EQ(ev, -600);
}

TEST(PassedPawns, BaseTermsFadeInAsPiecesComeOff)
{
  // All the pieces on: only the per-pawn bonus counts.
  evaluated_t full("rnbqkbnr/ppp1pppp/8/8/8/8/PPP1PPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(full.pawns->free, 0u);
  evaluated_t passer("rnbqkbnr/2pppppp/8/P7/8/8/1PPPPPPP/RNBQKBNR w KQkq - 0 1");
  ASSERT_EQ(passer.pawns->free, squares("a5"));
  EXPECT_EQ(passer.passed_term(), passed_pawn_bonus[passer.quality(0, A5)]);
}

}  // namespace
