// The attack tables, built once at start-up.
#include <cstring>

#include "movegen.h"

bitboard_t attack_row[64][64], attack_file[64][64];
bitboard_t attack_diagonal_a1h8[64][64], attack_diagonal_a8h1[64][64];
bitboard_t xattack_row[64][64], xattack_file[64][64];
bitboard_t xattack_diagonal_a1h8[64][64], xattack_diagonal_a8h1[64][64];
bitboard_t king_attack[64], knight_attack[64];
bitboard_t king_attack2[64], knight_attack2[64];
bitboard_t orth[64], diag[64], rays[64], super_attack[64];
bitboard_t connecting_ray[64][64];
bitboard_t ep_neighbours[16];
bitboard_t white_pawn_square[64], black_pawn_square[64];
bitboard_t north_pawn_attack[64], south_pawn_attack[64];
bitboard_t north_pawn_attack_span[64], south_pawn_attack_span[64];

namespace {

bool on_board(int rank, int file) { return rank >= 0 && rank < 8 && file >= 0 && file < 8; }

enum line_family_t { ROW, FILE_LINE, DIAGONAL_A1H8, DIAGONAL_A8H1 };

// Is the square (rank, file) marked occupied by occupancy number n of the
// given line? Only the six inner squares of a line are represented.
bool inner_occupied(line_family_t family, unsigned n, int rank, int file)
{
  int index = family == FILE_LINE ? rank : file;
  if (index < 1 || index > 6) return false;
  return n & (1u << (index - 1));
}

// Attacks and x-rays of a slider along one direction. The attack set runs up
// to and including the first occupied square. The x-ray set holds the first
// occupied square and everything behind it up to and including the second
// occupied square or the end of the line. When the direction holds no
// occupied inner square, the end square (which the occupancy number cannot
// see) is the first possible blocker; ranks and files name the square
// itself when there is no square at all in that direction. X-ray sets are
// always intersected with pieces, so these end entries only ever find a
// piece that really stands there.
void walk(line_family_t family, unsigned n, int square, int dr, int df, bitboard_t *attack, bitboard_t *xray)
{
  int r = unpack_rank(square) + dr, f = unpack_file(square) + df;
  if (!on_board(r, f)) {
    if (family == ROW || family == FILE_LINE) *xray |= square_bitboards[square];
    return;
  }
  bool blocked = false;
  int last = -1;
  for (; on_board(r, f); r += dr, f += df) {
    int sq = pack_row_file(r, f);
    last = sq;
    if (!blocked) {
      *attack |= square_bitboards[sq];
      if (inner_occupied(family, n, r, f)) {
        blocked = true;
        *xray |= square_bitboards[sq];
      }
    } else {
      *xray |= square_bitboards[sq];
      if (inner_occupied(family, n, r, f)) return;
    }
  }
  if (!blocked) *xray |= square_bitboards[last];
}

void build_sliding_tables()
{
  struct {
    line_family_t family;
    int dr, df;
    bitboard_t (*attack)[64];
    bitboard_t (*xattack)[64];
  } lines[4] = {
    {ROW, 0, 1, attack_row, xattack_row},
    {FILE_LINE, 1, 0, attack_file, xattack_file},
    {DIAGONAL_A1H8, 1, 1, attack_diagonal_a1h8, xattack_diagonal_a1h8},
    {DIAGONAL_A8H1, 1, -1, attack_diagonal_a8h1, xattack_diagonal_a8h1},
  };
  for (auto &line : lines) {
    for (int sq = 0; sq < 64; sq++) {
      for (unsigned n = 0; n < 64; n++) {
        bitboard_t attack = 0, xray = 0;
        walk(line.family, n, sq, line.dr, line.df, &attack, &xray);
        walk(line.family, n, sq, -line.dr, -line.df, &attack, &xray);
        line.attack[sq][n] = attack & ~square_bitboards[sq];
        line.xattack[sq][n] = xray;
      }
    }
  }
}

bitboard_t leaper_attacks(int square, const int (*steps)[2])
{
  bitboard_t bb = 0;
  for (int i = 0; i < 8; i++) {
    int r = unpack_rank(square) + steps[i][0], f = unpack_file(square) + steps[i][1];
    if (on_board(r, f)) bb |= square_bitboards[pack_row_file(r, f)];
  }
  return bb;
}

void compute_pawn_bitboard_masks()
{
  for (int sq = 0; sq < 64; sq++) {
    int r = unpack_rank(sq), f = unpack_file(sq);
    north_pawn_attack[sq] = south_pawn_attack[sq] = 0;
    white_pawn_square[sq] = black_pawn_square[sq] = 0;
    if (r == 0 || r == 7) continue;
    for (int df = -1; df <= 1; df += 2) {
      if (!on_board(r, f + df)) continue;
      north_pawn_attack[sq] |= square_bitboards[pack_row_file(r + 1, f + df)];
      south_pawn_attack[sq] |= square_bitboards[pack_row_file(r - 1, f + df)];
    }
    // The square of the pawn: where a king must stand to catch it. A pawn on
    // its first move counts as if it stood one rank further.
    int dw = r == 1 ? 5 : 7 - r;
    int db = r == 6 ? 5 : r;
    int promote_white = pack_row_file(7, f), promote_black = pack_row_file(0, f);
    for (int t = 0; t < 64; t++) {
      if (unpack_rank(t) >= 7 - dw && square_distance(t, promote_white) <= dw)
        white_pawn_square[sq] |= square_bitboards[t];
      if (unpack_rank(t) <= db && square_distance(t, promote_black) <= db)
        black_pawn_square[sq] |= square_bitboards[t];
    }
  }
  for (int sq = 0; sq < 64; sq++) {
    north_pawn_attack_span[sq] = fill_north(north_pawn_attack[sq]);
    south_pawn_attack_span[sq] = fill_south(south_pawn_attack[sq]);
  }
}

}  // namespace

