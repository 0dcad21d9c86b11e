// Splitting a node among idle threads, and the move loop they run there.
#include "smp/split.h"

#include "inline/game.h"
#include "search/clock_poll.h"
#include "search/history.h"
#include "search/killer.h"
#include "search/late_move_reduction.h"
#include "search/move_order.h"
#include "search/principal_variation.h"
#include "search/move_loop.h"
#include "smp/spin_wait.h"
#include "smp/split_copy.h"
#include "smp/threads.h"
#include "timer/timer.h"

split_t splitpoint[MAX_THREADS][MAX_SPLITS_PER_THREAD];

namespace {

inline uint32_t thread_bit(int n) { return uint32_t(1) << n; }

// A waiting thread is taken for a split point, or takes itself to join
// one, by changing its state from waiting: of a master that reserves it
// and the thread itself, only one succeeds.
bool claim_waiting_thread(thread_t &t, uint8_t state)
{
  uint8_t waiting = THREAD_WAITING;
  return t.state.compare_exchange_strong(waiting, state, std::memory_order_acq_rel);
}

// What a split point at the root hands out: the driver's step, and the
// places first to end of its order. Below the root there is no step.
struct root_range_t {
  const root_split_t *work;
  int first, end;
};

// Puts the node's context into a fresh split point of master me and takes
// every waiting thread that may help (their bits in taken); null when none
// could be taken after all. With split_mutex held.
split_t *open_split_point(int me, gamestate_t *game, movelist_t *movelist, const move_loop_t &loop, int alpha,
                          int beta, int score, move_t best_move, const root_range_t &root, uint32_t *taken)
{
  const int depth = loop.depth;
  thread_t &master = thread[me];
  // Not yet counted among the master's split points, and without workers:
  // no thread looking for one to join takes it while it is filled.
  split_t *sp = &splitpoint[me][master.active_splits];

  copy_game_state_to_splitpoint(game, sp->game);
  sp->movelist = movelist;
  sp->root = root.work;
  sp->root_cursor = root.first;
  sp->root_end = root.end;
  sp->parent = master.splitpoint;
  sp->alpha = alpha;
  sp->beta = beta;
  sp->score = score;
  sp->best_move = best_move;
  sp->loop = loop;
  sp->depth = depth;
  sp->draft = loop.draft;
  sp->stop = false;
  sp->all_moves_taken = false;
  sp->game->length_of_variation[depth + 1] = depth + 1;

  uint32_t workers = thread_bit(me);
  for (int n = 0; n < threads_created; n++) {
    if (n == me || thread[n].state != THREAD_WAITING || !thread_can_help(n, me)) continue;
    if (!claim_waiting_thread(thread[n], THREAD_SCHEDULED)) continue;
    thread[n].splitpoint = sp;
    workers |= thread_bit(n);
  }
  if (workers == thread_bit(me)) return nullptr;
  *taken = workers & ~thread_bit(me);
  master.splitpoint = sp;
  master.active_splits++;
  sp->workers = workers;
  return sp;
}

// The input and the clock of the command loop's game, which only the main
// thread asks.
bool input_game_must_stop()
{
  gamestate_t *loop_game = thread[0].input_game;
  return loop_game && loop_game->check_keyboard && loop_game->check_keyboard(loop_game);
}
bool input_game_time_is_up()
{
  gamestate_t *loop_game = thread[0].input_game;
  return loop_game && loop_game->check_clock && loop_game->check_clock(loop_game);
}

// At split points the main thread searches on a game record of its own,
// but it still answers the interface at every node, as it does in the game
// of the command loop: "stop", "?", "isready", "ping", "pause", "ponderhit"
// and the clock that "ponderhit" starts must not wait until the split point
// is done. The lines and the clock are those of the command loop's game;
// the other threads stop when the main thread says so.
bool answer_for_input_game(gamestate_t *own)
{
  return input_game_must_stop() || ((own->moves_searched & CLOCK_POLL_MASK) == 0 && input_game_time_is_up());
}

// The main thread answers them while it waits for its helpers too: the
// input at every round, the clock at every few hundred.
constexpr unsigned CLOCK_POLL_ROUNDS = 1024;
void answer_while_waiting(unsigned *rounds)
{
  if (input_game_must_stop() || (++*rounds % CLOCK_POLL_ROUNDS == 0 && input_game_time_is_up()))
    abort_search = true;
}

// While its helpers finish, the master helps them: it offers itself as
// waiting, and thread_can_help lets only threads that work for its split
// point take it, so all it does lies below its own node. It returns once
// the split point has no workers left.
void help_until_finished(int me, split_t *sp)
{
  thread_t &self = thread[me];
  const size_t node_ply = sp->game->moves_played;
  for (;;) {
    unsigned rounds = 0, answered = 0;
    const uint64_t idle_since = get_timer();
    self.state = THREAD_WAITING;
    while (self.state == THREAD_WAITING && sp->workers.load(std::memory_order_acquire) && !join_split_point(me)) {
      if (me == 0) answer_while_waiting(&answered);
      else wait_while_held(self);
      spin_wait(&rounds);
    }
    // Unless a helper is reserving it at this very moment, the master
    // takes itself back.
    if (claim_waiting_thread(self, THREAD_WORKING)) {
      add_to_count(self.idle_microseconds, get_timer() - idle_since);
      return;
    }
    while (self.state == THREAD_SCHEDULED) spin_wait(&rounds);
    add_to_count(self.idle_microseconds, get_timer() - idle_since);
    split_t *below = self.splitpoint;
    copy_game_state_below_node(below->game, self.game, node_ply);
    search_split(self.game, below);
    leave_split_point(below, me);
    self.splitpoint = sp;
  }
}

// The main thread, at a node of the command loop's game, opens a split
// point: from now on its own record answers for that game.
void answer_input_at_split_points(gamestate_t *game, gamestate_t *own)
{
  if (game == own || game->thread_id != 0) return;
  thread[0].input_game = game;
  own->check_keyboard = answer_for_input_game;
}

}  // namespace

