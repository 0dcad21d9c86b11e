#include "bitboard.h"

int diagonal_a8h1_diagonal[64], diagonal_a8h1_ord[64], diagonal_a8h1_offset[64], diagonal_a8h1_square[64],
    diagonal_a8h1_inverse_map[64];
int diagonal_a1h8_diagonal[64], diagonal_a1h8_ord[64], diagonal_a1h8_offset[64], diagonal_a1h8_square[64],
    diagonal_a1h8_inverse_map[64];

namespace {

// Fills the maps of one diagonal family from the diagonal number d of each
// square: position along the diagonal from its lowest-rank end, the number
// of squares on the diagonals before it, and the enumeration index.
void fill_family(int (&number)[64], int (&ord)[64], int (&offset)[64], int (&index)[64], int (&inverse)[64],
                 bool a1h8)
{
  for (int sq = 0; sq < 64; sq++) {
    int r = unpack_rank(sq), f = unpack_file(sq);
    int d = a1h8 ? r + 7 - f : r + f;
    int h = d >= 8 ? 1 : 0, s = d & 7;
    number[sq] = d;
    ord[sq] = r - h * (s + 1);
    offset[sq] = d * (d + 1) / 2 - h * s * (s + 1);
    index[sq] = offset[sq] + ord[sq];
    inverse[index[sq]] = sq;
  }
}

}  // namespace

void construct_inverse_diagonal_maps()
{
  fill_family(diagonal_a8h1_diagonal, diagonal_a8h1_ord, diagonal_a8h1_offset, diagonal_a8h1_square,
              diagonal_a8h1_inverse_map, false);
  fill_family(diagonal_a1h8_diagonal, diagonal_a1h8_ord, diagonal_a1h8_offset, diagonal_a1h8_square,
              diagonal_a1h8_inverse_map, true);
}

void print_uint8(FILE *file, uint8_t byte)
{
  for (int i = 0; i < 8; i++) fputc((byte & (1 << i)) ? '1' : '.', file);
}
