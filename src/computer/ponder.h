// Thinking on the opponent's time: after the engine has moved, it searches
// the position that the reply it expects would give, until the opponent's
// move arrives. The result is not used directly; the search leaves the
// transposition and history tables warm for the real search that follows.
#pragma once

#include "game.h"

// Searches the position after the game's ponder move until input waits or
// the search ends on its own (then the ponder move is forgotten, so that the
// same position is not pondered again). The position is left as it was, and
// the waiting line is left unread. False when the ponder move is not a legal
// move of the current position: nothing is searched then.
bool computer_ponder(gamestate_t *game);
