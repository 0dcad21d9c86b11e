// Perft: counting the positions the move generator reaches, and the
// move-generator self-test over fixed positions.
#pragma once

#include <cstdint>

#include "game.h"

// A count asks the game's check_keyboard, when it has one, at the nodes
// above the last ply, and gives up (setting abort_search) when it answers
// true.
uint64_t perft(gamestate_t *game, int depth, int root);
uint64_t legal_perft(gamestate_t *game, int depth, int root);
// The self-test over the fixed positions; its games get check_keyboard as
// their input test. False when a count is wrong or the test was stopped.
bool test_movegen(bool legal, bool (*check_keyboard)(gamestate_t *game) = nullptr);
