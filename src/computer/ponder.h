// Thinking on the opponent's time: after the engine has moved, it searches
// the position that the reply it expects would give, until the opponent's
// move arrives. The result is not used directly; the search leaves the
// transposition and history tables warm for the real search that follows.
#pragma once

#include "game.h"

// Searches the position after the game's ponder move until input waits or
// the search ends on its own (then the ponder move is forgotten, so that the
// same position is not pondered again). The position is left as it was, and
// the waiting line is left unread. The search asks input_check, the command
// interface's answer to the lines that come while it runs, as its
// check_keyboard; line_waiting tells, once it has ended, whether a line waits
// for the command loop. False when the ponder move is not a legal move of
// the current position: nothing is searched then.
bool computer_ponder(gamestate_t *game, bool (*input_check)(gamestate_t *game), bool (*line_waiting)());
