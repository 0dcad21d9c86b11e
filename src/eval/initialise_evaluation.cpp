// The tables derived from the tunable parameters.
#include <cstring>

#include "eval/eval_constants.h"
#include "evaluate.h"
#include "misc/softexp.h"
#include "movegen.h"
#include "pieces.h"

int8_t imbalance[9][9];
int futility_margins[6];
int pawn_count_value[9];
int passed_pawn_bonus[17];
int king_safety_penalty[65];
int king_safety_weight[24];
int8_t king_centre_table[64];
int8_t piece_max_moves[6][64];
int hanging_piece_penalty[32];
int double_pawn_penalty[5];
int isolated_penalty[11];
int backward_penalty[11];
int unsupported_penalty[11];
int candidate_bonus[8];
uint32_t evaluation_generation;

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
void set_imbalance(int major_difference, int minor_difference, int value)
{
  imbalance[major_difference + 4][minor_difference + 4] = static_cast<int8_t>(value);
}

void build_imbalance()
{
  std::memcpy(imbalance, initial_imbalance, sizeof imbalance);
  // The exchange: a rook against a minor piece, at any material level.
  for (int n = 1; n <= 4; n++) {
    set_imbalance(n, -n, EXCHANGE_BASE);
    set_imbalance(-n, n, -EXCHANGE_BASE);
  }
  // Two minor pieces against a rook.
  for (int n = 1; n <= 3; n++) {
    set_imbalance(-n, n + 1, MEXCHANGE_BASE);
    set_imbalance(n, -(n + 1), -MEXCHANGE_BASE);
  }
  // Three minor pieces against a rook, four against a queen.
  for (int n = 1; n <= 2; n++) {
    set_imbalance(-n, n + 2, 2 * MEXCHANGE_BASE);
    set_imbalance(n, -(n + 2), -2 * MEXCHANGE_BASE);
  }
  set_imbalance(1, 0, ROOK_ADVANTAGE_BASE);
  set_imbalance(-1, 0, -ROOK_ADVANTAGE_BASE);
  set_imbalance(0, 1, MINOR_ADVANTAGE_BASE);
  set_imbalance(0, -1, -MINOR_ADVANTAGE_BASE);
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

void build_hanging_piece_penalty()
{
  for (int key = 0; key < 32; key++) {
    int v = 0;
    if (key & 8) v = chess_piece_values[QUEEN];
    else if (key & 4) v = chess_piece_values[ROOK];
    else if (key & 2) v = chess_piece_values[KNIGHT];
    else if (key & 1) v = chess_piece_values[PAWN];
    // One loose piece is a small worry; several at once cost material.
    hanging_piece_penalty[key] = v * ((key & 16) ? HANGING_SEVERAL : HANGING_ONE) / 100;
  }
}

void build_pawn_tables()
{
  const int doubled[5] = {DOUBLED_PAWN0, DOUBLED_PAWN1, DOUBLED_PAWN2, DOUBLED_PAWN3, DOUBLED_PAWN4};
  for (int n = 0; n < 5; n++) double_pawn_penalty[n] = doubled[n];
  for (int n = 0; n <= 10; n++) {
    isolated_penalty[n] = n * ISOLATED_PAWN;
    backward_penalty[n] = n * BACKWARD_PAWN;
    unsupported_penalty[n] = n * UNSUPPORTED_PAWN;
  }
  // A pawn never stands on its first or last rank.
  const int candidate[8] = {0, CANDIDATE_RANK2, CANDIDATE_RANK3, CANDIDATE_RANK4,
                            CANDIDATE_RANK5, CANDIDATE_RANK6, CANDIDATE_RANK7, 0};
  for (int r = 0; r < 8; r++) candidate_bonus[r] = candidate[r];
}

}  // namespace

void initialise_evaluation()
{
  // Every score cached so far was computed with the old tables.
  evaluation_generation++;
  passed_pawn_bonus[0] = 0;
  // Passed-pawn bonus and king-attack penalty both rise along a logistic
  // curve: little for a weak passer or a light attack, then steeply, then
  // levelling off.
  const double passer_scale = PASSED_PAWN_BONUS_SCALE, passer_centre = PASSED_PAWN_BONUS_CENTRE / 10.0;
  for (int n = 1; n <= 16; n++)
    passed_pawn_bonus[n] = static_cast<int>(passer_scale / (myexp(-(n - passer_centre)) + 1.0));

  const double king_scale = KING_SAFETY_SCALE, steepness = KING_SAFETY_STEEPNESS / 100.0;
  const int midpoint = KING_SAFETY_MIDPOINT;
  const double x0 = king_scale / (myexp(-steepness * (0 - midpoint)) + 1.0);
  king_safety_penalty[0] = 0;
  for (int n = 1; n <= 64; n++)
    king_safety_penalty[n] = static_cast<int>(king_scale / (myexp((n - midpoint) * -steepness) + 1.0) - x0);

  king_safety_weight[0] = 0;
  for (int n = 1; n <= 23; n++)
    king_safety_weight[n] = n > KING_SAFETY_MIN_PHASE ? KING_SAFETY_WEIGHT * (n - KING_SAFETY_MIN_PHASE) : 0;

  build_king_centre_table();

  chess_piece_values[PAWN] = PAWN_BASE;
  chess_piece_values[KNIGHT] = MINOR_BASE;
  chess_piece_values[BISHOP] = MINOR_BASE;
  chess_piece_values[ROOK] = ROOK_BASE;
  chess_piece_values[QUEEN] = QUEEN_BASE;
  chess_piece_values[KING] = 0;

  build_imbalance();

  futility_margins[0] = 0;
  futility_margins[1] = FUTILITY1;
  futility_margins[2] = FUTILITY2;
  futility_margins[3] = FUTILITY3;
  futility_margins[4] = FUTILITY4;
  futility_margins[5] = FUTILITY5;

  const int adjust[9] = {PAWN_COUNT_VALUE_ADJUST0, PAWN_COUNT_VALUE_ADJUST1, PAWN_COUNT_VALUE_ADJUST2,
                         PAWN_COUNT_VALUE_ADJUST3, PAWN_COUNT_VALUE_ADJUST4, PAWN_COUNT_VALUE_ADJUST5,
                         PAWN_COUNT_VALUE_ADJUST6, PAWN_COUNT_VALUE_ADJUST7, PAWN_COUNT_VALUE_ADJUST8};
  for (int n = 0; n <= 8; n++) pawn_count_value[n] = n * PAWN_BASE - few_pawn_penalty[n] + adjust[n];

  build_piece_max_moves();
  build_hanging_piece_penalty();
  build_pawn_tables();
}
