// Piece-square tables of the evaluation: one entry holds a signed 8-bit
// value per side and square; the combined table holds one plane per piece
// type, as the root driver hands it to the search threads.
//
// The constant base tables below are listed from a1 (first row, rank 1) to
// h8 (last row, rank 8).
#pragma once

#include <cstdint>

typedef int8_t combined_psq_t[7][2][64];

// Closeness to the centre: knights, bishops, the king table and several
// endings start from it.
inline constexpr int8_t centre_table[64] = {
  0, 2, 4,  6,  6,  4,  2, 0,
  2, 4, 6,  8,  8,  6,  4, 2,
  4, 6, 8,  10, 10, 8,  6, 4,
  6, 8, 10, 12, 12, 10, 8, 6,
  6, 8, 10, 12, 12, 10, 8, 6,
  4, 6, 8,  10, 10, 8,  6, 4,
  2, 4, 6,  8,  8,  6,  4, 2,
  0, 2, 4,  6,  6,  4,  2, 0,
};

// Bishop squares from White's side (Black reads entry 63 - square): the
// long diagonals near the own king and the fianchetto squares score well,
// the third rank in front of the own pawns poorly.
inline constexpr int8_t centre_table2[64] = {
  0, 2, 4,  6,  6,  4,  2, 0,
  2, 8, 6,  8,  8,  6,  8, 2,
  4, 6, 6,  6,  6,  6,  6, 4,
  6, 8, 10, 12, 12, 10, 8, 6,
  6, 8, 10, 12, 12, 10, 8, 6,
  4, 6, 8,  8,  8,  8,  6, 4,
  2, 6, 6,  8,  8,  6,  6, 2,
  0, 2, 4,  6,  6,  4,  2, 0,
};

// King, bishop and knight against king: drives the lone king towards a1
// or h8, the corners a dark-squared bishop covers.
inline constexpr int8_t knbk_table[64] = {
  35, 30, 25, 20, 15, 10, 5,  0,
  30, 25, 20, 15, 10, 5,  0,  5,
  25, 20, 15, 10, 5,  0,  5,  10,
  20, 15, 10, 5,  0,  5,  10, 15,
  15, 10, 5,  0,  5,  10, 15, 20,
  10, 5,  0,  5,  10, 15, 20, 25,
  5,  0,  5,  10, 15, 20, 25, 30,
  0,  5,  10, 15, 20, 25, 30, 35,
};
