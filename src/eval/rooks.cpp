// Rooks: the seventh rank, open and half-open files, closed files, rams,
// rooks behind passed pawns, mobility and connected rooks.
#include <cstring>

#include "eval/pawn_structure.h"
#include "eval/piece_square_hash.h"
#include "eval/piece_terms.h"
#include "game.h"
#include "movegen.h"

namespace {

void add_to_rank(int8_t table[64], int rank, int value)
{
  for (int file = 0; file < 8; file++) add_to_entry(table[pack_row_file(rank, file)], value);
}

void add_to_squares(int8_t table[64], bitboard_t squares, int value)
{
  for (; squares; squares &= squares - 1) add_to_entry(table[forward_bitscan64(squares)], value);
}

void set_squares(int8_t data[2][64], bitboard_t squares, int8_t value)
{
  for (; squares; squares &= squares - 1) {
    int sq = forward_bitscan64(squares);
    data[0][sq] = data[1][sq] = value;
  }
}

}  // namespace

void build_rook_table(int8_t data[2][64], const board_t *board, const pawn_structure_t *pawns,
                      const int king_square[2])
{
  const evaluation_weights_t &w = tables_at_phase(board).w;
  std::memset(data, 0, 2 * 64);
  const bitboard_t white_pawns = board->bbp[PAWN] & board->bbc[0];
  const bitboard_t black_pawns = board->bbp[PAWN] & board->bbc[1];
  const bitboard_t all_pawns = white_pawns | black_pawns;

  // The seventh rank: the rank of the enemy's rearmost pawns, best when it
  // also pins the enemy king to its back rank.
  if (black_pawns) {
    int h = unpack_rank(bitscan64(black_pawns));
    int k = unpack_rank(king_square[1]) > 0 ? unpack_rank(king_square[1]) - 1 : 0;
    add_to_rank(data[0], h, h == k ? w.ROOK_SEVENTH_KING : w.ROOK_SEVENTH);
    if (h > 3) add_to_rank(data[0], k, w.ROOK_KING_RANK);
  }
  if (white_pawns) {
    int l = unpack_rank(forward_bitscan64(white_pawns));
    int k = unpack_rank(king_square[0]) < 7 ? unpack_rank(king_square[0]) + 1 : 7;
    add_to_rank(data[1], l, l == k ? w.ROOK_SEVENTH_KING : w.ROOK_SEVENTH);
    if (l <= 3) add_to_rank(data[1], k, w.ROOK_KING_RANK);
  }

  for (int file = 0; file < 8; file++) {
    const uint8_t bit = static_cast<uint8_t>(1 << file);
    if (pawns->open_files & bit) set_squares(data, board_file[file], static_cast<int8_t>(w.ROOK_OPEN_FILE));
    // Half-open for White: good for a White rook up to the enemy pawn, a
    // little good for a Black rook behind it.
    if (pawns->half_open_files[0] & bit) {
      int rank = 0;
      for (; rank < 8; rank++) {
        add_to_entry(data[0][pack_row_file(rank, file)], w.ROOK_HALF_OPEN);
        if (all_pawns & square_bitboards[pack_row_file(rank, file)]) break;
      }
      for (; rank < 8; rank++) add_to_entry(data[1][pack_row_file(rank, file)], w.ROOK_HALF_OPEN_BEHIND);
    }
    if (pawns->half_open_files[1] & bit) {
      int rank = 7;
      for (; rank >= 0; rank--) {
        add_to_entry(data[1][pack_row_file(rank, file)], w.ROOK_HALF_OPEN);
        if (all_pawns & square_bitboards[pack_row_file(rank, file)]) break;
      }
      for (; rank >= 0; rank--) add_to_entry(data[0][pack_row_file(rank, file)], w.ROOK_HALF_OPEN_BEHIND);
    }
  }

  // Between a White pawn and a Black pawn ahead of it the file is shut.
  set_squares(data, fill_north(white_pawns) & fill_south(black_pawns), static_cast<int8_t>(-w.ROOK_CLOSED_FILE));

  // Rams lock the ranks they stand on.
  for (bitboard_t b = white_pawns & shift_bitboard_row_down(black_pawns); b; b &= b - 1) {
    int sq = forward_bitscan64(b);
    add_to_rank(data[0], unpack_rank(sq), -w.ROOK_RAM);
    add_to_rank(data[1], unpack_rank(sq) + 1, -w.ROOK_RAM);
  }

  // In front of an own passed pawn a rook is in the way; behind a passed
  // pawn of either colour it belongs.
  const bitboard_t white_passers = pawns->free & white_pawns, black_passers = pawns->free & black_pawns;
  for (bitboard_t b = white_passers; b; b &= b - 1) {
    int sq = forward_bitscan64(b);
    if (sq + 16 < 64) add_to_entry(data[0][sq + 16], -w.ROOK_BLOCKS_PASSER);
    if (sq + 24 < 64) add_to_entry(data[0][sq + 24], -w.ROOK_BLOCKS_PASSER_FAR);
  }
  for (bitboard_t b = black_passers; b; b &= b - 1) {
    int sq = forward_bitscan64(b);
    if (sq - 16 >= 0) add_to_entry(data[1][sq - 16], -w.ROOK_BLOCKS_PASSER);
    if (sq - 24 >= 0) add_to_entry(data[1][sq - 24], -w.ROOK_BLOCKS_PASSER_FAR);
  }
  for (bitboard_t b = white_passers; b; b &= b - 1) {
    bitboard_t behind = fill_south(shift_bitboard_row_down(square_bitboards[forward_bitscan64(b)]));
    add_to_squares(data[0], behind, w.ROOK_BEHIND_PASSER);
    add_to_squares(data[1], behind, w.ROOK_BEHIND_PASSER);
  }
  for (bitboard_t b = black_passers; b; b &= b - 1) {
    bitboard_t behind = fill_north(shift_bitboard_row_up(square_bitboards[forward_bitscan64(b)]));
    add_to_squares(data[0], behind, w.ROOK_BEHIND_PASSER);
    add_to_squares(data[1], behind, w.ROOK_BEHIND_PASSER);
  }

  // A defended rook pawn needs no rook behind it.
  const bitboard_t rook_files = board_afile | board_hfile;
  for (bitboard_t b = white_pawns & rook_files & white_pawn_attacks(white_pawns); b; b &= b - 1)
    add_to_entry(data[0][forward_bitscan64(b) - 8], -w.ROOK_BEHIND_DEFENDED_ROOK_PAWN);
  for (bitboard_t b = black_pawns & rook_files & black_pawn_attacks(black_pawns); b; b &= b - 1)
    add_to_entry(data[1][forward_bitscan64(b) + 8], -w.ROOK_BEHIND_DEFENDED_ROOK_PAWN);
}

