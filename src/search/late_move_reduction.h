// How much shallower a late move of a move loop is searched. Shared by the
// node's own move loop and the move loop that threads run at a split point.
#pragma once

#include <algorithm>

#include "game.h"
#include "move.h"

// What a quiet move loses beyond the base reduction, in whole plies, by
// the remaining depth and the number of the move in the loop (both counted
// from 1; larger values count as 63): it grows with the logarithm of each,
// so that the late moves of deep searches lose most.
int late_move_reduction_plies(int depth_plies, int move_number);

// Asked with the move already made on the board. Mate killers, captures
// the ordering thinks well of, moves against a mate threat, replies to a
// null move, the first two moves of the node and moves near the leaves
// keep their full depth.
// Quiet moves out of a quiet position lose a ply and what the table
// adds, a ply less in the principal variation, a ply more when the side's
// position did not improve over its last move, and a ply less or more per
// HISTORY_REDUCTION_STEP of their history; checking moves, captures that
// lose material, promotions and quiet moves of a side that has just left
// check lose one ply.
// The lowest ordering score of a mate killer.
inline constexpr int MATE_KILLER_ORDER = 15000;

inline int reduce_late_moves(const gamestate_t *game, move_t move, int order, bool mate_threat, move_t prev_move,
                             int draft, bool pv_node, int move_number, bool improving, int history)
{
  constexpr int HISTORY_REDUCTION_STEP = 8192;
  // Killers, counter and combination moves: a ply less than other quiet
  // moves; mate killers and captures that win or hold material: none.
  const bool special = order > 999;
  const bool tactical = is_capture_move(move) || is_promotion_move(move);
  if ((special && (tactical || order >= MATE_KILLER_ORDER)) || mate_threat || !prev_move || draft <= 2 * PLY ||
      move_number < 3)
    return 0;
  int r = 1 + late_move_reduction_plies(draft / PLY, move_number);
  if (pv_node) r--;
  if (special) r--;
  if (!improving) r++;
  r -= history / HISTORY_REDUCTION_STEP;
  // The position before the opponent's last move: a side that just got out
  // of check may have had to play an odd move.
  const bool quiet_before = !(game->board - 2)->in_check;
  const bool gives_check = game->board->in_check;
  if (is_promotion_move(move) || is_capture_move(move) || gives_check || !quiet_before) r = std::min(r, 1);
  // At most down to the quiescence search.
  r = std::clamp(r, 0, draft / PLY - 1);
  return -r * PLY;
}