bool thread_can_help(int helper, int master)
{
  const int owned = thread[helper].active_splits;
  if (owned == 0 || threads_created == 2) return true;
  return splitpoint[helper][owned - 1].workers & thread_bit(master);
}

namespace {

// More split points than exist cannot lie above one another. A look at a
// split point that is closing and opening again meanwhile may see links of
// two moments; the count keeps such a walk finite.
constexpr int MAX_SPLIT_CHAIN = MAX_THREADS * MAX_SPLITS_PER_THREAD;

// Is split point sp one that a thread may still join? Not when it, or one
// above it, was stopped: its threads are unwinding.
bool open_to_join(const split_t *sp)
{
  if (!sp->workers.load(std::memory_order_relaxed) || sp->all_moves_taken.load(std::memory_order_relaxed)) return false;
  int steps = 0;
  for (const split_t *p = sp; p && steps < MAX_SPLIT_CHAIN; p = p->parent.load(std::memory_order_relaxed), steps++)
    if (p->stop.load(std::memory_order_relaxed)) return false;
  return true;
}

// Was sp opened below split point above, in the search that works for it?
// Sure only while sp cannot close: its links, and those of the split points
// above it, stay put until then.
bool lies_below(const split_t *sp, const split_t *above)
{
  int steps = 0;
  for (const split_t *p = sp->parent.load(std::memory_order_relaxed); p && steps < MAX_SPLIT_CHAIN;
       p = p->parent.load(std::memory_order_relaxed), steps++)
    if (p == above) return true;
  return false;
}

}  // namespace

bool join_split_point(int id)
{
  thread_t &self = thread[id];
  const int owned = self.active_splits.load(std::memory_order_relaxed);
  const split_t *own = owned ? &splitpoint[id][owned - 1] : nullptr;
  // A look for the open split point with the most depth left.
  split_t *best = nullptr;
  int best_draft = 0;
  for (int n = 0; n < threads_created; n++) {
    if (n == id) continue;
    const int opened = thread[n].active_splits.load(std::memory_order_relaxed);
    for (int k = 0; k < opened; k++) {
      split_t *sp = &splitpoint[n][k];
      const int draft = sp->draft.load(std::memory_order_relaxed);
      if (draft > best_draft && open_to_join(sp) && (!own || lies_below(sp, own))) {
        best = sp;
        best_draft = draft;
      }
    }
  }
  if (!best) return false;

  // The thread takes itself, so that no master reserves it meanwhile, and
  // joins the split point unless it has lost its last worker, which means
  // it is closing. Once joined it cannot close, nor its ancestors: whether
  // it was opened in the search the thread works for can be asked then.
  if (!claim_waiting_thread(self, THREAD_WORKING)) return false;
  split_t *const before = self.splitpoint;
  self.splitpoint = best;
  uint32_t workers = best->workers.load(std::memory_order_relaxed);
  while (workers && !best->workers.compare_exchange_weak(workers, workers | thread_bit(id), std::memory_order_acq_rel))
    ;
  bool joined = workers != 0;
  if (joined && ((own && !lies_below(best, own)) || !open_to_join(best))) {
    leave_split_point(best, id);
    joined = false;
  }
  if (!joined) {
    self.splitpoint = before;
    uint8_t working = THREAD_WORKING;
    self.state.compare_exchange_strong(working, THREAD_WAITING, std::memory_order_acq_rel);
    return false;
  }
  add_to_count(self.late_joins, 1);
  return true;
}

