// The quiescence search at the leaves of the alpha-beta search.
#pragma once

#include "game.h"

// depth: ply index of the node; draft: 0 at the first quiescence ply, one
// ply (PLY) less at each ply below it. Fail-soft, from the side to move's
// view.
int quiescence(gamestate_t *game, int depth, int draft, int alpha, int beta);
