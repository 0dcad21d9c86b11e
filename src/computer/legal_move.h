// A check for moves that come from untrusted places (the transposition
// table, a principal variation that may hold moves of another line) before
// they are played on a game.
#pragma once

#include "game.h"
#include "inline/game.h"
#include "movegen.h"

// True when move, compared as a whole encoded move, is one of the moves the
// search would generate in the current position and does not leave the
// mover's king attacked.
inline bool is_legal_move(gamestate_t *game, move_t move)
{
  if (!move) return false;
  movelist_t movelist;
  generate_moves(&movelist, game->board, game->side_to_move);
  for (int n = 0; n < movelist.num_moves; n++) {
    if (movelist.move[n] != move) continue;
    const uint8_t mover = game->side_to_move;
    playmove(game, move);
    const bool legal = !player_in_check(game, mover);
    takeback_no_check(game);
    return legal;
  }
  return false;
}
