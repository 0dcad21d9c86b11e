// The parallel search: helper threads and young-brothers-wait split points.
#pragma once

#include "game.h"
#include "search/move_loop.h"

inline constexpr int MAX_THREADS = 16;
// A node offers its moves to other threads only with at least this much
// draft left (in eighths of a ply): a smaller subtree is not worth the
// copying and the waiting at the end. Two plies keep idle helpers supplied
// with work: with more than four, a quarter of their time at four threads
// went in waiting for a split point.
inline constexpr int MIN_SPLIT_DRAFT = 2 * PLY;

// Starts min(num_threads, 16) search threads, the main thread included;
// with 0 or 1 the search stays on the main thread alone.
void init_threads(int num_threads);
// Ends every helper thread and releases what init_threads created. Only
// between searches: a helper that ends while a master may still take it
// for a split point would be counted there as a worker for good.
void kill_threads();
// Around each search: helpers wake to wait for work, then sleep again.
void wake_all_threads();
void sleep_all_threads();
// Before each search: every thread's game takes the root's piece-square
// table and the game history up to the root, and orders its moves by the
// root game's history, counter and combination tables until the search
// ends.
void share_static_psq(const combined_psq_t &psq);
void copy_game_history(gamestate_t *from);
// Offers the rest of a node's move list to idle threads, which search its
// moves as the node's loop would; returns once every move handed out has
// been searched or the split point was stopped.
void split(gamestate_t *game, movelist_t *movelist, const move_loop_t &loop, int *alpha, int *beta, int *score,
           move_t *best_move);
// The root's moves after the first, searched side by side: the driver's
// own step for one of them (by its place in the driver's order), run by
// whichever thread takes it, on that thread's game.
struct root_split_t {
  void (*search_move)(gamestate_t *thread_game, int index, void *context);
  void *context;
};

// At the root, the moves from place first up to end of the driver's order
// are offered to idle threads, the main thread taking some too; returns
// once every move handed out has been searched or the search stopped. With
// no helper free the main thread searches them all.
void split_root(gamestate_t *game, int first, int end, int draft, const root_split_t &work);
// True when the split point thread id works for, or one above it, was
// abandoned: the thread's search must unwind.
bool thread_should_stop(int id);
// "pause" while the engine thinks: the main thread holds the clock until
// "resume", and the other search threads wait where they are until then.
void hold_search_threads();
void release_search_threads();
int get_number_of_threads();
int get_number_of_cores();

// What the search threads did since the counts were last cleared, for the
// benchmarks: split points opened and, of them, those that ended in a
// cut-off (the moves their threads searched after the refutation was found
// are lost), helpers taken there as they opened and threads that joined
// them later, waits for the lock under which masters open split points,
// the helpers' time awake (from the start of each search to its end) and,
// of that, the time they waited for work; the main thread's time waiting
// for its helpers to finish.
struct smp_statistics_t {
  uint64_t splits, cut_splits, helpers_taken, late_joins, lock_waits;
  uint64_t helpers_awake_microseconds, helpers_idle_microseconds;
  uint64_t main_idle_microseconds;
};
smp_statistics_t get_smp_statistics();
void clear_smp_statistics();
