// Perft: counting the positions the move generator reaches.
#pragma once

#include <cstdint>

#include "game.h"

// A count asks the game's check_keyboard, when it has one, at the nodes
// above the last ply, and gives up (setting abort_search) when it answers
// true.
uint64_t perft(gamestate_t *game, int depth, int root);
uint64_t legal_perft(gamestate_t *game, int depth, int root);