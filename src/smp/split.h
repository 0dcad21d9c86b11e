// Split points: a node whose first move has been searched hands its
// remaining moves to idle threads. The master and its helpers take the
// moves one at a time from the node's own list, each searching them on its
// own game state, and merge their results into the split point. At the
// root the driver's own step searches and weighs each move instead.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "game.h"
#include "move.h"
#include "smp/smp.h"

inline constexpr int MAX_SPLITS_PER_THREAD = 8;

// Three cache lines. The first holds what every thread below the split
// point reads at every node (stop, parent) and what is fixed while it is
// open; the second the workers, which idle threads looking for a split
// point to join read all the time and which change only when a thread
// joins or leaves; the third what changes whenever a better result comes
// in, with its lock. So threads at work do not make the idle ones, nor the
// threads below, fetch their lines again.
struct alignas(64) split_t {
  // The node's position and search context. Its position and move
  // histories are the master's own arrays, borrowed.
  gamestate_t *game;
  // The master's move list of the node; cur_move is the next move to hand
  // out, taken by an atomic step. At the root the driver's step searches
  // the moves instead, and the split point hands out their places in its
  // order up to root_end, from root_cursor.
  movelist_t *movelist;
  const root_split_t *root;
  int root_cursor, root_end;
  // How the node's loop searches its moves; fixed while the split point is
  // open.
  move_loop_t loop;
  std::atomic<int> draft, depth;
  std::atomic<bool> stop;
  // Every move has been handed out: a thread that comes late finds nothing.
  std::atomic<bool> all_moves_taken;
  // The split point the master worked for when it made this one.
  std::atomic<split_t *> parent;

  alignas(64) std::atomic<uint32_t> workers;  // bit n: thread n works here

  // Guards the results: score, window, best move and line change together.
  alignas(64) pthread_spinlock_t lock;
  std::atomic<int> alpha, beta;
  std::atomic<int> score;  // the best score so far
  std::atomic<move_t> best_move;  // the move that last raised alpha
};

// Per master thread, a stack of nested split points indexed by active_splits.
extern split_t splitpoint[MAX_THREADS][MAX_SPLITS_PER_THREAD];

// With split_mutex held: may helper join a split point of master? Always
// when it owns no split point, and when there are just two threads; else
// only when master works for the helper's newest split point, which the
// helper then helps to finish.
bool thread_can_help(int helper, int master);
// With split_mutex held: is some thread waiting that may help master?
bool thread_available(int master);

// An idle thread joins a split point that still has moves to hand out,
// the one with the most depth left. A thread that owns split points (a
// master waiting for its helpers) joins only below its own newest one. True
// when it joined: its state is then working and its splitpoint the one it
// joined.
bool join_split_point(int id);

// The move loop that the master and every helper run at a split point.
// The thread still counts as one of its workers when it returns.
void search_split(gamestate_t *game, split_t *split);
// The thread's last act at a split point: from then on the master may
// close it, and all the thread did there is visible to the master.
void leave_split_point(split_t *split, int id);
void stop_split_search(split_t *split);
