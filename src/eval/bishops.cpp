// Bishops: good diagonals, outposts, bad bishops behind their own pawns,
// fianchettoes, trapped bishops, and mobility.
#include <cstring>

#include "eval/pawn_structure.h"
#include "eval/piece_square_hash.h"
#include "eval/piece_terms.h"
#include "game.h"
#include "movegen.h"

namespace {

inline bool has_pawns(bitboard_t pawns, int a, int b) { return (pawns & square_bitboards[a]) && (pawns & square_bitboards[b]); }

// The squares behind the pawns on one diagonal, the pawns' own squares
// included: steps decides how far back the shadow reaches.
bitboard_t shadow(bitboard_t pawns, int steps, bitboard_t (*step)(bitboard_t))
{
  bitboard_t set = pawns;
  for (int i = 0; i < steps; i++) {
    pawns = step(pawns);
    set |= pawns;
  }
  return set;
}

void add_to_squares(int8_t table[64], bitboard_t squares, int value)
{
  for (; squares; squares &= squares - 1) add_to_entry(table[forward_bitscan64(squares)], value);
}

// A bishop is bad behind its own pawns, worse behind pawns that cannot
// move away (blocked, or anchoring another pawn).
void mark_bad_bishop_squares(int8_t table[64], int side, bitboard_t own_pawns, bitboard_t enemy_pawns,
                             const evaluation_weights_t &w)
{
  bitboard_t fixed;
  bitboard_t (*back_left)(bitboard_t);
  bitboard_t (*back_right)(bitboard_t);
  if (side == 0) {
    fixed = (own_pawns & black_pawn_attacks(own_pawns)) | (own_pawns & shift_bitboard_row_down(enemy_pawns));
    back_left = shift_bitboard_left_down;
    back_right = shift_bitboard_right_down;
  } else {
    fixed = (own_pawns & white_pawn_attacks(own_pawns)) | (own_pawns & shift_bitboard_row_up(enemy_pawns));
    back_left = shift_bitboard_left_up;
    back_right = shift_bitboard_right_up;
  }
  const bitboard_t mobile = own_pawns & ~fixed;
  add_to_squares(table, shadow(fixed, 3, back_left), -w.BISHOP_BAD_FIXED);
  add_to_squares(table, shadow(fixed, 3, back_right), -w.BISHOP_BAD_FIXED);
  add_to_squares(table, shadow(mobile, 2, back_left), -w.BISHOP_BAD_MOBILE);
  add_to_squares(table, shadow(mobile, 2, back_right), -w.BISHOP_BAD_MOBILE);
}

}  // namespace

