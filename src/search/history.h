// History heuristic and history-reduction tables of a game record.
#pragma once

#include "game.h"

// History scores and their maxima 0, every history-reduction entry 100.
void clear_history(gamestate_t *game);
