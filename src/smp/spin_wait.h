// Busy-waiting. A thread that waits for work, or for its helpers to finish,
// keeps its core so that it answers within a fraction of a microsecond.
// After a few thousand rounds it also offers the core to others: on a
// machine with fewer cores than search threads, the thread it waits for may
// need that core to make progress.
#pragma once

#include <sched.h>

inline constexpr unsigned SPINS_BEFORE_YIELDING = 4096;

inline void spin_wait(unsigned *rounds)
{
  if (*rounds < SPINS_BEFORE_YIELDING) {
    ++*rounds;
    __builtin_ia32_pause();
  } else {
    sched_yield();
  }
}
