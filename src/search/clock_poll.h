// How the search learns that its time is up: the clock is asked once per
// 32768 evaluated positions, a reading being far dearer than a node.
#pragma once

#include <cstdint>

#include "game.h"

inline constexpr uint64_t CLOCK_POLL_MASK = 32767;

inline void poll_clock(gamestate_t *game)
{
  if (game->check_clock && (game->positions_evaluated & CLOCK_POLL_MASK) == 0 && game->check_clock(game))
    abort_search = true;
}

// Counts a position the search evaluates and asks the clock on every
// 32768th, wherever it is reached: most are reached in the quiescence
// search, which no full-width node would see pass.
inline void count_evaluated_position(gamestate_t *game)
{
  game->positions_evaluated++;
  poll_clock(game);
}
