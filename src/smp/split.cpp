// Splitting a node among idle threads, and the move loop they run there.
#include "smp/split.h"

#include "inline/game.h"
#include "search/clock_poll.h"
#include "search/history.h"
#include "search/killer.h"
#include "search/late_move_reduction.h"
#include "search/move_order.h"
#include "search/principal_variation.h"
#include "search/search.h"
#include "smp/spin_wait.h"
#include "smp/split_copy.h"
#include "smp/threads.h"
#include "timer/timer.h"

split_t splitpoint[MAX_THREADS][MAX_SPLITS_PER_THREAD];

namespace {

inline uint32_t thread_bit(int n) { return uint32_t(1) << n; }

// Puts the node's context into a fresh split point of master me and takes
// every waiting thread that may help. With split_mutex held.
split_t *open_split_point(int me, gamestate_t *game, movelist_t *movelist, const move_loop_t &loop, int alpha,
                          int beta, int score, move_t best_move)
{
  const int depth = loop.depth;
  thread_t &master = thread[me];
  split_t *sp = &splitpoint[me][master.active_splits];
  master.active_splits++;

  copy_game_state_to_splitpoint(game, sp->game);
  sp->movelist = movelist;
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
  master.splitpoint = sp;

  uint32_t workers = thread_bit(me);
  for (int n = 0; n < threads_created; n++) {
    if (n == me || thread[n].state != THREAD_WAITING || !thread_can_help(n, me)) continue;
    thread[n].state = THREAD_SCHEDULED;
    thread[n].splitpoint = sp;
    workers |= thread_bit(n);
  }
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
    if (self.state == THREAD_WAITING) {
      // Unless a helper is reserving it at this very moment, the master
      // takes itself back.
      lock_split_mutex(me);
      const bool free = self.state == THREAD_WAITING;
      if (free) self.state = THREAD_WORKING;
      unlock_split_mutex();
      if (free) {
        add_to_count(self.idle_microseconds, get_timer() - idle_since);
        return;
      }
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

// Is split point sp one that a thread may still join? Not when it, or one
// above it, was stopped: its threads are unwinding.
bool open_to_join(const split_t *sp)
{
  if (!sp->workers.load(std::memory_order_relaxed) || sp->all_moves_taken.load(std::memory_order_relaxed)) return false;
  for (const split_t *p = sp; p; p = p->parent.load(std::memory_order_relaxed))
    if (p->stop.load(std::memory_order_relaxed)) return false;
  return true;
}

// Was sp opened below split point above, in the search that works for it?
// With split_mutex held, under which the split points' links stay put.
bool lies_below(const split_t *sp, const split_t *above)
{
  for (const split_t *p = sp->parent; p; p = p->parent.load(std::memory_order_relaxed))
    if (p == above) return true;
  return false;
}

}  // namespace

bool join_split_point(int id)
{
  // A look without the lock for the split point with the most depth left.
  split_t *best = nullptr;
  int best_draft = 0;
  for (int n = 0; n < threads_created; n++) {
    if (n == id) continue;
    const int owned = thread[n].active_splits.load(std::memory_order_relaxed);
    for (int k = 0; k < owned; k++) {
      split_t *sp = &splitpoint[n][k];
      const int draft = sp->draft.load(std::memory_order_relaxed);
      if (draft > best_draft && open_to_join(sp)) {
        best = sp;
        best_draft = draft;
      }
    }
  }
  if (!best) return false;

  // Under the lock nobody reserves this thread, and the split point cannot
  // close and open again: a split point whose workers are all gone is
  // closing, and joining it fails.
  thread_t &self = thread[id];
  lock_split_mutex(id);
  const int owned = self.active_splits;
  bool joined = false;
  if (self.state == THREAD_WAITING && open_to_join(best) &&
      (owned == 0 || lies_below(best, &splitpoint[id][owned - 1]))) {
    uint32_t workers = best->workers.load(std::memory_order_relaxed);
    while (workers && !best->workers.compare_exchange_weak(workers, workers | thread_bit(id), std::memory_order_acq_rel))
      ;
    if (workers) {
      self.splitpoint = best;
      self.state = THREAD_WORKING;
      joined = true;
    }
  }
  unlock_split_mutex();
  if (joined) add_to_count(self.late_joins, 1);
  return joined;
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

void split(gamestate_t *game, movelist_t *movelist, const move_loop_t &loop, int *alpha, int *beta, int *score,
           move_t *best_move)
{
  const int depth = loop.depth;
  // Nothing to share once the last move has been taken.
  if (threads_created <= 1 || movelist->cur_move >= movelist->num_moves) return;
  const int me = game->thread_id;
  thread_t &master = thread[me];
  // Most nodes that could split find every thread busy: a look without the
  // lock spares them the wait for it. Under the lock the answer is sure.
  if (!thread_available(me)) return;

  lock_split_mutex(me);
  if (master.active_splits == MAX_SPLITS_PER_THREAD || !thread_available(me)) {
    unlock_split_mutex();
    return;
  }
  split_t *sp = open_split_point(me, game, movelist, loop, *alpha, *beta, *score, *best_move);
  unlock_split_mutex();

  const uint32_t workers = sp->workers;
  add_to_count(master.splits, 1);
  add_to_count(master.helpers_taken, __builtin_popcount(workers) - 1);
  for (int n = 0; n < threads_created; n++)
    if (n != me && (workers & thread_bit(n))) thread[n].state = THREAD_WORKING;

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
  // No worker is left: the line the split point kept is the node's alone.
  if (sp->game->length_of_variation[depth + 1] > depth + 1) copy_principle_variation(game, sp->game, depth);

  lock_split_mutex(me);
  *alpha = sp->alpha;
  *beta = sp->beta;
  *score = sp->score;
  *best_move = sp->best_move;
  master.active_splits--;
  master.splitpoint = sp->parent;
  add_search_statistics(game, get_search_statistics(sp->game));
  unlock_split_mutex();
}

void search_split(gamestate_t *game, split_t *sp)
{
  const int id = game->thread_id;
  movelist_t *movelist = sp->movelist;

  pthread_spin_lock(&sp->lock);
  const move_loop_t &loop = sp->loop;
  const int depth = loop.depth;
  const int num_moves = movelist->num_moves;
  game->num_moves[depth] = static_cast<uint8_t>(num_moves);
  int alpha = sp->alpha;
  const int beta = sp->beta;

  while (movelist->cur_move < num_moves && !thread_should_stop(id) && alpha < beta) {
    const move_t move = get_next_move(movelist);
    const int order = get_move_score(movelist);
    if (movelist->cur_move == num_moves) sp->all_moves_taken.store(true, std::memory_order_relaxed);
    // The place of the move in the list stands for its number among the
    // legal ones.
    const int move_number = movelist->cur_move;
    const int best_score = sp->score;
    pthread_spin_unlock(&sp->lock);

    int score;
    const move_outcome_t outcome =
        search_later_move(game, loop, move, order, move_number, alpha, beta, best_score, &score);

    pthread_spin_lock(&sp->lock);
    if (outcome != move_outcome_t::searched) continue;
    if (abort_search) stop_split_search(sp);
    // A result reached while stopping means nothing.
    if (thread_should_stop(id)) continue;
    if (score > sp->score) {
      sp->score = score;
      if (score > sp->alpha) {
        sp->alpha = score;
        sp->best_move = move;
        // The new best line is this thread's: the node shows it and the
        // next iteration follows it.
        backup_principle_variation(sp->game, game, depth, move);
        if (sp->alpha >= sp->beta) {
          stop_split_search(sp);
          break;
        }
      }
    }
    alpha = sp->alpha;
  }

  // Leaving, with the lock held: the thread's counts join the split point.
  add_search_statistics(sp->game, get_search_statistics(game));
  pthread_spin_unlock(&sp->lock);
  if (game->check_clock && game->check_clock(game)) abort_search = true;
}

void leave_split_point(split_t *sp, int id) { sp->workers.fetch_and(~thread_bit(id), std::memory_order_release); }
