// The root driver: choosing the move for the side to move.
#pragma once

#include "game.h"

// Set when the side to move was checkmated at the root of the last search.
extern bool root_is_mate;
// Tells the analysis loop that further search of this position is pointless.
extern bool stop_analysing;

// Chooses (and unless analysing, plays) the move for the side to move.
// False when the game is over: repetition, fifty-move rule, or no legal move.
bool computer_play(gamestate_t *game, int max_depth);
