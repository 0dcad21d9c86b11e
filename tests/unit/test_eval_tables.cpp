// The tunables and the tables derived from them.
#include <cmath>

#include "misc/softexp.h"
#include "pieces.h"
#include "test_eval_support.h"

namespace {

// myexp() is expected to split its argument into whole steps of e and a fraction, so the first
// checks compare it with itself on the fraction 0.5 and only the last loop compares it with
// std::exp.
TEST(SoftExp, WholeStepsAndFraction)
{
  const double e = 2.718281828459045;
  EXPECT_EQ(myexp(0.0), 1.0);
  // Two whole steps of e, then the approximant on the fraction 0.5.
  EXPECT_DOUBLE_EQ(myexp(2.5), e * e * myexp(0.5));
  // The split rounds down for negative arguments: -1.5 is 0.5 less two whole steps, hence the same
  // fraction as above divided twice by e.
  EXPECT_DOUBLE_EQ(myexp(-1.5), myexp(0.5) / e / e);
  // The approximant is good to a few parts in a million on [0, 1].
  for (double x : {-3.7, -0.2, 0.3, 1.0, 4.25}) EXPECT_NEAR(myexp(x) / std::exp(x), 1.0, 1e-6) << x;
}

using EvalTables = EvalParameters;

TEST_F(EvalTables, PassedPawnBonus)
{
  const int expected[17] = {0, 1, 2, 7, 18, 45, 94, 155, 204, 231, 242, 247, 248, 249, 249, 249, 249};
  for (int i = 0; i < 17; i++) EXPECT_EQ(passed_pawn_bonus[i], expected[i]) << "index " << i;
}

TEST_F(EvalTables, KingSafetyPenaltyAndWeight)
{
  const int expected[65] = {0,   5,   12,  20,  28,  38,  49,  61,  74,  89,  105, 122, 141, 161, 182, 203, 226,
                            249, 273, 296, 319, 342, 364, 385, 404, 423, 440, 456, 471, 484, 496, 507, 517, 526,
                            533, 540, 546, 551, 556, 559, 563, 566, 569, 571, 573, 574, 576, 577, 578, 579, 580,
                            581, 581, 582, 582, 583, 583, 583, 584, 584, 584, 584, 584, 584, 585};
  for (int i = 0; i < 65; i++) EXPECT_EQ(king_safety_penalty[i], expected[i]) << "counter " << i;
  for (int i = 0; i <= 6; i++) EXPECT_EQ(king_safety_weight[i], 0) << "phase " << i;
  // King safety carries no weight up to phase 6 and gains 8 with each phase after it: phase 7
  // gives 8, phase 16 gives 80 and phase 23 gives 136.
  for (int i = 7; i <= 23; i++) EXPECT_EQ(king_safety_weight[i], 8 * (i - 6)) << "phase " << i;
  EXPECT_EQ(king_safety_weight[16], 80);
}

TEST_F(EvalTables, KingCentreTable)
{
  const int rank8_first[64] = {
    -9, -6, -3, -3, -3, -3, -6, -9,  //
    -6, -2, 2,  2,  2,  2,  -2, -6,  //
    -3, 2,  7,  7,  7,  7,  2,  -3,  //
    -3, 2,  7,  10, 10, 7,  2,  -3,  //
    -3, 2,  7,  10, 10, 7,  2,  -3,  //
    -3, 2,  7,  7,  7,  7,  2,  -3,  //
    -6, -2, 2,  2,  2,  2,  -2, -6,  //
    -9, -6, -3, -3, -3, -3, -6, -9,
  };
  // The picture has rank 8 on top while the table starts at a1, so row 0 is compared with indices
  // 56 to 63 and row 7 with 0 to 7.
  for (int row = 0; row < 8; row++)
    for (int file = 0; file < 8; file++)
      EXPECT_EQ(king_centre_table[(7 - row) * 8 + file], rank8_first[row * 8 + file]) << square_str[(7 - row) * 8 + file];
}

TEST_F(EvalTables, MaterialTablesWithDefaults)
{
  const int values[6] = {100, 325, 325, 550, 975, 0};
  for (int t = 0; t < 6; t++) EXPECT_EQ(chess_piece_values[t], values[t]);
  const int margins[6] = {0, 0, 300, 500, 900, 1500};
  for (int d = 0; d < 6; d++) EXPECT_EQ(futility_margins[d], margins[d]);
  // The defaults are n times PAWN_BASE plus an offset per count: 4 pawns are 400 - 45 = 355, and
  // from 5 pawns on the offset stays at -50.
  const int pawns[9] = {0, 75, 165, 260, 355, 450, 550, 650, 750};
  for (int n = 0; n < 9; n++) EXPECT_EQ(pawn_count_value[n], pawns[n]);
  // The key is a set of bits: 1 goes with the pawn's value, 2 with a minor's, 4 with the rook's, 8
  // with the queen's, and the highest of them decides. The figures are that value divided by 20,
  // or by 2 when bit 16 is set, rounded down: key 6 gives 550 / 20 = 27 and key 22 gives 550 / 2 =
  // 275.
  const int hanging[32] = {0, 5,  16,  16,  27,  27,  27,  27,  48,  48,  48,  48,  48,  48,  48,  48,
                           0, 50, 162, 162, 275, 275, 275, 275, 487, 487, 487, 487, 487, 487, 487, 487};
  for (int key = 0; key < 32; key++) EXPECT_EQ(hanging_piece_penalty[key], hanging[key]) << "key " << key;
}

TEST_F(EvalTables, ImbalanceWithDefaults)
{
  // Rows are the major-piece difference and columns the minor-piece difference, both shifted by 4
  // to make -4..4 an index. Swapping the sides negates an entry, imbalance[i][j] == -imbalance[8 -
  // i][8 - j]: a major up for a minor down is [5][3] = 50, its counterpart [3][5] = -50.
  const int expected[9][9] = {
    {-126, -126, -126, -126, -126, -126, -126, -126, -50}, {-126, -126, -126, -126, -126, -126, -126, -50, 50},
    {-126, -126, -126, -126, -126, -126, -50, 50, 100},    {-126, -126, -126, -126, -100, -50, 50, 100, 126},
    {-126, -126, -126, -90, 0, 90, 126, 126, 126},         {-126, -100, -50, 50, 100, 126, 126, 126, 126},
    {-100, -50, 50, 126, 126, 126, 126, 126, 126},         {-50, 50, 126, 126, 126, 126, 126, 126, 126},
    {50, 126, 126, 126, 126, 126, 126, 126, 126},
  };
  for (int i = 0; i < 9; i++)
    for (int j = 0; j < 9; j++) EXPECT_EQ(imbalance[i][j], expected[i][j]) << "major " << i - 4 << " minor " << j - 4;
}

TEST_F(EvalTables, PieceMaxMoves)
{
  struct case_t {
    int type, square, value;
  } cases[] = {
    {KNIGHT, A1, -11}, {KNIGHT, D4, 12}, {BISHOP, A1, -1}, {BISHOP, D4, 5}, {QUEEN, D4, 5},
    {KING, A1, -12},   {KING, B2, 0},    {KING, C3, 9},    {KING, F6, 9},
  };
  for (const case_t &c : cases) EXPECT_EQ(piece_max_moves[c.type][c.square], c.value) << c.type << " " << square_str[c.square];
  for (int sq = 0; sq < 64; sq++) {
    EXPECT_EQ(piece_max_moves[PAWN][sq], 0);
    EXPECT_EQ(piece_max_moves[ROOK][sq], 0);
  }
}

TEST_F(EvalTables, TheFirstTunablesKeepTheirNames)
{
  const char *names[] = {
    "PAWN_BASE", "MINOR_BASE", "ROOK_BASE", "QUEEN_BASE", "EXCHANGE_BASE", "MEXCHANGE_BASE", "EVAL_BISHOP_PAIR",
    "ROOK_ADVANTAGE_BASE", "MINOR_ADVANTAGE_BASE", "KNIGHT_VALUE_SCALE", "ROOK_VALUE_SCALE", "RAZOR_MARGIN_UNIT",
    "FUTILITY1", "FUTILITY2", "FUTILITY3", "FUTILITY4", "FUTILITY5", "PAWN_COUNT_VALUE_ADJUST0",
    "PAWN_COUNT_VALUE_ADJUST1", "PAWN_COUNT_VALUE_ADJUST2", "PAWN_COUNT_VALUE_ADJUST3", "PAWN_COUNT_VALUE_ADJUST4",
    "PAWN_COUNT_VALUE_ADJUST5", "PAWN_COUNT_VALUE_ADJUST6", "PAWN_COUNT_VALUE_ADJUST7", "PAWN_COUNT_VALUE_ADJUST8"};
  // The value 7 must lie in the range of each of these; the two reads below then check that a name
  // reaches its own variable.
  for (const char *name : names) EXPECT_TRUE(set_evaluation_parameter(name, 7)) << name;
  EXPECT_EQ(PAWN_COUNT_VALUE_ADJUST8, 7);
  EXPECT_EQ(RAZOR_MARGIN_UNIT, 7);
}

// Every tunable takes the ends of its range and refuses what lies beyond,
// keeping its value; its classic value lies inside the range.
TEST_F(EvalTables, RangesAreEnforced)
{
  for (size_t i = 0; i < number_of_evaluation_parameters; i++) {
    const evaluation_parameter_t &p = evaluation_parameters[i];
    // Looking a name up must lead back to this very entry, which also rules out two entries with
    // the same name.
    EXPECT_EQ(find_evaluation_parameter(p.name), &p);
    EXPECT_LE(p.low, p.classic) << p.name;
    EXPECT_GE(p.high, p.classic) << p.name;
    EXPECT_LE(p.low, p.tuned) << p.name;
    EXPECT_GE(p.high, p.tuned) << p.name;
    int low = 0, high = 0;
    ASSERT_TRUE(evaluation_parameter_range(p.name, &low, &high));
    EXPECT_EQ(low, p.low);
    EXPECT_EQ(high, p.high);
    EXPECT_TRUE(set_evaluation_parameter(p.name, p.high)) << p.name;
    EXPECT_FALSE(set_evaluation_parameter(p.name, p.high + 1)) << p.name;
    // Read after the refused call, so it shows both that the limit was stored and that the value
    // beyond it was not.
    EXPECT_EQ(*p.value, p.high) << p.name;
    EXPECT_TRUE(set_evaluation_parameter(p.name, p.low)) << p.name;
    EXPECT_FALSE(set_evaluation_parameter(p.name, p.low - 1)) << p.name;
    EXPECT_EQ(*p.value, p.low) << p.name;
  }
  int low, high;
  EXPECT_FALSE(evaluation_parameter_range("NO_SUCH_TERM", &low, &high));
}

// Each weight is a pair: NAME sets both halves, NAME_MG and NAME_EG one;
// the weights of a phase blend the halves by it.
TEST_F(EvalTables, HalvesOfAWeightBlendByThePhase)
{
  ASSERT_TRUE(set_evaluation_parameter("ROOK_OPEN_FILE_MG", 40));
  ASSERT_TRUE(set_evaluation_parameter("ROOK_OPEN_FILE_EG", 17));
  EXPECT_EQ(ROOK_OPEN_FILE, 40);
  EXPECT_EQ(ROOK_OPEN_FILE_EG, 17);
  // The weight is (mg * phase + eg * (24 - phase)) / 24 in integers: phase 12 gives 684 / 24 = 28
  // and phase 5 gives 523 / 24 = 21, fractions dropped.
  const struct { int phase, weight; } cases[] = {{24, 40}, {0, 17}, {12, (40 * 12 + 17 * 12) / 24}, {5, (40 * 5 + 17 * 19) / 24}};
  // No initialise_evaluation() comes between the settings and this read, so
  // set_evaluation_parameter() itself has to bring the blended weights up to date.
  for (const auto &c : cases) EXPECT_EQ(evaluation_tables[c.phase].w.ROOK_OPEN_FILE, c.weight) << "phase " << c.phase;
  ASSERT_TRUE(set_evaluation_parameter("ROOK_OPEN_FILE", 25));
  for (int phase = 0; phase <= MAX_PHASE; phase++) EXPECT_EQ(evaluation_tables[phase].w.ROOK_OPEN_FILE, 25);
  int low, high;
  EXPECT_TRUE(evaluation_parameter_range("ROOK_OPEN_FILE_EG", &low, &high));
  EXPECT_FALSE(set_evaluation_parameter("ROOK_OPEN_FILE_XG", 20));
  EXPECT_FALSE(set_evaluation_parameter("_EG", 20));
  EXPECT_FALSE(set_evaluation_parameter("ROOK_OPEN_FILE_EG", high + 1));
}

TEST_F(EvalTables, GamePhaseCountsThePieces)
{
  // The expected phases fit 1 for a minor piece, 2 for a rook and 4 for a queen, with pawns and
  // kings at 0: the last case is 2 + 1 + 1 + 4 = 8, and eight queens would make 32 but are capped
  // at 24.
  const struct { const char *fen; int phase; } cases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 24},
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 2},
    {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 0},
    {"qqqqk3/8/8/8/8/8/8/QQQQK3 w - - 0 1", 24},  // promotions stay at the top
    {"r3k3/8/8/8/8/8/8/1NB1KQ2 w - - 0 1", 8},
  };
  for (const auto &c : cases) EXPECT_EQ(game_phase(fen_game_t(c.fen).board()), c.phase) << c.fen;
}

