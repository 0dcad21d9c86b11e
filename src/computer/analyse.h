// Analysis: searching the current position without a time limit,
// reporting every iteration, and starting again whenever the position
// changes, until the interface ends the analysis.
#pragma once

#include "game.h"

// Called with the game's check_keyboard set to the handler of the lines
// that arrive during analysis; that handler is given each line once the
// search has stopped for it. Returns when the analysis ends ("exit", "new")
// or when the position needs no further search (a mate found, no legal
// move, a repetition). Always true.
bool computer_analyse(gamestate_t *game);