void build_bishop_table(int8_t data[2][64], const board_t *board, const pawn_structure_t *pawns, const bool built[2])
{
  const evaluation_weights_t &w = tables_at_phase(board).w;
  std::memset(data, 0, 2 * 64);
  for (int sq = 0; sq < 64; sq++) {
    add_to_entry(data[0][sq], centre_table2[sq]);
    add_to_entry(data[1][sq], centre_table2[63 - sq]);
  }

  const bitboard_t white_pawns = board->bbp[PAWN] & board->bbc[0];
  const bitboard_t black_pawns = board->bbp[PAWN] & board->bbc[1];
  for (int side = 0; side < 2; side++) {
    if (!built[side]) continue;
    for (bitboard_t b = pawns->outposts[side] & ~board_edge; b; b &= b - 1) {
      int o = forward_bitscan64(b);
      add_to_entry(data[side][o], centre_table[o] / 2 + w.BISHOP_OUTPOST + relative_rank(side, o) / 2);
    }
  }
  for (int side = 0; side < 2; side++) {
    if (!built[side]) continue;
    if (side == 0) mark_bad_bishop_squares(data[0], 0, white_pawns, black_pawns, w);
    else mark_bad_bishop_squares(data[1], 1, black_pawns, white_pawns, w);
  }

  // A pawn still on d2 or e2 blocks the bishop developing to d3 or e3.
  const int unmoved = -w.BISHOP_CENTRE_PAWN_UNMOVED;
  if (white_pawns & square_bitboards[D2]) add_to_entry(data[0][D3], unmoved);
  if (white_pawns & square_bitboards[E2]) add_to_entry(data[0][E3], unmoved);
  if (black_pawns & square_bitboards[D7]) add_to_entry(data[1][D6], unmoved);
  if (black_pawns & square_bitboards[E7]) add_to_entry(data[1][E6], unmoved);

  // Fianchettoed bishops, best with the rook pawn still at home.
  const int home = w.BISHOP_FIANCHETTO, open = w.BISHOP_FIANCHETTO_OPEN;
  if (has_pawns(white_pawns, C2, B3)) add_to_entry(data[0][B2], (white_pawns & square_bitboards[A2]) ? home : open);
  if (has_pawns(white_pawns, F2, G3)) add_to_entry(data[0][G2], (white_pawns & square_bitboards[H2]) ? home : open);
  if (has_pawns(black_pawns, C7, B6)) add_to_entry(data[1][B7], (black_pawns & square_bitboards[A7]) ? home : open);
  if (has_pawns(black_pawns, F7, G6)) add_to_entry(data[1][G7], (black_pawns & square_bitboards[H7]) ? home : open);

  // A bishop that takes a wing pawn and gets shut in by the pawn next to it.
  const int8_t trapped = static_cast<int8_t>(-w.BISHOP_TRAPPED), third = static_cast<int8_t>(-w.BISHOP_TRAPPED_THIRD);
  if (has_pawns(white_pawns, B2, C2) || has_pawns(white_pawns, C2, B3)) data[1][A2] = trapped;
  if (has_pawns(white_pawns, F2, G2) || has_pawns(white_pawns, F2, G3)) data[1][H2] = trapped;
  if (has_pawns(black_pawns, B7, C7) || has_pawns(black_pawns, C7, B6)) data[0][A7] = trapped;
  if (has_pawns(black_pawns, F7, G7) || has_pawns(black_pawns, F7, G6)) data[0][H7] = trapped;
  if (has_pawns(white_pawns, B3, C3) || has_pawns(white_pawns, C3, B4)) data[1][A3] = third;
  if (has_pawns(white_pawns, F3, G3) || has_pawns(white_pawns, F3, G4)) data[1][H3] = third;
  if (has_pawns(black_pawns, B6, C6) || has_pawns(black_pawns, B5, C6)) data[0][A6] = third;
  if (has_pawns(black_pawns, F6, G6) || has_pawns(black_pawns, G5, F6)) data[0][H6] = third;
}

int evaluate_bishops(gamestate_t *game, const pawn_structure_t *pawns, const int[2], attack_t *attack)
{
  const board_t *board = game->board;
  if (!board->bbp[BISHOP]) return 0;
  const evaluation_weights_t &w = tables_at_phase(board).w;

  const uint64_t key = get_bishop_table_key(board);
  piece_square_table_t scratch;
  piece_square_table_t *table = query_piece_table_entry(game->bishop_psq, key);
  if (!table) {
    table = get_free_piece_table_entry(game->bishop_psq, key);
    if (!table) table = &scratch;
    const board_t *root = game->root_board ? game->root_board : board;
    const bool built[2] = {(root->bbp[BISHOP] & root->bbc[0]) != 0, (root->bbp[BISHOP] & root->bbc[1]) != 0};
    build_bishop_table(table->data, board, pawns, built);
  }

  int ev = 0;
  for (int side = 0; side < 2; side++) {
    int sum = 0;
    bitboard_t reach = 0, xray = 0;
    for (bitboard_t b = board->bbp[BISHOP] & board->bbc[side]; b; b &= b - 1) {
      int q = forward_bitscan64(b);
      bitboard_t a, x;
      get_bishop_attacks(board, q, &a, &x);
      sum += table->data[side][q];
      reach |= a;
      xray |= x;
    }
    attack->attacks[side][BISHOP] = reach;
    attack->xattacks[side][BISHOP] = xray;
    // Mobility, in quarter points: the squares reached, those of the
    // extended centre and the centre again, and the extended centre seen
    // through a man.
    sum += (w.BISHOP_MOBILITY * popcount64(reach) + w.BISHOP_XCENTRE * popcount64(reach & board_xcentre) +
            w.BISHOP_XRAY_XCENTRE * popcount64(xray & board_xcentre) + w.BISHOP_CENTRE * popcount64(reach & board_centre)) /
           4;
    ev += side ? -sum : sum;
  }
  return ev;
}