bool thread_available(int master)
{
  for (int n = 0; n < threads_created; n++)
    if (n != master && thread[n].state == THREAD_WAITING && thread_can_help(n, master)) return true;
  return false;
}

void stop_split_search(split_t *split) { split->stop.store(true, std::memory_order_release); }

bool thread_should_stop(int id)
{
  for (const split_t *sp = thread[id].splitpoint; sp; sp = sp->parent.load(std::memory_order_relaxed))
    if (sp->stop.load(std::memory_order_acquire)) return true;
  return false;
}

namespace {

// Opens a split point of master me when a thread is free to help, or gives
// null. Most nodes that could split find every thread busy: a look without
// the lock spares them the wait for it; under the lock the answer is sure,
// and a thread that looked free may still have joined another split point
// first.
split_t *try_open_split_point(int me, gamestate_t *game, movelist_t *movelist, const move_loop_t &loop, int alpha,
                              int beta, int score, move_t best_move, const root_range_t &root, uint32_t *taken)
{
  if (!thread_available(me)) return nullptr;
  lock_split_mutex(me);
  split_t *sp = nullptr;
  if (thread[me].active_splits < MAX_SPLITS_PER_THREAD && thread_available(me))
    sp = open_split_point(me, game, movelist, loop, alpha, beta, score, best_move, root, taken);
  unlock_split_mutex();
  return sp;
}

// Sets the threads taken for split point sp to work, and takes moves there
// too until none is left, then helps the threads still at work there.
void search_with_helpers(int me, gamestate_t *game, split_t *sp, uint32_t taken)
{
  thread_t &master = thread[me];
  add_to_count(master.splits, 1);
  add_to_count(master.helpers_taken, __builtin_popcount(taken));
  for (int n = 0; n < threads_created; n++)
    if (taken & thread_bit(n)) thread[n].state = THREAD_WORKING;

  // The master takes moves too. When it is a helper splitting a node of
  // its own, its game is the node's game: the counts gathered so far above
  // the node are kept aside, and the split point's total joins them below.
  gamestate_t *own = master.game;
  answer_input_at_split_points(game, own);
  const search_statistics_t counted = get_search_statistics(own);
  copy_game_state_from_splitpoint(sp->game, own);
  search_split(own, sp);
  leave_split_point(sp, me);
  help_until_finished(me, sp);
  copy_game_state_from_splitpoint(sp->game, own);
  set_search_statistics(own, counted);
}

// With split_mutex held, once no worker is left: the master's newest split
// point is gone, and what its threads counted joins the node's game.
void close_split_point(int me, gamestate_t *game, split_t *sp)
{
  thread_t &master = thread[me];
  master.active_splits--;
  master.splitpoint = sp->parent;
  add_search_statistics(game, get_search_statistics(sp->game));
}

}  // namespace

void split(gamestate_t *game, movelist_t *movelist, const move_loop_t &loop, int *alpha, int *beta, int *score,
           move_t *best_move)
{
  const int depth = loop.depth;
  // Nothing to share once the last move has been taken.
  if (threads_created <= 1 || movelist->cur_move >= movelist->num_moves) return;
  const int me = game->thread_id;
  uint32_t taken = 0;
  split_t *sp =
      try_open_split_point(me, game, movelist, loop, *alpha, *beta, *score, *best_move, root_range_t{}, &taken);
  if (!sp) return;

  search_with_helpers(me, game, sp, taken);
  // No worker is left: the line the split point kept is the node's alone.
  if (sp->game->length_of_variation[depth + 1] > depth + 1) copy_principle_variation(game, sp->game, depth);

  if (sp->alpha >= sp->beta) add_to_count(thread[me].cut_splits, 1);
  lock_split_mutex(me);
  *alpha = sp->alpha;
  *beta = sp->beta;
  *score = sp->score;
  *best_move = sp->best_move;
  close_split_point(me, game, sp);
  unlock_split_mutex();
}

