// Draws the search recognises without searching: a repetition inside the
// search tree and material with which nobody can mate.
#pragma once

#include "game.h"
#include "movegen.h"

// Table entries written after this many reversible half-moves may hide a
// fifty-move draw that the probing line would reach.
inline constexpr int FIFTY_MOVE_TABLE_LIMIT = 80;

// The current position occurred earlier within the reversible tail of the
// history, inside the search or in the game before the root. Either way the
// side that repeated it can repeat it again, and the side that wants the
// draw heads for it: nothing better comes of it for the other side.
inline bool position_repeated(const gamestate_t *game)
{
  const uint64_t hash = game->board->hash;
  for (long n = static_cast<long>(game->moves_played) - 2; n >= 0; n -= 2) {
    if (is_irreversible_move(game->move_list[n + 1]) || is_irreversible_move(game->move_list[n])) break;
    if (game->board_list[n].hash == hash) return true;
  }
  return false;
}

// No pawns, rooks or queens, and at most one minor piece on the board.
inline bool material_draw(const board_t *board)
{
  if (board->bbp[PAWN] | board->bbp[ROOK] | board->bbp[QUEEN]) return false;
  return onebit64(board->bbp[KNIGHT] | board->bbp[BISHOP]);
}
