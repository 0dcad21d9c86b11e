// Squares: a1 = 0, b1 = 1, ..., h8 = 63 (rank * 8 + file).
#pragma once

#include <cstdint>

// Values count up from 0 without gaps, row by row; the shifts below and the order of square_str
// depend on it.
enum square_name_t : int {
  A1, B1, C1, D1, E1, F1, G1, H1,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A8, B8, C8, D8, E8, F8, G8, H8
};

// Arguments are not checked: file 8 would land on the a-file of the next row.
inline constexpr int pack_row_file(int row, int file) { return row * 8 + file; }
inline constexpr int unpack_rank(int square) { return square >> 3; }
// The low three bits hold the file: for e4, 28 & 7 is 4, while 28 >> 3 gives row 3.
inline constexpr int unpack_file(int square) { return square & 7; }

inline constexpr const char *square_str[64] = {
  "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1",
  "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
  "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3",
  "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
  "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5",
  "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
  "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7",
  "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8",
};

inline constexpr const char *file_names[8] = {"a", "b", "c", "d", "e", "f", "g", "h"};
inline constexpr const char *row_names[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};

// Square from a file letter and a rank digit, or -1 when either is off the board.
inline constexpr int parse_square(char file, char rank)
{
  // Only lower-case files pass: 'E' sorts before 'a' and gives -1, which is no valid index into
  // square_str.
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return -1;
  return (file - 'a') + 8 * (rank - '1');
}
