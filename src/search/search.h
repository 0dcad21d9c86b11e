// The alpha-beta and quiescence searches below the root.
#pragma once

#include "game.h"

// depth: ply index of the node (0 one root move deep); draft: remaining
// depth in eighths of a ply. Fail-soft; 0 once the search is being stopped.
int alphabeta(gamestate_t *game, int depth, int draft, int alpha, int beta);
int quiescence(gamestate_t *game, int depth, int draft, int alpha, int beta);
