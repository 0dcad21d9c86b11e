// How much shallower a late move of a move loop is searched. Shared by the
// node's own move loop and the move loop that threads run at a split point.
#pragma once

#include "game.h"
#include "move.h"

// The ordering score, a mate threat and the remaining draft decide: moves
// the ordering thinks well of, moves against a mate threat, replies to a
// null move and moves near the leaves keep their full depth; a quiet move
// out of a quiet position loses two plies, anything else one.
inline int reduce_late_moves(const gamestate_t *game, move_t move, int order, bool mate_threat, move_t prev_move,
                             int draft, bool pv_node)
{
  if (order > 999 || mate_threat || !prev_move || draft <= 2 * PLY) return 0;
  // The position before the opponent's last move: a side that just got out
  // of check may have had to play an odd move.
  bool quiet_before = !(game->board - 1)->in_check;
  if (!pv_node && !is_promotion_move(move) && !is_capture_move(move) && !game->board->in_check && quiet_before)
    return -2 * PLY;
  return -PLY;
}
