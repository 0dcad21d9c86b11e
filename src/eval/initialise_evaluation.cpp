// The tables derived from the tunable parameters.
#include <cstring>

#include "eval/eval_constants.h"
#include "eval/tapered_terms.h"
#include "evaluate.h"
#include "misc/softexp.h"
#include "movegen.h"
#include "pieces.h"

evaluation_tables_t evaluation_tables[MAX_PHASE + 1];
int futility_margins[6];
int8_t king_centre_table[64];
int8_t piece_max_moves[6][64];
uint32_t evaluation_generation;

int8_t (&imbalance)[9][9] = evaluation_tables[MAX_PHASE].imbalance;
int (&pawn_count_value)[9] = evaluation_tables[MAX_PHASE].pawn_count_value;
int (&passed_pawn_bonus)[17] = evaluation_tables[MAX_PHASE].passed_pawn_bonus;
int (&king_safety_penalty)[65] = evaluation_tables[MAX_PHASE].king_safety_penalty;
int (&king_safety_weight)[24] = evaluation_tables[MAX_PHASE].king_safety_weight;
int (&hanging_piece_penalty)[32] = evaluation_tables[MAX_PHASE].hanging_piece_penalty;
int (&double_pawn_penalty)[5] = evaluation_tables[MAX_PHASE].double_pawn_penalty;
int (&isolated_penalty)[11] = evaluation_tables[MAX_PHASE].isolated_penalty;
int (&backward_penalty)[11] = evaluation_tables[MAX_PHASE].backward_penalty;
int (&unsupported_penalty)[11] = evaluation_tables[MAX_PHASE].unsupported_penalty;
int (&candidate_bonus)[8] = evaluation_tables[MAX_PHASE].candidate_bonus;