int evaluate_rooks(gamestate_t *game, const pawn_structure_t *pawns, const int king_square[2], attack_t *attack)
{
  const board_t *board = game->board;
  if (!board->bbp[ROOK]) return 0;
  const evaluation_weights_t &w = tables_at_phase(board).w;

  const uint64_t key = get_rook_table_key_king_square(board, king_square);
  piece_square_table_t scratch;
  piece_square_table_t *table = query_piece_table_entry(game->rook_psq, key);
  if (!table) {
    table = get_free_piece_table_entry(game->rook_psq, key);
    if (!table) table = &scratch;
    build_rook_table(table->data, board, pawns, king_square);
  }

  int ev = 0;
  for (int side = 0; side < 2; side++) {
    int sum = 0, count = 0, mobility = 0;
    bool connected = false;
    int last = -1, previous = -1;
    const bitboard_t rooks = board->bbp[ROOK] & board->bbc[side];
    // From the highest square down, so "not yet visited" means lower.
    for (bitboard_t b = rooks; b; ) {
      int q = bitscan64(b);
      b ^= square_bitboards[q];
      bitboard_t a, x;
      get_rook_attacks(board, q, &a, &x);
      sum += table->data[side][q];
      mobility += w.ROOK_MOBILITY * (popcount64(a) - 7);
      attack->attacks[side][ROOK] |= a;
      attack->xattacks[side][ROOK] |= x;
      if (a & b) connected = true;
      previous = last;
      last = q;
      count++;
    }
    // Mobility in quarter points, counted from the seven squares a rook
    // reaches on an average square of a crowded board.
    sum += mobility / 4;
    if (count >= 2 && connected) {
      if (unpack_file(last) == unpack_file(previous)) sum += w.ROOK_CONNECTED_FILE;
      else if (unpack_rank(last) == unpack_rank(previous)) sum += w.ROOK_CONNECTED_RANK;
    }
    ev += side ? -sum : sum;
  }
  return ev;
}
