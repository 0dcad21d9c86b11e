// How the search learns that its time is up: the clock is asked once per
// 4096 evaluated positions. A reading costs about as much as a node or two,
// and at fast time controls on a busy machine the 30 to 100 ms between
// readings at one per 32768 positions were enough to lose on time.
#pragma once

#include <cstdint>

#include "game.h"

inline constexpr uint64_t CLOCK_POLL_MASK = 4095;

inline void poll_clock(gamestate_t *game)
{
  if (game->check_clock && (game->positions_evaluated & CLOCK_POLL_MASK) == 0 && game->check_clock(game))
    abort_search = true;
}

// Counts a position the search evaluates and asks the clock on every
// 4096th, wherever it is reached: most are reached in the quiescence
// search, which no full-width node would see pass.
inline void count_evaluated_position(gamestate_t *game)
{
  game->positions_evaluated++;
  poll_clock(game);
}
