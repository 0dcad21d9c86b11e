// The endgame tables inside the search.
#pragma once

#include "game.h"

// Right after the transposition table: a position reached by a capture or
// a pawn move whose men are all within the tables is looked up. True when
// its value settles the node within (alpha, beta): score holds it, and it
// is stored in the transposition table.
bool probe_tablebase_in_search(gamestate_t *game, int depth, int draft, int alpha, int beta, int *score);
