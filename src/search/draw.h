// Draws the search recognises without searching: a repetition inside the
// search tree and material with which nobody can mate.
#pragma once

#include "game.h"
#include "movegen.h"

// The current position occurred earlier within the reversible tail of the
// game, and that earlier occurrence lies inside the search (at or after the
// root). Repeating a position from before the root is not a draw yet: the
// game itself would have to repeat it twice more.
inline bool position_repeated(const gamestate_t *game)
{
  const uint64_t hash = game->board->hash;
  for (long n = static_cast<long>(game->moves_played) - 2; n >= 0; n -= 2) {
    if (is_irreversible_move(game->move_list[n + 1]) || is_irreversible_move(game->move_list[n])) break;
    if (game->board_list[n].hash == hash && n >= game->root_moves_played) return true;
  }
  return false;
}

// No pawns, rooks or queens, and at most one minor piece on the board.
inline bool material_draw(const board_t *board)
{
  if (board->bbp[PAWN] | board->bbp[ROOK] | board->bbp[QUEEN]) return false;
  return onebit64(board->bbp[KNIGHT] | board->bbp[BISHOP]);
}
