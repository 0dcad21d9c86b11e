// Endgame knowledge: the lone king, king and pawn against king, and the
// rules chosen by the number of pieces.
#include "eval/endgame.h"
#include "eval/static_evaluation.h"
#include "test_eval_support.h"

namespace {

// What the special-ending rules make of the score they are handed.
struct ending_probe_t {
  int before;  // White's score when the rules are tried
  int after;
  bool final;  // the rule ended the evaluation
  bool lone_king_decided;
};

ending_probe_t probe(const std::string &fen)
{
  fen_game_t g(fen);
  eval_state_t st;
  const pawn_structure_t *pawns;
  bool decided;
  ending_probe_t p{};
  p.before = evaluate_general_terms(g.game, g.game->side_to_move, &st, &pawns, &decided);
  p.lone_king_decided = decided;
  p.after = p.before;
  if (!decided) p.final = evaluate_special_endings(g.board(), &st, &p.after);
  return p;
}

TEST(LoneKing, DrawnMaterial)
{
  const char *draws[] = {
    "8/8/8/4k3/8/8/8/4K3 w - - 0 1",     // kings only
    "8/8/8/4k3/8/8/8/3NK3 w - - 0 1",    // a knight
    "8/8/8/4k3/8/8/8/2NNK3 b - - 0 1",   // two knights
    "8/8/8/4k3/8/8/8/3BK3 w - - 0 1",    // a bishop
    "8/8/8/4k3/8/8/2n5/4K3 w - - 0 1",   // a Black knight
  };
  for (const char *fen : draws) {
    EXPECT_EQ(evaluate_fen(fen), 0) << fen;
    EXPECT_TRUE(probe(fen).lone_king_decided) << fen;
  }
}

TEST(LoneKing, BishopAndKnightDriveTheKingToTheRightCorner)
{
  // Dark-squared bishop (e3): a1 and h8 are the mating corners.
  const int dark_a1 = evaluate_fen("8/8/8/8/4N3/3KB3/8/k7 w - - 0 1");
  const int dark_h1 = evaluate_fen("8/8/8/8/4N3/3KB3/8/7k w - - 0 1");
  // 10 per step of the corner table (35 against 0), 8 per step of king distance (5 against 6).
  EXPECT_EQ(dark_a1 - dark_h1, 350 + 8);
  // Light-squared bishop (d5): the other two corners.
  const int light_a1 = evaluate_fen("8/8/8/3B4/4N3/3K4/8/k7 w - - 0 1");
  const int light_h1 = evaluate_fen("8/8/8/3B4/4N3/3K4/8/7k w - - 0 1");
  EXPECT_EQ(light_a1 - light_h1, -350 + 8);
}

TEST(LoneKing, MajorPiecesMateFromTheCentre)
{
  // Queen: material + 100 - defending king centre + queen centre - 8 * distance.
  const ending_probe_t q = probe("8/8/8/4k3/8/8/8/3QK3 w - - 0 1");
  EXPECT_TRUE(q.lone_king_decided);
  EXPECT_EQ(q.before, 975 + 100 - 10 + (-3) - 8 * 4);
  // The same for Black, from White's point of view.
  EXPECT_EQ(probe("3qk3/8/8/8/4K3/8/8/8 w - - 0 1").before, -q.before);
}

TEST(LoneKing, WrongRookPawnAndBishop)
{
  // Dark bishop, a-pawn: the promotion square a8 is light.
  for (const char *fen : {"k7/8/8/8/8/8/P7/2B1K3 w - - 0 1", "1k6/8/8/8/8/8/P7/2B1K3 w - - 0 1",
                          "8/k7/8/8/8/8/P7/2B1K3 b - - 0 1", "8/1k6/8/8/8/8/P7/2B1K3 w - - 0 1"})
    EXPECT_EQ(evaluate_fen(fen), 0) << fen;
  // Outside the corner the general evaluation runs.
  EXPECT_FALSE(probe("2k5/8/8/8/8/8/P7/2B1K3 w - - 0 1").lone_king_decided);
  // A light bishop covers a8: no draw, and the lone-king rule leaves it.
  EXPECT_FALSE(probe("k7/8/8/8/8/8/P7/1B2K3 w - - 0 1").lone_king_decided);
  EXPECT_GT(evaluate_fen("k7/8/8/8/8/8/P7/1B2K3 w - - 0 1"), 300);
  // h-pawn with a light bishop (h8 is dark), Black king in the corner.
  EXPECT_EQ(evaluate_fen("7k/8/8/8/8/8/7P/1B2K3 w - - 0 1"), 0);
  // Black pawns promote on rank 1: h1 is light, so a dark bishop is wrong.
  EXPECT_EQ(evaluate_fen("3bk3/7p/8/8/8/8/8/6K1 b - - 0 1"), 0);
  EXPECT_NE(evaluate_fen("2b1k3/7p/8/8/8/8/8/6K1 b - - 0 1"), 0);
}

TEST(KingPawnEnding, DefenderInFrontDraws)
{
  EXPECT_EQ(evaluate_fen("8/8/4k3/4P3/8/8/8/K7 w - - 0 1"), 0);
  EXPECT_EQ(evaluate_fen("8/8/4k3/4P3/8/8/8/K7 b - - 0 1"), 0);
  // The mirror for Black.
  EXPECT_EQ(evaluate_fen("k7/8/8/8/4p3/4K3/8/8 w - - 0 1"), 0);
  // Attacking king on a key square: not a draw.
  EXPECT_GT(evaluate_fen("4k3/8/4K3/4P3/8/8/8/8 w - - 0 1"), 100);
  // Defending king outside the square: the pawn runs.
  EXPECT_GT(evaluate_fen("8/8/8/4P3/8/8/8/K6k w - - 0 1"), 100);
}

TEST(RulesByPieceCount, LoneMinorPieceCannotWin)
{
  // Knight against pawn: White is ahead in material but cannot win.
  const ending_probe_t p = probe("7k/7p/8/8/3N4/8/8/4K3 w - - 0 1");
  ASSERT_GT(p.before, 0);
  EXPECT_EQ(p.after, 0);
  EXPECT_EQ(evaluate_fen("7k/7p/8/8/3N4/8/8/4K3 w - - 0 1"), 0);
}

TEST(RulesByPieceCount, WrongBishopAwayFromTheCorner)
{
  // The defending king is near but its zone misses a8: a quarter.
  const ending_probe_t p = probe("8/2k5/8/8/8/8/P7/2B1K3 w - - 0 1");
  EXPECT_FALSE(p.lone_king_decided);
  EXPECT_FALSE(p.final);
  EXPECT_EQ(p.after, p.before / 4);
}

TEST(RulesByPieceCount, QueenAgainstPawnOnTheSeventh)
{
  // Bishop and rook pawns on the seventh, supported by their king, the
  // attacking king far away: the classic draws.
  EXPECT_EQ(evaluate_fen("8/8/6K1/7Q/8/8/1kp5/8 w - - 0 1"), 0);
  EXPECT_EQ(evaluate_fen("6K1/8/8/8/8/8/pk6/7Q w - - 0 1"), 0);
  // The defending king far from its pawn: the queen wins it.
  const ending_probe_t alone = probe("8/8/8/7K/5Q2/3k4/p7/8 w - - 0 1");
  EXPECT_FALSE(alone.final);
  EXPECT_EQ(alone.after, alone.before);
  EXPECT_GT(evaluate_fen("8/8/8/7K/5Q2/3k4/p7/8 w - - 0 1"), 500);
  // The attacking king close enough: the rule does not decide.
  const ending_probe_t near = probe("8/8/8/7Q/8/3K4/1kp5/8 w - - 0 1");
  EXPECT_EQ(near.after, near.before);
}

TEST(RulesByPieceCount, RookAgainstPawnOnTheSeventh)
{
  // The Black pawn on its seventh, its king beside the queening square, the
  // White king far away.
  struct case_t {
    const char *fen;
    bool draw;
    const char *why;
  } cases[] = {
    {"5R2/8/8/8/8/8/K2p4/4k3 b - - 0 1", false, "Black queens and the rook cannot win the queen"},
    {"7R/8/6K1/8/8/8/kp6/8 b - - 0 1", false, "the same on the b-file"},
    {"5R2/8/8/8/8/8/K2p4/4k3 w - - 0 1", true, "White to move gives the rook for the new queen"},
    {"3R4/8/8/8/8/8/K2p4/4k3 b - - 0 1", true, "the rook behind the pawn takes the new queen"},
    {"8/8/6K1/8/8/8/kp6/7R b - - 0 1", true, "the rook on the first rank takes the new queen"},
  };
  for (const case_t &c : cases) {
    const ending_probe_t p = probe(c.fen);
    EXPECT_EQ(p.final, c.draw) << c.fen << ": " << c.why;
    if (c.draw) EXPECT_EQ(p.after, 0) << c.fen << ": " << c.why;
    else EXPECT_NE(evaluate_fen(c.fen), 0) << c.fen << ": " << c.why;
  }
}

TEST(RulesByPieceCount, MinorAgainstMinorWithoutPawns)
{
  // Only the kings' centralisation counts.
  const ending_probe_t p = probe("8/8/2b5/8/8/3k4/8/K3N3 w - - 0 1");
  EXPECT_EQ(p.after, centre_table[A1] - centre_table[D3]);
}

TEST(RulesByPieceCount, RookAgainstBishop)
{
  // Neither the king nor the bishop on the edge: a sixteenth.
  const ending_probe_t centre = probe("8/8/4b3/3k4/8/8/1K6/R7 w - - 0 1");
  EXPECT_TRUE(centre.final);
  EXPECT_EQ(centre.after, centre.before / 2 / 8);
  // King in the corner of the colour the bishop does not have, the bishop
  // guarding the square next to it: a draw.
  const ending_probe_t corner = probe("7k/8/5K2/8/8/8/8/Rb6 w - - 0 1");
  EXPECT_TRUE(corner.final);
  EXPECT_EQ(corner.after, 0);
  // Against a knight the rule does nothing, and the rook cannot win.
  const ending_probe_t knight = probe("8/8/8/4k3/8/8/8/3RKn2 w - - 0 1");
  EXPECT_FALSE(knight.final);
  EXPECT_EQ(knight.after, knight.before);
}

TEST(RulesByPieceCount, QueenAgainstRookCountsKingDistance)
{
  // Identical but for the attacking king, one step further away (c2 and
  // d2 have the same centre value).
  const ending_probe_t near = probe("8/8/5k2/8/8/5r2/3K4/Q7 w - - 0 1");
  const ending_probe_t far = probe("8/8/5k2/8/8/5r2/2K5/Q7 w - - 0 1");
  EXPECT_TRUE(near.final);
  EXPECT_TRUE(far.final);
  EXPECT_EQ((near.after - near.before) - (far.after - far.before), 20);
}

TEST(RulesByPieceCount, RookAndPawnAgainstRookDraws)
{
  EXPECT_EQ(evaluate_fen("4k3/8/1r6/4P3/3K4/8/8/R7 w - - 0 1"), 0);
  EXPECT_EQ(evaluate_fen("4k3/8/1r6/4P3/3K4/8/8/R7 b - - 0 1"), 0);
  // The same for Black.
  EXPECT_EQ(evaluate_fen("r7/8/8/3k4/4p3/1R6/8/4K3 w - - 0 1"), 0);
  // The defending rook on the fifth rank: no pattern.
  EXPECT_NE(evaluate_fen("4k3/8/8/1r2P3/3K4/8/8/R7 w - - 0 1"), 0);
}

TEST(RulesByPieceCount, RookAndPawnFortressAgainstQueen)
{
  const ending_probe_t p = probe("1k6/8/8/8/5R2/6P1/6K1/q7 w - - 0 1");
  EXPECT_TRUE(p.final);
  EXPECT_EQ(p.after, 0);
  // The rook standing on the pawn's rank cuts the king off as well.
  EXPECT_TRUE(probe("1k6/8/8/8/4R3/6P1/6K1/q7 w - - 0 1").final);
  // Neither the rook nor a square on its lines guarded by the pawn: no fortress.
  EXPECT_FALSE(probe("1k6/8/8/4R3/8/6P1/6K1/q7 w - - 0 1").final);
}

TEST(RulesByPieceCount, ScalingsWithPawns)
{
  struct case_t {
    const char *fen;
    int divisor;
  } cases[] = {
    {"8/2b2k2/8/2p5/2P5/5B2/4K3/8 w - - 0 1", 4},    // opposite bishops (c7 dark, f3 light)
    {"8/3b1k2/8/2p5/2P5/5B2/4K3/8 w - - 0 1", 1},    // bishops of the same colour
    {"8/2b2k2/8/2p5/2P5/2N5/4K3/8 w - - 0 1", 2},    // knight and all pawns on the queen's wing
    {"8/5k2/8/2q5/2P5/5Q2/4K3/8 b - - 0 1", 4},      // queen against queen
    {"8/8/3k4/3p4/8/3R4/4K1r1/8 w - - 0 1", 1},      // the White king far from the Black pawn
    {"8/8/3k4/3p4/8/3R4/1r6/3K4 w - - 0 1", 2},      // the White king in front of it
  };
  for (const case_t &c : cases) {
    const ending_probe_t p = probe(c.fen);
    EXPECT_FALSE(p.final) << c.fen;
    EXPECT_EQ(p.after, p.before / c.divisor) << c.fen;
  }
}

TEST(RulesByPieceCount, QueenAgainstTwoKnights)
{
  struct case_t {
    const char *fen;
    int divisor;
  } cases[] = {
    {"K7/8/8/2k5/3nn3/8/8/7Q w - - 0 1", 16},   // side by side, the king's rank between them and the king
    {"K7/8/8/2k5/3n1n2/8/8/7Q w - - 0 1", 1},   // apart, not defending each other
    {"K7/8/8/2k2n2/3n4/8/8/7Q w - - 0 1", 4},   // defending each other
  };
  for (const case_t &c : cases) {
    const ending_probe_t p = probe(c.fen);
    EXPECT_TRUE(p.final) << c.fen;
    EXPECT_EQ(p.after, p.before / c.divisor) << c.fen;
  }
}

TEST(DrawishMaterial, RookAgainstKnightKeepsAnEighthOfThePositionalPart)
{
  fen_game_t g("8/8/8/4k3/8/8/8/3RKn2 w - - 0 1");
  eval_state_t st;
  const pawn_structure_t *pawns;
  bool decided;
  const int before = evaluate_general_terms(g.game, g.game->side_to_move, &st, &pawns, &decided);
  ASSERT_GT(before, 0);
  EXPECT_FALSE(st.can_win[0]);
  EXPECT_FALSE(st.can_win[1]);
  // Only the positional part survives, and a rook's mating power against a
  // piece is small: an eighth of it.
  EXPECT_EQ(g.evaluate(), st.psq / 8);
}

TEST(DrawishMaterial, MinorPiecesAgainstARookBarelyCount)
{
  // Neither side has pawns; bishop and knight mate a bare king, not a rook.
  const char *fen = "8/8/8/4k3/3r4/8/8/1NB1K3 w - - 0 1";
  fen_game_t g(fen);
  eval_state_t st;
  const pawn_structure_t *pawns;
  bool decided;
  const int before = evaluate_general_terms(g.game, g.game->side_to_move, &st, &pawns, &decided);
  ASSERT_GT(before, 0);
  EXPECT_EQ(g.evaluate(), before / 8);
}

}  // namespace
