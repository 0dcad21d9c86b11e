// Square sets: constant masks, single-square sets, shifts, fills and the
// diagonal numbering used by the sliding-attack tables.
#pragma once

#include <cstdint>
#include <cstdio>

#include "bits.h"
#include "square.h"

// Numbers the squares 0 (a1) to 63 (h8), rank in the upper three bits and file in the lower three,
// and keeps a set of squares as one bit per square. The builders in the detail namespace run at
// compile time, and the named references further down expose their tables, so those sets can be
// read before any set-up code has run. The separate inverse diagonal maps are instead filled at
// run time. The inline shifts and fills depend on this numbering: eight bits are one rank, one bit
// is one file. The occupancy functions turn a line of a position into a small table index, the
// diagonal ones by way of the per-square tables.
typedef uint64_t bitboard_t;

namespace detail {
// Tests all 64 squares and keeps those whose diagonal number matches; a number outside 0..14 gives
// the empty set. Adding 7 keeps the a1h8 number from going negative. Example: e4 has r = 3 and f =
// 4, so it lies on a1h8 diagonal 6 and a8h1 diagonal 7.
constexpr bitboard_t diagonal_set(int number, bool a1h8)
{
  bitboard_t set = 0;
  for (int sq = 0; sq < 64; sq++) {
    int r = sq >> 3, f = sq & 7;
    int d = a1h8 ? r + 7 - f : r + f;
    if (d == number) set |= bitboard_t(1) << sq;
  }
  return set;
}
// The struct wrapper is needed because a function cannot return a built-in array.
struct diagonal_table_t {
  bitboard_t set[16];
};
constexpr diagonal_table_t make_diagonals(bool a1h8)
{
  // Value-initialisation leaves entry 15 empty, as the loop stops at 14.
  diagonal_table_t t{};
  for (int d = 0; d < 15; d++) t.set[d] = diagonal_set(d, a1h8);
  return t;
}
struct square_table_t {
  bitboard_t set[64];
};
constexpr square_table_t make_square_bitboards()
{
  square_table_t t{};
  // The cast must come before the shift: a plain int 1 cannot be shifted as far as square 63.
  for (int sq = 0; sq < 64; sq++) t.set[sq] = bitboard_t(1) << sq;
  return t;
}
constexpr square_table_t make_diagonal_of_square(bool a1h8)
{
  square_table_t t{};
  for (int sq = 0; sq < 64; sq++) {
    int r = sq >> 3, f = sq & 7;
    t.set[sq] = diagonal_set(a1h8 ? r + 7 - f : r + f, a1h8);
  }
  return t;
}
inline constexpr diagonal_table_t a1h8_diagonals = make_diagonals(true);
inline constexpr diagonal_table_t a8h1_diagonals = make_diagonals(false);
inline constexpr square_table_t single_squares = make_square_bitboards();
// The whole diagonal through each square, so that occupancy numbers need one load.
inline constexpr square_table_t a1h8_of_square = make_diagonal_of_square(true);
inline constexpr square_table_t a8h1_of_square = make_diagonal_of_square(false);
}  // namespace detail

// Every single-square set comes from this table rather than from a shift.
inline constexpr const bitboard_t (&square_bitboards)[64] = detail::single_squares.set;