namespace {

// Material imbalance by [major difference + 4][minor difference + 4]. The
// entries the tunables do not rewrite saturate at +-126: a side two or more
// pieces up is simply winning.
const int8_t initial_imbalance[9][9] = {
  {-126, -126, -126, -126, -126, -126, -126, -126, -50},
  {-126, -126, -126, -126, -126, -126, -126, -50, 50},
  {-126, -126, -126, -126, -126, -126, -50, 50, 100},
  {-126, -126, -126, -126, -100, -50, 50, 100, 126},
  {-126, -126, -126, -90, 0, 90, 126, 126, 126},
  {-126, -100, -50, 50, 100, 126, 126, 126, 126},
  {-100, -50, 50, 126, 126, 126, 126, 126, 126},
  {-50, 50, 126, 126, 126, 126, 126, 126, 126},
  {50, 126, 126, 126, 126, 126, 126, 126, 126},
};

// The table holds bytes: a tunable beyond -128..127 keeps its low byte.
void set_imbalance(evaluation_tables_t &t, int major_difference, int minor_difference, int value)
{
  t.imbalance[major_difference + 4][minor_difference + 4] = static_cast<int8_t>(value);
}

void build_imbalance(evaluation_tables_t &t)
{
  const evaluation_weights_t &w = t.w;
  std::memcpy(t.imbalance, initial_imbalance, sizeof t.imbalance);
  // The exchange: a rook against a minor piece, at any material level.
  for (int n = 1; n <= 4; n++) {
    set_imbalance(t, n, -n, w.EXCHANGE_BASE);
    set_imbalance(t, -n, n, -w.EXCHANGE_BASE);
  }
  // Two minor pieces against a rook.
  for (int n = 1; n <= 3; n++) {
    set_imbalance(t, -n, n + 1, w.MEXCHANGE_BASE);
    set_imbalance(t, n, -(n + 1), -w.MEXCHANGE_BASE);
  }
  // Three minor pieces against a rook, four against a queen.
  for (int n = 1; n <= 2; n++) {
    set_imbalance(t, -n, n + 2, 2 * w.MEXCHANGE_BASE);
    set_imbalance(t, n, -(n + 2), -2 * w.MEXCHANGE_BASE);
  }
  set_imbalance(t, 1, 0, w.ROOK_ADVANTAGE_BASE);
  set_imbalance(t, -1, 0, -w.ROOK_ADVANTAGE_BASE);
  set_imbalance(t, 0, 1, w.MINOR_ADVANTAGE_BASE);
  set_imbalance(t, 0, -1, -w.MINOR_ADVANTAGE_BASE);
}

void build_king_centre_table()
{
  int sum = 0;
  for (int sq = 0; sq < 64; sq++) {
    int v = popcount64(king_attack2[sq] | king_attack[sq]) + ((board_centre & square_bitboards[sq]) ? 3 : 0);
    king_centre_table[sq] = static_cast<int8_t>(v);
    sum += v;
  }
  int average = sum / 64;
  for (int sq = 0; sq < 64; sq++) king_centre_table[sq] = static_cast<int8_t>(king_centre_table[sq] - average);
}

void build_piece_max_moves()
{
  std::memset(piece_max_moves, 0, sizeof piece_max_moves);
  for (int sq = 0; sq < 64; sq++) {
    piece_max_moves[PAWN][sq] = 1;
    piece_max_moves[KING][sq] = static_cast<int8_t>(popcount64(king_attack[sq]) + popcount64(king_attack2[sq]));
    piece_max_moves[KNIGHT][sq] =
        static_cast<int8_t>(popcount64(knight_attack[sq]) + popcount64(knight_attack2[sq]));
    piece_max_moves[BISHOP][sq] = static_cast<int8_t>(popcount64(diag[sq]));
    piece_max_moves[ROOK][sq] = static_cast<int8_t>(popcount64(orth[sq]));
    piece_max_moves[QUEEN][sq] = static_cast<int8_t>(popcount64(orth[sq] | diag[sq]));
  }
  // Centred per type: a piece scores by how much more it could move than
  // on an average square.
  for (int type = PAWN; type <= KING; type++) {
    int sum = 0;
    for (int sq = 0; sq < 64; sq++) sum += piece_max_moves[type][sq];
    int average = sum / 64;
    for (int sq = 0; sq < 64; sq++)
      piece_max_moves[type][sq] = static_cast<int8_t>(piece_max_moves[type][sq] - average);
  }
}

void build_hanging_piece_penalty(evaluation_tables_t &t)
{
  for (int key = 0; key < 32; key++) {
    int v = 0;
    if (key & 8) v = t.piece_values[QUEEN];
    else if (key & 4) v = t.piece_values[ROOK];
    else if (key & 2) v = t.piece_values[KNIGHT];
    else if (key & 1) v = t.piece_values[PAWN];
    // One loose piece is a small worry; several at once cost material.
    t.hanging_piece_penalty[key] = v * ((key & 16) ? t.w.HANGING_SEVERAL : t.w.HANGING_ONE) / 100;
  }
}

void build_pawn_tables(evaluation_tables_t &t)
{
  const evaluation_weights_t &w = t.w;
  const int doubled[5] = {w.DOUBLED_PAWN0, w.DOUBLED_PAWN1, w.DOUBLED_PAWN2, w.DOUBLED_PAWN3, w.DOUBLED_PAWN4};
  for (int n = 0; n < 5; n++) t.double_pawn_penalty[n] = doubled[n];
  for (int n = 0; n <= 10; n++) {
    t.isolated_penalty[n] = n * w.ISOLATED_PAWN;
    t.backward_penalty[n] = n * w.BACKWARD_PAWN;
    t.unsupported_penalty[n] = n * w.UNSUPPORTED_PAWN;
  }
  // A pawn never stands on its first or last rank.
  const int candidate[8] = {0, w.CANDIDATE_RANK2, w.CANDIDATE_RANK3, w.CANDIDATE_RANK4,
                            w.CANDIDATE_RANK5, w.CANDIDATE_RANK6, w.CANDIDATE_RANK7, 0};
  for (int r = 0; r < 8; r++) t.candidate_bonus[r] = candidate[r];
}

// The weights of one phase: each half weighs by how far the phase lies
// from the other end.
void blend_weights(evaluation_weights_t &w, int phase)
{
  auto blend = [phase](int mg, int eg) { return (mg * phase + eg * (MAX_PHASE - phase)) / MAX_PHASE; };
#define VESK_BLEND_WEIGHT(name, classic, tuned, tuned_eg, low, high) w.name = blend(name, name##_EG);
  VESK_EVALUATION_PARAMETERS(VESK_BLEND_WEIGHT)
#undef VESK_BLEND_WEIGHT
}

void build_phase_tables(evaluation_tables_t &t, int phase)
{
  blend_weights(t.w, phase);
  const evaluation_weights_t &w = t.w;

  t.passed_pawn_bonus[0] = 0;
  // Passed-pawn bonus and king-attack penalty both rise along a logistic
  // curve: little for a weak passer or a light attack, then steeply, then
  // levelling off.
  const double passer_scale = w.PASSED_PAWN_BONUS_SCALE, passer_centre = w.PASSED_PAWN_BONUS_CENTRE / 10.0;
  for (int n = 1; n <= 16; n++)
    t.passed_pawn_bonus[n] = static_cast<int>(passer_scale / (myexp(-(n - passer_centre)) + 1.0));

  const double king_scale = w.KING_SAFETY_SCALE, steepness = w.KING_SAFETY_STEEPNESS / 100.0;
  const int midpoint = w.KING_SAFETY_MIDPOINT;
  const double x0 = king_scale / (myexp(-steepness * (0 - midpoint)) + 1.0);
  t.king_safety_penalty[0] = 0;
  for (int n = 1; n <= 64; n++)
    t.king_safety_penalty[n] = static_cast<int>(king_scale / (myexp((n - midpoint) * -steepness) + 1.0) - x0);

  t.king_safety_weight[0] = 0;
  for (int n = 1; n <= 23; n++)
    t.king_safety_weight[n] = n > w.KING_SAFETY_MIN_PHASE ? w.KING_SAFETY_WEIGHT * (n - w.KING_SAFETY_MIN_PHASE) : 0;

  t.piece_values[PAWN] = w.PAWN_BASE;
  t.piece_values[KNIGHT] = w.MINOR_BASE;
  t.piece_values[BISHOP] = w.MINOR_BASE;
  t.piece_values[ROOK] = w.ROOK_BASE;
  t.piece_values[QUEEN] = w.QUEEN_BASE;
  t.piece_values[KING] = 0;

  build_imbalance(t);

  const int adjust[9] = {w.PAWN_COUNT_VALUE_ADJUST0, w.PAWN_COUNT_VALUE_ADJUST1, w.PAWN_COUNT_VALUE_ADJUST2,
                         w.PAWN_COUNT_VALUE_ADJUST3, w.PAWN_COUNT_VALUE_ADJUST4, w.PAWN_COUNT_VALUE_ADJUST5,
                         w.PAWN_COUNT_VALUE_ADJUST6, w.PAWN_COUNT_VALUE_ADJUST7, w.PAWN_COUNT_VALUE_ADJUST8};
  for (int n = 0; n <= 8; n++) t.pawn_count_value[n] = n * w.PAWN_BASE - few_pawn_penalty[n] + adjust[n];

  build_hanging_piece_penalty(t);
  build_pawn_tables(t);
}

}  // namespace

void initialise_evaluation()
{
  // Every score cached so far was computed with the old tables.
  evaluation_generation++;
  note_tapered_weights();

  for (int phase = 0; phase <= MAX_PHASE; phase++) build_phase_tables(evaluation_tables[phase], phase);
  build_king_centre_table();
  build_piece_max_moves();

  // The search reads the middlegame values.
  for (int type = PAWN; type <= KING; type++) chess_piece_values[type] = evaluation_tables[MAX_PHASE].piece_values[type];
  futility_margins[0] = 0;
  futility_margins[1] = FUTILITY1;
  futility_margins[2] = FUTILITY2;
  futility_margins[3] = FUTILITY3;
  futility_margins[4] = FUTILITY4;
  futility_margins[5] = FUTILITY5;
}