void generate_movement_tables()
{
  static const int king_steps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  static const int knight_steps[8][2] = {{2, 1}, {1, 2}, {-1, 2}, {-2, 1}, {-2, -1}, {-1, -2}, {1, -2}, {2, -1}};

  compute_pawn_bitboard_masks();
  for (int sq = 0; sq < 64; sq++) {
    king_attack[sq] = leaper_attacks(sq, king_steps);
    knight_attack[sq] = leaper_attacks(sq, knight_steps);
  }
  build_sliding_tables();

  for (int i = 0; i < 8; i++) {
    ep_neighbours[i] = ep_neighbours[8 + i] = 0;
    for (int f = i - 1; f <= i + 1; f += 2) {
      if (f < 0 || f > 7) continue;
      ep_neighbours[i] |= square_bitboards[pack_row_file(3, f)];
      ep_neighbours[8 + i] |= square_bitboards[pack_row_file(4, f)];
    }
  }

  std::memset(connecting_ray, 0, sizeof connecting_ray);
  for (int a = 0; a < 64; a++) {
    for (int dr = -1; dr <= 1; dr++) {
      for (int df = -1; df <= 1; df++) {
        if (!dr && !df) continue;
        bitboard_t ray = square_bitboards[a];
        int r = unpack_rank(a) + dr, f = unpack_file(a) + df;
        for (; on_board(r, f); r += dr, f += df) {
          int b = pack_row_file(r, f);
          ray |= square_bitboards[b];
          connecting_ray[a][b] = ray;
        }
      }
    }
  }

  for (int sq = 0; sq < 64; sq++) {
    orth[sq] = attack_row[sq][0] | attack_file[sq][0];
    diag[sq] = attack_diagonal_a1h8[sq][0] | attack_diagonal_a8h1[sq][0];
    rays[sq] = orth[sq] | diag[sq];
    super_attack[sq] = rays[sq] | knight_attack[sq];
  }
  for (int sq = 0; sq < 64; sq++) {
    king_attack2[sq] = king_attack[sq];
    knight_attack2[sq] = 0;
    for (bitboard_t bb = king_attack[sq]; bb; bb &= bb - 1) king_attack2[sq] |= king_attack[forward_bitscan64(bb)];
    for (bitboard_t bb = knight_attack[sq]; bb; bb &= bb - 1) knight_attack2[sq] |= knight_attack[forward_bitscan64(bb)];
  }
}
