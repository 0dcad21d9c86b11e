// The move-generator self-test ("test movegen", "test legal movegen").
#pragma once

#include "game.h"

// Counts the fixed positions with perft (legal_perft when legal) and
// compares the totals with the known ones; its games get check_keyboard as
// their input test. False when a count is wrong or the test was stopped.
bool test_movegen(bool legal, bool (*check_keyboard)(gamestate_t *game) = nullptr);
