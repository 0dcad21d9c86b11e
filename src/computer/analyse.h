// Analysis: searching the current position without a time limit, reporting
// every iteration, until a line of input arrives or there is nothing more to
// find. The command loop then carries the line out like any other and, while
// the game is still being analysed, starts the analysis again, of the
// position the line has made.
#pragma once

#include "game.h"

// One search of the position for the analysis. Returns when input waits
// (the line is left unread) or when the position needs no further search
// (a mate found, no legal move, a repetition). The search asks input_check,
// the command interface's answer to the lines that come while it runs, as
// its check_keyboard. Always true.
bool computer_analyse(gamestate_t *game, bool (*input_check)(gamestate_t *game));
