// Placeholder root driver until the search lands: plays the first legal move.
#include "computer/computer.h"

#include "inline/game.h"
#include "movegen.h"

bool root_is_mate = false;
bool stop_analysing = false;

bool computer_play(gamestate_t *game, int)
{
  root_is_mate = false;
  movelist_t ml;
  generate_legal_moves(&ml, game->board, game->side_to_move);
  if (ml.num_moves == 0) {
    root_is_mate = game->board->in_check;
    stop_analysing = true;
    return false;
  }
  if (!game->analysing) playmove(game, ml.move[0]);
  return true;
}

bool computer_ponder(gamestate_t *) { return false; }
bool computer_analyse(gamestate_t *) { return true; }