void split_root(gamestate_t *game, int first, int end, int draft, const root_split_t &work)
{
  const int me = game->thread_id;
  split_t *sp = nullptr;
  uint32_t taken = 0;
  if (threads_created > 1 && first < end) {
    move_loop_t loop{};
    loop.draft = draft;
    sp = try_open_split_point(me, game, nullptr, loop, 0, 0, 0, 0, root_range_t{&work, first, end}, &taken);
  }
  // No thread free to help: the main thread searches the moves alone.
  if (!sp) {
    for (int n = first; n < end && !abort_search; n++) work.search_move(game, n, work.context);
    return;
  }
  search_with_helpers(me, game, sp, taken);
  lock_split_mutex(me);
  close_split_point(me, game, sp);
  unlock_split_mutex();
}

namespace {

// Hands out the next move of the split point, without a lock: the cursor
// only ever moves on. False once every move is taken.
bool take_next_move(split_t *sp, int &next_move, int num_moves, int *index)
{
  std::atomic_ref<int> cursor(next_move);
  int next = cursor.load(std::memory_order_relaxed);
  do {
    if (next >= num_moves) return false;
  } while (!cursor.compare_exchange_weak(next, next + 1, std::memory_order_relaxed));
  if (next + 1 == num_moves) sp->all_moves_taken.store(true, std::memory_order_relaxed);
  *index = next;
  return true;
}

// The thread's counts join the split point as it leaves; a helper's clock
// holds it there while the search is paused.
void merge_split_statistics(gamestate_t *game, split_t *sp)
{
  pthread_spin_lock(&sp->lock);
  add_search_statistics(sp->game, get_search_statistics(game));
  pthread_spin_unlock(&sp->lock);
  if (game->check_clock && game->check_clock(game)) abort_search = true;
}

// The root's loop: each move is the driver's to search and to weigh.
void search_root_split(gamestate_t *game, split_t *sp)
{
  const int id = game->thread_id;
  int index;
  while (!thread_should_stop(id) && take_next_move(sp, sp->root_cursor, sp->root_end, &index)) {
    sp->root->search_move(game, index, sp->root->context);
    if (abort_search) stop_split_search(sp);
  }
  merge_split_statistics(game, sp);
}

}  // namespace

void search_split(gamestate_t *game, split_t *sp)
{
  if (sp->root) {
    search_root_split(game, sp);
    return;
  }
  const int id = game->thread_id;
  const movelist_t *movelist = sp->movelist;
  const move_loop_t &loop = sp->loop;
  const int depth = loop.depth;
  const int num_moves = movelist->num_moves;
  game->num_moves[depth] = static_cast<uint8_t>(num_moves);
  const int beta = sp->beta.load(std::memory_order_relaxed);
  int alpha = sp->alpha.load(std::memory_order_acquire);

  // Moves are taken and results merged without the lock; only a result
  // that beats the best so far takes it, to change the score, the window
  // and the line together.
  int index;
  while (alpha < beta && !thread_should_stop(id) && take_next_move(sp, sp->movelist->cur_move, num_moves, &index)) {
    const move_t move = movelist->move[movelist->perm[index]];
    const int order = movelist->score[movelist->perm[index]];
    // The place of the move in the list stands for its number among the
    // legal ones.
    const int move_number = index + 1;
    const int best_score = sp->score.load(std::memory_order_relaxed);

    int score;
    const move_outcome_t outcome =
        loop.search_move(game, loop, move, order, move_number, alpha, beta, best_score, &score);

    if (outcome == move_outcome_t::searched) {
      if (abort_search) stop_split_search(sp);
      // A result reached while stopping means nothing.
      if (thread_should_stop(id)) break;
      if (score > sp->score.load(std::memory_order_acquire)) {
        pthread_spin_lock(&sp->lock);
        if (score > sp->score) {
          sp->score = score;
          if (score > sp->alpha) {
            sp->alpha.store(score, std::memory_order_release);
            sp->best_move = move;
            // The new best line is this thread's: the node shows it and the
            // next iteration follows it.
            backup_principle_variation(sp->game, game, depth, move);
            if (score >= beta) stop_split_search(sp);
          }
        }
        pthread_spin_unlock(&sp->lock);
      }
    }
    alpha = sp->alpha.load(std::memory_order_acquire);
  }

  merge_split_statistics(game, sp);
}

void leave_split_point(split_t *sp, int id) { sp->workers.fetch_and(~thread_bit(id), std::memory_order_release); }