inline constexpr bitboard_t board_empty = 0x0ull;
inline constexpr bitboard_t board_all = 0xffffffffffffffffull;
// The edge, board_offedge, board_xcentre and board_centre are four nested rings of 28, 20, 12 and
// 4 squares that together cover the board without overlap.
inline constexpr bitboard_t board_edge = 0xff818181818181ffull;
inline constexpr bitboard_t board_minus_a = 0xfefefefefefefefeull;
inline constexpr bitboard_t board_minus_h = 0x7f7f7f7f7f7f7f7full;
inline constexpr bitboard_t board_centre = 0x1818000000ull;
inline constexpr bitboard_t board_xcentre = 0x3c24243c0000ull;
inline constexpr bitboard_t board_offedge = 0x7e424242427e00ull;
inline constexpr bitboard_t board_kwing = 0xf0f0f0f0f0f0f0f0ull;
inline constexpr bitboard_t board_qwing = 0x0f0f0f0f0f0f0f0full;
// a1 is bit 0 and dark, hence the low byte 0x55.
inline constexpr bitboard_t board_dark = 0xaa55aa55aa55aa55ull;
inline constexpr bitboard_t board_light = 0x55aa55aa55aa55aaull;
inline constexpr bitboard_t board_rank1 = 0xffull << 0;
inline constexpr bitboard_t board_rank2 = 0xffull << 8;
inline constexpr bitboard_t board_rank3 = 0xffull << 16;
inline constexpr bitboard_t board_rank4 = 0xffull << 24;
inline constexpr bitboard_t board_rank5 = 0xffull << 32;
inline constexpr bitboard_t board_rank6 = 0xffull << 40;
inline constexpr bitboard_t board_rank7 = 0xffull << 48;
inline constexpr bitboard_t board_rank8 = 0xffull << 56;
inline constexpr bitboard_t board_afile = 0x0101010101010101ull << 0;
inline constexpr bitboard_t board_bfile = 0x0101010101010101ull << 1;
inline constexpr bitboard_t board_cfile = 0x0101010101010101ull << 2;
inline constexpr bitboard_t board_dfile = 0x0101010101010101ull << 3;
inline constexpr bitboard_t board_efile = 0x0101010101010101ull << 4;
inline constexpr bitboard_t board_ffile = 0x0101010101010101ull << 5;
inline constexpr bitboard_t board_gfile = 0x0101010101010101ull << 6;
inline constexpr bitboard_t board_hfile = 0x0101010101010101ull << 7;
// Ranks 3 and 6, the ranks on which an en-passant target can lie.
inline constexpr bitboard_t board_ep = 0xff0000ff0000ull;
// King and rook home squares (e and h); board_castleki holds the squares between them (f and g).
// The long pair works alike, and its inner set includes the b-file square, which the rook crosses
// but the king does not.
inline constexpr bitboard_t board_castlek = 0x9000000000000090ull;
inline constexpr bitboard_t board_castleki = 0x6000000000000060ull;
inline constexpr bitboard_t board_castleq = 0x1100000000000011ull;
inline constexpr bitboard_t board_castleqi = 0x0e0000000000000eull;
inline constexpr bitboard_t board_minors = 0x6600000000000066ull;
inline constexpr bitboard_t board_knights = 0x4200000000000042ull;
inline constexpr bitboard_t board_bishops = 0x2400000000000024ull;
inline constexpr bitboard_t board_rooks = 0x8100000000000081ull;
inline constexpr bitboard_t board_kings = 0x1000000000000010ull;
// Ranks 1 to 4, a half of the board and not the set of White's men.
inline constexpr bitboard_t board_white = 0xffffffffull;
inline constexpr bitboard_t board_black = 0xffffffff00000000ull;

inline constexpr bitboard_t board_rank[8] = {board_rank1, board_rank2, board_rank3, board_rank4,
                                             board_rank5, board_rank6, board_rank7, board_rank8};
inline constexpr bitboard_t board_file[8] = {board_afile, board_bfile, board_cfile, board_dfile,
                                             board_efile, board_ffile, board_gfile, board_hfile};

// These four tables leave out the indexed rank or file itself, so the last or first entry is
// empty.
inline constexpr bitboard_t board_north_of_rank[8] = {
  0xffffffffffffff00ull, 0xffffffffffff0000ull, 0xffffffffff000000ull, 0xffffffff00000000ull,
  0xffffff0000000000ull, 0xffff000000000000ull, 0xff00000000000000ull, 0x0ull};
inline constexpr bitboard_t board_south_of_rank[8] = {
  0x0ull, 0xffull, 0xffffull, 0xffffffull,
  0xffffffffull, 0xffffffffffull, 0xffffffffffffull, 0xffffffffffffffull};
inline constexpr bitboard_t board_east_of_file[8] = {
  0xfefefefefefefefeull, 0xfcfcfcfcfcfcfcfcull, 0xf8f8f8f8f8f8f8f8ull, 0xf0f0f0f0f0f0f0f0ull,
  0xe0e0e0e0e0e0e0e0ull, 0xc0c0c0c0c0c0c0c0ull, 0x8080808080808080ull, 0x0ull};
inline constexpr bitboard_t board_west_of_file[8] = {
  0x0ull, 0x0101010101010101ull, 0x0303030303030303ull, 0x0707070707070707ull,
  0x0f0f0f0f0f0f0f0full, 0x1f1f1f1f1f1f1f1full, 0x3f3f3f3f3f3f3f3full, 0x7f7f7f7f7f7f7f7full};

// The rook's two squares within the back rank for a short and a long castling.
inline constexpr uint8_t castlek_rook_bits = 0xa0;
// Files a and d, as 0xa0 is f and h. XOR with both bits moves the rook from one to the other, and
// bit 0, set only here, selects the castling key in castle_rook.
inline constexpr uint8_t castleq_rook_bits = 0x09;

// Diagonals, numbered 0 to 14 (entry 15 empty). a1h8 family: r + 7 - f
// (0 is h1, 14 is a8); a8h1 family: r + f (0 is a1, 14 is h8).
inline constexpr const bitboard_t (&board_a1h8_diagonal)[16] = detail::a1h8_diagonals.set;
inline constexpr const bitboard_t (&board_a8h1_diagonal)[16] = detail::a8h1_diagonals.set;

