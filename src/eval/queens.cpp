// Queens: mobility over the squares the enemy pawns do not guard.
#include "eval/pawn_structure.h"
#include "eval/piece_terms.h"
#include "game.h"
#include "movegen.h"

// Scores queen mobility as White minus Black and adds the queens' attacks to the shared record,
// which must already hold both sides' pawn attacks, since unsafe is built from them.
int evaluate_queens(gamestate_t *game, const pawn_structure_t *, const int[2], attack_t *attack)
{
  const board_t *board = game->board;
  if (!board->bbp[QUEEN]) return 0;
  const evaluation_weights_t &w = tables_at_phase(board).w;

  int ev = 0;
  for (int side = 0; side < 2; side++) {
    const bitboard_t unsafe = attack->attacks[side ^ 1][PAWN] | board->bbc[side];
    int sum = 0;
    for (bitboard_t b = board->bbp[QUEEN] & board->bbc[side]; b; b &= b - 1) {
      int q = forward_bitscan64(b);
      bitboard_t a, x;
      get_queen_attacks(board, q, &a, &x);
      attack->attacks[side][QUEEN] |= a;
      attack->xattacks[side][QUEEN] |= x;
      // Quarter points of several queens add up before the division: 7 and 8 make 15, which gives
      // 3, not 1 + 2 by chance of rounding each.
      sum += w.QUEEN_MOBILITY * popcount64(a & ~unsafe);
    }
    // Mobility is counted in quarter points.
    sum /= 4;
    ev += side ? -sum : sum;
  }
  return ev;
}
