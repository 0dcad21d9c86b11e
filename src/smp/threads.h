// The search threads: one record per thread, the states a helper passes
// through, and the locks that guard them. Thread 0 is the main thread.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "game.h"
#include "smp/smp.h"

struct split_t;

// A helper sleeps between searches; during a search it waits for work, is
// scheduled while a split point is being set up for it, then works there.
inline constexpr uint8_t THREAD_WORKING = 1;
inline constexpr uint8_t THREAD_SLEEPING = 2;
inline constexpr uint8_t THREAD_WAITING = 4;
inline constexpr uint8_t THREAD_SCHEDULED = 8;

struct alignas(64) thread_t {
  // The thread's own game; the main thread's is used only while it works
  // at a split point, its real game being the one of the command loop.
  gamestate_t *game;
  // The split point the thread works for; for a master, its newest own one.
  split_t *splitpoint;
  int thread_id;
  std::atomic<int> active_splits;  // split points the thread owns as master
  std::atomic<uint8_t> state;
  std::atomic<bool> must_die;
  std::atomic<bool> held;  // the search is paused: the thread waits
  pthread_t pt;
  // Thread 0 only: the game of the command loop, whose input lines and
  // clock the main thread answers for while it works at split points.
  gamestate_t *input_game;
  // What the thread did, for the benchmarks (get_smp_statistics); only the
  // thread itself adds to them.
  std::atomic<uint64_t> splits;             // split points it opened
  std::atomic<uint64_t> cut_splits;         // of them, ended in a cut-off
  std::atomic<uint64_t> helpers_taken;      // threads taken there when opening them
  std::atomic<uint64_t> late_joins;         // split points of others it joined later
  std::atomic<uint64_t> lock_waits;         // times it found split_mutex taken
  std::atomic<uint64_t> awake_microseconds; // helpers: from waking to sleep
  std::atomic<uint64_t> idle_microseconds;  // waiting for work or for helpers
  // Keeps the hot fields of neighbouring records on different cache lines.
  char barrier[128];
};

// Adds to a count that only its own thread writes.
inline void add_to_count(std::atomic<uint64_t> &count, uint64_t n)
{
  count.store(count.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
}

extern thread_t thread[MAX_THREADS];
// Search threads running, the main thread included; 0 or 1: no helpers.
extern int threads_created;
// Masters open their split points one at a time under it. A thread's state
// changes from waiting by an atomic exchange, so that a master reserving it
// and the thread taking itself to join a split point never both succeed.
extern pthread_spinlock_t split_mutex;
// Helpers sleep on the condition between searches.
extern pthread_mutex_t sleep_mutex;
extern pthread_cond_t sleep_condition;

// Takes split_mutex for thread id, counting the times it had to wait.
void lock_split_mutex(int id);
inline void unlock_split_mutex() { pthread_spin_unlock(&split_mutex); }

// The clock of a helper's game. Only the main thread asks the real clock
// and the input, for the game of the command loop, wherever it is; the
// helpers follow it through abort_search. This one never stops a search:
// it only keeps the helper waiting while the search is paused.
bool follow_main_thread_clock(const gamestate_t *game);
// Waits while the search is paused, sleeping: a pause may last long.
void wait_while_held(const thread_t &self);
