// The search benchmark: the sixteen benchmark positions searched to one
// depth, each in a fresh game, with their node total and the time taken.
#pragma once

#include <cstdint>

#include "game.h"

struct benchmark_result_t {
  uint64_t nodes;         // nodes of the positions searched to the end
  uint64_t microseconds;  // the whole run, at least 1
  bool aborted;           // stopped early by the input check
};

// Prints a dot as each position starts. Every game starts with an empty
// table, no book and no randomness, so with one search thread the node
// total is the same on every run. check_keyboard (null for none) may stop
// the run; the position it stopped is not counted.
benchmark_result_t run_benchmark(int depth, bool (*check_keyboard)(gamestate_t *));
