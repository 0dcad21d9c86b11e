// Attack tables and attack queries.
#include <gtest/gtest.h>

#include <random>

#include "movegen.h"
#include "support.h"

namespace {

// These tests compare the engine's precomputed attack tables and attack queries with independently
// built square sets. Expected sets are either written out by hand through this helper or, for
// sliders, walked step by step by walk_attacks. Each test runs in the Attacks fixture, whose SetUp
// initialises the engine first, since the checks read global tables.
bitboard_t squares(std::initializer_list<int> list)
{
  bitboard_t bb = 0;
  for (int sq : list) bb |= square_bitboards[sq];
  return bb;
}

// Slider attacks walked out square by square: the reference the tables must
// agree with on every occupancy.
bitboard_t walk_attacks(int square, bitboard_t occ, const int (*directions)[2], int count)
{
  bitboard_t attacks = 0;
  for (int d = 0; d < count; d++) {
    // The walk starts one step away from the slider, so its own square is not in the result,
    // whether or not occ contains it.
    int r = unpack_rank(square) + directions[d][0], f = unpack_file(square) + directions[d][1];
    for (; r >= 0 && r < 8 && f >= 0 && f < 8; r += directions[d][0], f += directions[d][1]) {
      attacks |= square_bitboards[pack_row_file(r, f)];
      // The blocker is added before this test ends the ray, so the first occupied square counts as
      // attacked, whichever side holds it.
      if (occ & square_bitboards[pack_row_file(r, f)]) break;
    }
  }
  return attacks;
}

class Attacks : public ::testing::Test {
 protected:
  // Runs before each test, so one test run alone or in another order still finds the tables
  // filled.
  void SetUp() override { init_engine_once(); }
};

TEST_F(Attacks, SlidingTablesMatchRayWalksOnRandomOccupancies)
{
  static const int orthogonal[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  static const int diagonal[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  // The fixed seed repeats the same occupancies on each run, so a failure can be reproduced.
  std::mt19937_64 rng(7);
  for (int trial = 0; trial < 3000; trial++) {
    bitboard_t occ = rng() & rng();  // about a quarter of the squares
    for (int sq = 0; sq < 64; sq++) {
      ASSERT_EQ(get_orth_attack_bitboard(sq, occ), walk_attacks(sq, occ, orthogonal, 4)) << sq;
      ASSERT_EQ(get_diag_attack_bitboard(sq, occ), walk_attacks(sq, occ, diagonal, 4)) << sq;
    }
  }
}

TEST_F(Attacks, RankAttacksAndXrays)
{
  EXPECT_EQ(get_rank_attacks(E4, 0), board_rank4 & ~square_bitboards[E4]);
  EXPECT_EQ(get_rank_attacks(E4, squares({C4, G4})), squares({C4, D4, F4, G4}));
  // The x-ray set begins at the first blocker on each side: d4 and f4 are left out, c4 and g4 are
  // in, with the squares behind them.
  EXPECT_EQ(get_rank_xattacks(E4, squares({C4, G4})), squares({C4, B4, A4, G4, H4}));
  bitboard_t xray = get_rank_xattacks(E4, squares({D4, C4}));
  // A second blocker ends the x-ray: beyond d4 it reaches c4 and stops, leaving out a4 and b4.
  EXPECT_EQ(xray & squares({A4, B4, C4, D4}), squares({C4, D4}));
}

TEST_F(Attacks, FixedTables)
{
  EXPECT_EQ(attack_file[A1][0], board_afile & ~square_bitboards[A1]);
  EXPECT_EQ(orth[A1], (board_afile | board_rank1) & ~square_bitboards[A1]);
  EXPECT_EQ(super_attack[A1], rays[A1] | squares({B3, C2}));
  // A connecting ray includes both end squares; squares not on a common line, or a square paired
  // with itself, give an empty set.
  EXPECT_EQ(popcount64(connecting_ray[A1][H8]), 8);
  EXPECT_EQ(connecting_ray[A1][B3], 0u);
  EXPECT_EQ(connecting_ray[E1][E1], 0u);
  EXPECT_EQ(connecting_ray[E1][E8], connecting_ray[E8][E1]);
  EXPECT_EQ(ep_neighbours[0], squares({B4}));
  EXPECT_EQ(ep_neighbours[12], squares({D5, F5}));
  EXPECT_EQ(king_attack2[A1], squares({A1, B1, C1, A2, B2, C2, A3, B3, C3}));
  EXPECT_TRUE(knight_attack2[A1] & square_bitboards[A1]);
  // A knight changes square colour with each jump, so no square two jumps away is also one jump
  // away.
  EXPECT_FALSE(knight_attack2[A1] & knight_attack[A1]);
  EXPECT_EQ(black_pawn_square[A2], squares({A1, B1, A2, B2}));
  EXPECT_EQ(white_pawn_square[A7], squares({A8, B8, A7, B7}));
  // A pawn on e2 may advance two squares, so it needs no more moves to promote than one on e3.
  EXPECT_EQ(white_pawn_square[E2], white_pawn_square[E3]);
  EXPECT_EQ(north_pawn_attack[E8] | south_pawn_attack[E1], 0u);
  EXPECT_EQ(north_pawn_attack_span[E4], fill_north(squares({D5, F5})));
}

TEST_F(Attacks, DiagonalNumbering)
{
  EXPECT_EQ(board_a1h8_diagonal[0], 0x80u);
  EXPECT_EQ(board_a1h8_diagonal[7], 0x8040201008040201u);
  EXPECT_EQ(board_a8h1_diagonal[7], 0x102040810204080u);
  EXPECT_EQ(board_a8h1_diagonal[15], 0u);
  EXPECT_EQ(diagonal_a8h1_ord[H1], 0);
  EXPECT_EQ(diagonal_a8h1_ord[A8], 7);
  EXPECT_EQ(diagonal_a1h8_ord[H8], 7);
  // The diagonals before b8's hold 1 + 2 + ... + 8 = 36 squares.
  EXPECT_EQ(diagonal_a8h1_offset[B8], 36);
  for (int sq = 0; sq < 64; sq++) {
    EXPECT_EQ(diagonal_a8h1_inverse_map[diagonal_a8h1_square[sq]], sq);
    EXPECT_EQ(diagonal_a1h8_inverse_map[diagonal_a1h8_square[sq]], sq);
  }
}

TEST_F(Attacks, Queries)
{
  auto game = game_from_fen("4r3/8/8/8/8/8/4N3/4K3 w - - 0 1");
  const board_t *b = game->board;
  // The result includes the king's own square as well as the knight pinned by the e8 rook; without
  // the knight only e1 remains.
  EXPECT_EQ(get_pinned_pieces(b, board_all, 0, E1), squares({E1, E2}));
  auto bare = game_from_fen("4r3/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(get_pinned_pieces(bare->board, board_all, 0, E1), squares({E1}));

  // Pawns attack diagonally forwards only; a square on the last rank too.
  auto pawns = game_from_fen("4k3/1P6/8/8/3p4/8/8/4K3 w - - 0 1");
  EXPECT_TRUE(square_is_attacked(pawns->board, board_all, A8, WHITE));
  EXPECT_FALSE(square_is_attacked(pawns->board, board_all, B8, WHITE));
  EXPECT_TRUE(square_is_attacked(pawns->board, board_all, E3, BLACK));
  EXPECT_FALSE(square_is_attacked(pawns->board, board_all, D3, BLACK));
  EXPECT_EQ(get_attackers(pawns->board, BLACK, C3), squares({D4}));

  // Removing a man from the mask opens the line behind it.
  auto battery = game_from_fen("4k3/8/8/8/8/8/4Q3/4R1K1 w - - 0 1");
  // The board itself is unchanged: leaving e2 out of the mask removes the queen both as attacker
  // and as blocker, so the e1 rook now reaches e5.
  bitboard_t mask = board_all & ~square_bitboards[E2];
  EXPECT_EQ(get_all_attackers(battery->board, board_all, E5), squares({E2}));
  EXPECT_EQ(get_all_attackers(battery->board, mask, E5), squares({E1}));
}

}  // namespace