// The named sets: "classic" restores every hand-set value; an unknown set
// changes nothing.
TEST_F(EvalTables, ParameterSets)
{
  set_evaluation_parameter("ISOLATED_PAWN", 30);
  EXPECT_FALSE(load_evaluation_parameter_set("no such set"));
  EXPECT_FALSE(load_evaluation_parameter_set(nullptr));
  EXPECT_EQ(ISOLATED_PAWN, 30);
  ASSERT_TRUE(load_evaluation_parameter_set("tuned"));
  for (size_t i = 0; i < number_of_evaluation_parameters; i++)
    EXPECT_EQ(*evaluation_parameters[i].value, evaluation_parameters[i].tuned) << evaluation_parameters[i].name;
  ASSERT_TRUE(load_evaluation_parameter_set("classic"));
  for (size_t i = 0; i < number_of_evaluation_parameters; i++)
    EXPECT_EQ(*evaluation_parameters[i].value, evaluation_parameters[i].classic) << evaluation_parameters[i].name;
  // A derived table, read with no initialise_evaluation() in between: loading a set must rebuild
  // the tables too.
  EXPECT_EQ(isolated_penalty[3], 36);
}

TEST_F(EvalTables, UnknownNameChangesNothing)
{
  // Names match exactly: neither a different case nor a trailing blank is forgiven, and empty and
  // null names are refused like unknown ones.
  EXPECT_FALSE(set_evaluation_parameter("PAWN_VALUE", 1));
  EXPECT_FALSE(set_evaluation_parameter("pawn_base", 1));
  EXPECT_FALSE(set_evaluation_parameter("PAWN_BASE ", 1));
  EXPECT_FALSE(set_evaluation_parameter("", 1));
  EXPECT_FALSE(set_evaluation_parameter(nullptr, 1));
  EXPECT_EQ(PAWN_BASE, 100);
}

