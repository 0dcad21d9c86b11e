// A node limit held by all search threads together: each adds the nodes it
// searched to one total for the search, and every thread stops at the
// game's limit however the work was shared.
#pragma once

#include "game.h"

// At the start of a search (the root game's counts are cleared with it).
void start_node_count(gamestate_t *game);
// Adds what the thread searched since its last call to the total; true
// once the total has reached the game's max_nodes.
bool node_limit_reached(gamestate_t *game);
