// The tapered terms: counts times weights, summed in two halves and
// blended by the phase; names for "seteval"; the record of the counts that
// the tuner fits to.
#include "test_eval_support.h"
#include "eval/static_evaluation.h"
#include "eval/tapered_terms.h"

namespace {

using EvalTapered = EvalParameters;

// Deterministic weights in -40..40 for both halves of every tapered weight.
void set_every_tapered_weight(uint64_t seed)
{
  for (int i = 0; i < NUMBER_OF_TAPERED_WEIGHTS; i++)
    for (int half = 0; half < 2; half++) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      tapered_weights[i][half] = static_cast<int>((seed >> 33) % 81) - 40;
    }
  initialise_evaluation();
}

const char *const positions[] = {
  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
  "2r3k1/1q3pp1/4p2p/1pPpP3/1P1P4/5N2/5PPP/2RQ2K1 w - - 0 1",
  "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  "8/5P2/6P1/8/8/1r6/8/K6k b - - 0 1",
  "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1B3/PPP2PPP/R2Q1RK1 w - - 0 11",
};

TEST_F(EvalTapered, MirroredPositionsScoreTheSameWithEveryWeightSet)
{
  set_every_tapered_weight(1);
  // The hand-set tunables with endgame halves of their own as well.
  for (size_t i = 0; i < number_of_evaluation_parameters; i++) {
    const evaluation_parameter_t &p = evaluation_parameters[i];
    *p.value_eg = p.low + (p.high - p.low) * static_cast<int>(i % 7) / 12;
  }
  initialise_evaluation();
  for (const char *fen : positions) {
    const std::string mirrored = mirror_fen(fen);
    EXPECT_EQ(evaluate_fen(fen), evaluate_fen(mirrored)) << fen << "\n  mirror " << mirrored;
  }
}

// The weights of a knight on e4 (Black's on e5): the phase of a lone
// knight is 1 of 24.
TEST_F(EvalTapered, AWeightCountsByThePhase)
{
  const char *white = "4k3/p7/8/8/4N3/8/P7/4K3 w - - 0 1", *black = "4k3/p7/8/4n3/8/8/P7/4K3 b - - 0 1";
  const int before = evaluate_fen(white);
  ASSERT_EQ(evaluate_fen(black), before);
  const struct { const char *setting; int change; } cases[] = {
    {"PSQ_KNIGHT_E4_MG", 48 * 1 / 24},
    {"PSQ_KNIGHT_E4_EG", 48 * 23 / 24},
    {"PSQ_KNIGHT_E4", 48},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(set_evaluation_parameter(c.setting, 48)) << c.setting;
    EXPECT_EQ(evaluate_fen(white) - before, c.change) << c.setting;
    EXPECT_EQ(evaluate_fen(black) - before, c.change) << c.setting;
    ASSERT_TRUE(set_evaluation_parameter("PSQ_KNIGHT_E4", 0));
  }
  int low, high;
  ASSERT_TRUE(evaluation_parameter_range("MOBILITY_QUEEN27_EG", &low, &high));
  EXPECT_FALSE(set_evaluation_parameter("MOBILITY_QUEEN28", 1));
  EXPECT_FALSE(set_evaluation_parameter("PSQ_KNIGHT_E4", high + 1));
}

TEST_F(EvalTapered, NamesFindTheirWeights)
{
  for (int i = 0; i < NUMBER_OF_TAPERED_WEIGHTS; i++) EXPECT_EQ(find_tapered_weight(tapered_weight_name(i).c_str()), i);
  EXPECT_EQ(tapered_weight_name(tapered_tables[TAPERED_PSQ_KNIGHT].offset + E4), "PSQ_KNIGHT_E4");
  EXPECT_EQ(tapered_weight_name(tapered_tables[TAPERED_MOBILITY_ROOK].offset + 7), "MOBILITY_ROOK7");
  EXPECT_EQ(tapered_weight_name(NUMBER_OF_TAPERED_WEIGHTS - 1), "SIDE_TO_MOVE");
  EXPECT_EQ(find_tapered_weight("PSQ_KNIGHT_E9"), -1);
}

// The recorded counts, weighed and blended, give the terms' score; and
// the score of a position depends on the weights through them alone.
TEST_F(EvalTapered, TheRecordGivesTheScore)
{
  for (const char *fen : positions) {
    fen_game_t g(fen);
    eval_state_t st;
    const pawn_structure_t *pawns;
    bool decided;
    tapered_trace_t trace;
    load_evaluation_parameter_set("classic");
    const int before = evaluate_general_terms(g.game, g.game->side_to_move, &st, &pawns, &decided, &trace);
    set_every_tapered_weight(7);
    int mg = 0, eg = 0;
    for (const auto &[index, count] : trace.counts) {
      mg += count * tapered_weights[index][0];
      eg += count * tapered_weights[index][1];
    }
    const int after = evaluate_general_terms(g.game, g.game->side_to_move, &st, &pawns, &decided);
    EXPECT_EQ(after - before, blend_tapered(mg, eg, trace.phase)) << fen;
    EXPECT_EQ(trace.phase, game_phase(g.board())) << fen;
  }
}

}  // namespace