TEST_F(EvalTables, PawnBaseRebuildsDependentTables)
{
  ASSERT_TRUE(set_evaluation_parameter("PAWN_BASE", 90));
  initialise_evaluation();
  // Each entry falls by 10 per pawn while its offset stays: 4 pawns are now 360 - 45 = 315.
  const int pawns[9] = {0, 65, 145, 230, 315, 400, 490, 580, 670};
  for (int n = 0; n < 9; n++) EXPECT_EQ(pawn_count_value[n], pawns[n]);
  EXPECT_EQ(hanging_piece_penalty[1], 4);
  EXPECT_EQ(hanging_piece_penalty[17], 45);
  EXPECT_EQ(chess_piece_values[PAWN], 90);
}

TEST_F(EvalTables, PawnCountAdjustments)
{
  set_evaluation_parameter("PAWN_COUNT_VALUE_ADJUST0", 3);
  set_evaluation_parameter("PAWN_COUNT_VALUE_ADJUST8", -20);
  initialise_evaluation();
  // The adjustment is added to the computed value: 0 + 3 here and 750 - 20 = 730 for eight pawns,
  // while an entry whose tunable was not set keeps its 355.
  EXPECT_EQ(pawn_count_value[0], 3);
  EXPECT_EQ(pawn_count_value[8], 730);
  EXPECT_EQ(pawn_count_value[4], 355);
}