// Per-square diagonal maps, filled once by construct_inverse_diagonal_maps.
extern int diagonal_a8h1_diagonal[64], diagonal_a8h1_ord[64], diagonal_a8h1_offset[64],
    diagonal_a8h1_square[64], diagonal_a8h1_inverse_map[64];
extern int diagonal_a1h8_diagonal[64], diagonal_a1h8_ord[64], diagonal_a1h8_offset[64],
    diagonal_a1h8_square[64], diagonal_a1h8_inverse_map[64];

// Has to run before the maps above are read.
void construct_inverse_diagonal_maps();

inline bitboard_t make_bitboard_row(uint8_t byte, int row) { return bitboard_t(byte) << (8 * row); }
inline uint8_t get_bitboard_row(bitboard_t bb, int row) { return (bb >> (8 * row)) & 0xff; }

// The mask drops bits that wrapped round: a4 (24) shifted by one becomes 23, which is h3.
inline bitboard_t shift_bitboard_file_left(bitboard_t b) { return (b >> 1) & 0x7f7f7f7f7f7f7f7full; }
inline bitboard_t shift_bitboard_file_right(bitboard_t b) { return (b << 1) & 0xfefefefefefefefeull; }
// Needs no mask, since bits pushed past rank 8 fall off the top.
inline bitboard_t shift_bitboard_row_up(bitboard_t b) { return b << 8; }
inline bitboard_t shift_bitboard_row_down(bitboard_t b) { return b >> 8; }
inline bitboard_t shift_bitboard_right_up(bitboard_t b) { return shift_bitboard_row_up(shift_bitboard_file_right(b)); }
inline bitboard_t shift_bitboard_left_up(bitboard_t b) { return shift_bitboard_row_up(shift_bitboard_file_left(b)); }
inline bitboard_t shift_bitboard_right_down(bitboard_t b) { return shift_bitboard_row_down(shift_bitboard_file_right(b)); }
inline bitboard_t shift_bitboard_left_down(bitboard_t b) { return shift_bitboard_row_down(shift_bitboard_file_left(b)); }

// Each step doubles the reach, to 1, 3 and then 7 ranks, enough for the whole board. The starting
// squares stay in the result: a2 gives a2 to a8.
inline bitboard_t fill_north(bitboard_t b)
{
  b |= b << 8;
  b |= b << 16;
  b |= b << 32;
  return b;
}
inline bitboard_t fill_south(bitboard_t b)
{
  b |= b >> 8;
  b |= b >> 16;
  b |= b >> 32;
  return b;
}

// King distance: the larger of the rank and the file distance.
inline int square_distance(int a, int b)
{
  int dr = unpack_rank(a) - unpack_rank(b), df = unpack_file(a) - unpack_file(b);
  if (dr < 0) dr = -dr;
  if (df < 0) df = -df;
  return dr > df ? dr : df;
}

// Occupancy numbers: the six inner squares of a line through a square,
// reduced to 0..63 (the end squares never block anything beyond them).
inline unsigned get_bitboard_rank_occupancy_number(bitboard_t occ, int square)
{
  // Keeps all eight squares, ends included, so this number runs from 0 to 255.
  return (occ >> (square & 56)) & 0xff;
}
inline unsigned get_bitboard_file_occupancy_number(bitboard_t occ, int square)
{
  // The file is first moved to the a-file; the multiplier then gathers ranks 2 to 7 into bits 58
  // to 63, while ranks 1 and 8 land outside them. Men on a2 and a7 give 1 + 32 = 33.
  return static_cast<unsigned>((((occ >> (square & 7)) & 0x0101010101010101ull) * 0x4081020408000ull) >> 58);
}
inline unsigned get_bitboard_diagonal_occupancy_number(bitboard_t occ, int square)
{
  // A diagonal has at most one square per file, so the product can add its ranks together in the
  // top byte without carries. The factor's extra shift by one and the final 58 leave files b to g
  // as bits 0 to 5: b2 and g7 give 33. A man on the square itself counts too.
  return static_cast<unsigned>(((occ & detail::a1h8_of_square.set[square]) * 0x202020202020202ull) >> 58);
}
inline unsigned get_bitboard_antidiag_occupancy_number(bitboard_t occ, int square)
{
  // Same folding by file, so bit 0 is again the b-file, here the upper end of the diagonal.
  return static_cast<unsigned>(((occ & detail::a8h1_of_square.set[square]) * 0x202020202020202ull) >> 58);
}

// Debug printing.
void print_uint8(FILE *file, uint8_t byte);
