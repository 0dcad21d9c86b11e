// Attack tables, attack queries and move generation.
//
// Sliding attacks come from 64 x 64 tables indexed by square and by the
// occupancy number of the line through it (bitboard.h). All tables are
// filled once by generate_movement_tables and read-only afterwards, so
// every search thread shares them without locking.
#pragma once

#include "bitboard.h"
#include "board.h"
#include "move.h"

// Turns a square and an occupancy bitboard into attack sets by table lookup, and declares the
// attack queries and move generators. A slider lookup reduces the occupancy to a number for one
// line through the square, then reads a single entry. Rank and file results are joined for rooks,
// the two diagonals for bishops, and all four for queens. Nothing here checks the square, which
// must lie in 0 to 63.
extern bitboard_t attack_row[64][64], attack_file[64][64];
extern bitboard_t attack_diagonal_a1h8[64][64], attack_diagonal_a8h1[64][64];
// Indexed exactly like the attack tables above, so one occupancy number for a line fits both sets.
extern bitboard_t xattack_row[64][64], xattack_file[64][64];
extern bitboard_t xattack_diagonal_a1h8[64][64], xattack_diagonal_a8h1[64][64];
extern bitboard_t king_attack[64], knight_attack[64];
extern bitboard_t king_attack2[64], knight_attack2[64];
extern bitboard_t orth[64], diag[64], rays[64], super_attack[64];
extern bitboard_t connecting_ray[64][64];
extern bitboard_t ep_neighbours[16];
extern bitboard_t white_pawn_square[64], black_pawn_square[64];
extern bitboard_t north_pawn_attack[64], south_pawn_attack[64];
extern bitboard_t north_pawn_attack_span[64], south_pawn_attack_span[64];

// Must finish before the first lookup or search, because the inline readers below never test
// whether the tables are filled.
void generate_movement_tables();

inline unsigned rank_occupancy(bitboard_t occ, int square)
{
  // Drops the lowest bit and everything above bit 6, leaving the six inner bits as an index below
  // 64. For example 145 (binary 10010001) gives 72 after the shift and 8 after the mask. The end
  // squares can go because no square lies behind them to be blocked.
  return (get_bitboard_rank_occupancy_number(occ, square) >> 1) & 63;
}

inline bitboard_t get_rank_attacks(int square, bitboard_t occ)
{
  return attack_row[square][rank_occupancy(occ, square)];
}
inline bitboard_t get_file_attacks(int square, bitboard_t occ)
{
  // Unlike the rank number, this one is used unmasked, so it must already be below 64; the same
  // holds for both diagonals.
  return attack_file[square][get_bitboard_file_occupancy_number(occ, square)];
}
inline bitboard_t get_diagonal_attacks(int square, bitboard_t occ)
{
  return attack_diagonal_a1h8[square][get_bitboard_diagonal_occupancy_number(occ, square)];
}
inline bitboard_t get_antidiag_attacks(int square, bitboard_t occ)
{
  return attack_diagonal_a8h1[square][get_bitboard_antidiag_occupancy_number(occ, square)];
}
// Takes the occupancy as an argument, so a caller can ask about a changed board, for instance with
// one piece removed. Occupancy carries no colour, so the result cannot tell own blockers from
// enemy ones.
inline bitboard_t get_orth_attack_bitboard(int square, bitboard_t occ)
{
  return get_rank_attacks(square, occ) | get_file_attacks(square, occ);
}
inline bitboard_t get_diag_attack_bitboard(int square, bitboard_t occ)
{
  return get_diagonal_attacks(square, occ) | get_antidiag_attacks(square, occ);
}
inline bitboard_t get_rook_attack_bitboard(const board_t *board, int square)
{
  return get_orth_attack_bitboard(square, get_occupied(board));
}
inline bitboard_t get_rank_xattacks(int square, bitboard_t occ)
{
  return xattack_row[square][rank_occupancy(occ, square)];
}
inline bitboard_t get_file_xattacks(int square, bitboard_t occ)
{
  return xattack_file[square][get_bitboard_file_occupancy_number(occ, square)];
}
inline bitboard_t get_diagonal_xattacks(int square, bitboard_t occ)
{
  return xattack_diagonal_a1h8[square][get_bitboard_diagonal_occupancy_number(occ, square)];
}
inline bitboard_t get_antidiag_xattacks(int square, bitboard_t occ)
{
  return xattack_diagonal_a8h1[square][get_bitboard_antidiag_occupancy_number(occ, square)];
}
inline void get_rook_attacks(const board_t *board, int square, bitboard_t *attack, bitboard_t *xray)
{
  // Read once, so both sets describe the same occupancy. Both pointers are written unconditionally
  // and must not be null.
  bitboard_t occ = get_occupied(board);
  *attack = get_orth_attack_bitboard(square, occ);
  *xray = get_rank_xattacks(square, occ) | get_file_xattacks(square, occ);
}
inline void get_bishop_attacks(const board_t *board, int square, bitboard_t *attack, bitboard_t *xray)
{
  bitboard_t occ = get_occupied(board);
  *attack = get_diag_attack_bitboard(square, occ);
  *xray = get_diagonal_xattacks(square, occ) | get_antidiag_xattacks(square, occ);
}
inline void get_queen_attacks(const board_t *board, int square, bitboard_t *attack, bitboard_t *xray)
{
  // The rook and bishop halves need separate variables: each helper assigns its outputs instead of
  // adding to them, so a shared target would keep only the bishop half.
  bitboard_t ra, rx, ba, bx;
  get_rook_attacks(board, square, &ra, &rx);
  get_bishop_attacks(board, square, &ba, &bx);
  *attack = ra | ba;
  *xray = rx | bx;
}

// Attack queries. Player arguments are player values (0 or 128); side
// arguments are side indexes (0 or 1).
bool square_is_attacked(const board_t *board, bitboard_t mask, int square, uint8_t player);
bitboard_t get_attackers(const board_t *board, uint8_t player, int square);
bitboard_t get_all_attackers(const board_t *board, bitboard_t mask, int square);
bitboard_t get_pinned_pieces(const board_t *board, bitboard_t mask, int side, int square);

// Move generation. Allowed promotions: bit t set for each promotion type t
// allowed; 0x1e all four, 0x10 queen only, 0 none.
void generate_moves_mask(movelist_t *movelist, const board_t *board, bitboard_t source_mask,
                         bitboard_t destination_mask, uint8_t player, uint16_t allowed_promotion_pieces);
// Moves may leave the own king in check; the root driver plays each one and tests player_in_check
// before accepting it.
void generate_moves(movelist_t *movelist, const board_t *board, uint8_t player);
// For callers that use a listed move without testing it, such as list_book_moves when it matches
// book entries.
void generate_legal_moves(movelist_t *movelist, const board_t *board, uint8_t player);
// The number of legal moves, counted without listing them.
int count_legal_moves(const board_t *board, uint8_t player);
void generate_quiescence_moves(movelist_t *movelist, const board_t *board, uint8_t colour);
void generate_checking_moves(movelist_t *movelist, const board_t *board, uint8_t side_to_move,
                             bool include_captures);
bool check_move_exists(move_t move, const board_t *board);
int validate_move(const movelist_t *movelist, int from, int to);