TEST_F(EvalTables, ImbalanceTunablesFillTheirEntries)
{
  set_evaluation_parameter("EXCHANGE_BASE", 127);
  set_evaluation_parameter("MEXCHANGE_BASE", 63);
  set_evaluation_parameter("ROOK_ADVANTAGE_BASE", -127);
  initialise_evaluation();
  // EXCHANGE_BASE fills the entries where as many majors are up as minors are down, with the sign
  // turned when it is the other way round.
  EXPECT_EQ(imbalance[4 + 1][4 - 1], 127);
  EXPECT_EQ(imbalance[4 + 4][4 - 4], 127);
  EXPECT_EQ(imbalance[4 - 2][4 + 2], -127);
  // MEXCHANGE_BASE covers one minor more than the majors given up, and counts double when there
  // are two more: 2 * 63 = 126.
  EXPECT_EQ(imbalance[4 - 1][4 + 2], 63);
  EXPECT_EQ(imbalance[4 + 3][4 - 4], -63);
  EXPECT_EQ(imbalance[4 - 2][4 + 4], 126);
  EXPECT_EQ(imbalance[4 + 1][4 - 3], -126);
  EXPECT_EQ(imbalance[4 + 1][4], -127);
  EXPECT_EQ(imbalance[4 - 1][4], 127);
  // Entries no tunable writes keep their values.
  EXPECT_EQ(imbalance[4][4], 0);
  EXPECT_EQ(imbalance[0][0], -126);
  // Beyond a byte the tunables refuse the value.
  EXPECT_FALSE(set_evaluation_parameter("EXCHANGE_BASE", 300));
  // Since this value is also entered doubled, 63 is the limit: 2 * 64 = 128 would not fit a signed
  // byte.
  EXPECT_FALSE(set_evaluation_parameter("MEXCHANGE_BASE", 64));
  EXPECT_EQ(EXCHANGE_BASE, 127);
}

TEST_F(EvalTables, FutilityAndPieceValuesFollowTheTunables)
{
  set_evaluation_parameter("FUTILITY1", 111);
  set_evaluation_parameter("FUTILITY5", 1234);
  set_evaluation_parameter("MINOR_BASE", 300);
  set_evaluation_parameter("QUEEN_BASE", 1000);
  initialise_evaluation();
  EXPECT_EQ(futility_margins[1], 111);
  EXPECT_EQ(futility_margins[5], 1234);
  EXPECT_EQ(chess_piece_values[KNIGHT], 300);
  EXPECT_EQ(chess_piece_values[BISHOP], 300);
  EXPECT_EQ(chess_piece_values[QUEEN], 1000);
  // The penalties follow the new values: 300 / 20 = 15 for a minor, and 1000 / 2 = 500 for the
  // queen with bit 16.
  EXPECT_EQ(hanging_piece_penalty[2], 15);
  EXPECT_EQ(hanging_piece_penalty[8 | 16], 500);
}

}  // namespace
