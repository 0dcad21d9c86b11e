// Piece-square tables of the evaluation: one entry holds a signed 8-bit
// value per side and square; the combined table holds one plane per piece
// type, as the root driver hands it to the search threads.
#pragma once

#include <cstdint>

typedef int8_t combined_psq_t[7][2][64];
