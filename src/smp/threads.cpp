// Starting, waking, putting to sleep and ending the search threads.
#include "smp/threads.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "evaluate.h"
#include "hash/hashtable.h"
#include "search/history.h"
#include "smp/spin_wait.h"
#include "smp/split.h"
#include "smp/split_copy.h"
#include "timer/timer.h"

thread_t thread[MAX_THREADS];
int threads_created = 0;
pthread_spinlock_t split_mutex;
pthread_mutex_t sleep_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t sleep_condition = PTHREAD_COND_INITIALIZER;

namespace {

void clear_thread_record(thread_t *t)
{
  t->game = nullptr;
  t->splitpoint = nullptr;
  t->thread_id = 0;
  t->active_splits = 0;
  t->state = 0;
  t->must_die = false;
  t->held = false;
  t->pt = pthread_t{};
  t->input_game = nullptr;
  t->splits = t->cut_splits = t->helpers_taken = t->late_joins = t->lock_waits = 0;
  t->awake_microseconds = t->idle_microseconds = 0;
}

// Caches that the evaluation of a game record uses.
void set_evaluation_caches(gamestate_t *game, pawn_hash_table_t *pawns, piece_square_hash_table_t *const psq[4])
{
  game->pawn_structure = pawns;
  game->knight_psq = psq[0];
  game->bishop_psq = psq[1];
  game->rook_psq = psq[2];
  game->king_psq = psq[3];
}

// A game of the thread's own: history arrays, killers, history-reduction
// counts and the pawn and piece-square caches; during a search it orders
// its moves by the root game's history, counter and combination tables,
// not by its own. It borrows the master's transposition table and
// evaluation cache at every split point, so it keeps none. The
// main thread keeps no caches either: its record takes those of the game
// it searches, which no other thread uses.
gamestate_t *create_thread_game(int thread_id)
{
  gamestate_t *game = create_game();
  set_transposition_table_size(game, 1);
  start_new_game(game);
  destroy_hash_table(game->transposition_table);
  destroy_eval_hash_table(game->eval_hash);
  game->transposition_table = nullptr;
  game->eval_hash = nullptr;
  if (thread_id == 0) {
    destroy_pawn_hash_table(game->pawn_structure);
    for (piece_square_hash_table_t *table : {game->knight_psq, game->bishop_psq, game->rook_psq, game->king_psq})
      destroy_piece_hash_table(table);
    piece_square_hash_table_t *const none[4] = {};
    set_evaluation_caches(game, nullptr, none);
  }
  clear_history(game);
  game->output_iteration = game->uci_output = game->xboard_output = nullptr;
  game->thread_id = thread_id;
  return game;
}

// The tables belong to the main game, and for the main thread the caches
// too; the rest is the thread's own.
void end_thread_game(gamestate_t *game)
{
  game->transposition_table = nullptr;
  game->eval_hash = nullptr;
  if (game->thread_id == 0) {
    piece_square_hash_table_t *const none[4] = {};
    set_evaluation_caches(game, nullptr, none);
  }
  end_game(game);
}

// A split point's record only borrows: the master's history arrays and its
// tables. Forgetting them leaves an empty record to release.
void end_splitpoint_game(gamestate_t *game)
{
  game->board = game->board_list = nullptr;
  game->move_list = nullptr;
  game->fifty_counter = nullptr;
  game->root_board = nullptr;
  end_thread_game(game);
}

// Sleeps until a wake-up changes the state. The state is tested and the
// wait begun under the mutex the waker holds while it changes the state, so
// no wake-up can slip in between.
void sleep_until_woken(thread_t *self)
{
  pthread_mutex_lock(&sleep_mutex);
  while (self->state == THREAD_SLEEPING) pthread_cond_wait(&sleep_condition, &sleep_mutex);
  pthread_mutex_unlock(&sleep_mutex);
}

void *thread_func(void *record)
{
  thread_t *self = static_cast<thread_t *>(record);
  uint64_t awake_since = get_timer();
  while (!self->must_die) {
    if (self->state == THREAD_SLEEPING) {
      add_to_count(self->awake_microseconds, get_timer() - awake_since);
      sleep_until_woken(self);
      awake_since = get_timer();
    }

    const uint64_t idle_since = get_timer();
    unsigned rounds = 0;
    while (self->state == THREAD_WAITING && !self->must_die && !join_split_point(self->thread_id)) {
      wait_while_held(*self);
      spin_wait(&rounds);
    }
    rounds = 0;
    while (self->state == THREAD_SCHEDULED) spin_wait(&rounds);
    add_to_count(self->idle_microseconds, get_timer() - idle_since);

    if (self->state == THREAD_WORKING) {
      split_t *sp = self->splitpoint;
      copy_game_state_from_splitpoint(sp->game, self->game);
      search_split(self->game, sp);
      // Waiting again before leaving: once the thread has left, the search
      // may end and send it to sleep, or a master may take it for a new
      // split point, and neither may be undone by a late change of state.
      self->state = THREAD_WAITING;
      leave_split_point(sp, self->thread_id);
    }
  }
  return nullptr;
}

}  // namespace

void init_threads(int num_threads)
{
  const int n = num_threads < MAX_THREADS ? num_threads : MAX_THREADS;
  if (threads_created) kill_threads();
  threads_created = 0;
  if (n <= 1) return;

  pthread_spin_init(&split_mutex, PTHREAD_PROCESS_PRIVATE);
  for (int t = 0; t < n; t++) {
    for (split_t &sp : splitpoint[t]) {
      sp.game = create_game();
      pthread_spin_init(&sp.lock, PTHREAD_PROCESS_PRIVATE);
    }
  }

  for (thread_t &t : thread) clear_thread_record(&t);
  for (int t = 0; t < n; t++) {
    thread[t].game = create_thread_game(t);
    thread[t].thread_id = t;
    thread[t].must_die = false;
    if (t == 0) continue;
    thread[t].state = THREAD_SLEEPING;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_JOINABLE);
    const int failed = pthread_create(&thread[t].pt, &attributes, thread_func, &thread[t]);
    pthread_attr_destroy(&attributes);
    if (failed) {
      std::printf("Failed to launch thread %d\n", t);
      std::exit(0);
    }
  }
  thread[0].state = THREAD_WORKING;
  thread[0].must_die = false;
  threads_created = n;
}

void kill_threads()
{
  if (threads_created <= 1) {
    threads_created = 0;
    return;
  }
  for (int t = 1; t < MAX_THREADS; t++) thread[t].must_die = true;
  wake_all_threads();
  for (int t = 1; t < threads_created; t++) pthread_join(thread[t].pt, nullptr);
  for (int t = 0; t < threads_created; t++) {
    end_thread_game(thread[t].game);
    for (split_t &sp : splitpoint[t]) {
      end_splitpoint_game(sp.game);
      sp.game = nullptr;
      pthread_spin_destroy(&sp.lock);
    }
  }
  for (thread_t &t : thread) clear_thread_record(&t);
  pthread_spin_destroy(&split_mutex);
  threads_created = 0;
}

void wake_all_threads()
{
  if (!threads_created) return;
  pthread_mutex_lock(&sleep_mutex);
  for (int t = 1; t < threads_created; t++) {
    uint8_t sleeping = THREAD_SLEEPING;
    thread[t].state.compare_exchange_strong(sleeping, THREAD_WAITING);
  }
  pthread_cond_broadcast(&sleep_condition);
  pthread_mutex_unlock(&sleep_mutex);
}

void sleep_all_threads()
{
  for (int t = 1; t < threads_created; t++) thread[t].state = THREAD_SLEEPING;
  // The search is over: the main thread's record lets go of the caches of
  // the game it searched, which may end before the next search.
  if (threads_created) {
    piece_square_hash_table_t *const none[4] = {};
    set_evaluation_caches(thread[0].game, nullptr, none);
  }
  // Nor do the threads order their moves by its tables any longer.
  for (int t = 0; t < threads_created; t++) thread[t].game->order_tables = nullptr;
}

void share_static_psq(const combined_psq_t &psq)
{
  for (int t = 0; t < threads_created; t++) std::memcpy(&thread[t].game->dynamic_psq, &psq, sizeof psq);
}

void copy_game_history(gamestate_t *from)
{
  if (threads_created) {
    piece_square_hash_table_t *const psq[4] = {from->knight_psq, from->bishop_psq, from->rook_psq, from->king_psq};
    set_evaluation_caches(thread[0].game, from->pawn_structure, psq);
  }
  const size_t n = from->moves_played + 1;
  for (int t = 0; t < threads_created; t++) {
    gamestate_t *to = thread[t].game;
    to->root_moves_played = from->root_moves_played;
    std::memcpy(to->board_list, from->board_list, n * sizeof(board_t));
    std::memcpy(to->fifty_counter, from->fifty_counter, n * sizeof(fifty_count_t));
    std::memcpy(to->move_list, from->move_list, n * sizeof(move_t));
    to->order_tables = from;
  }
}

void wait_while_held(const thread_t &self)
{
  const timespec millisecond = {0, 1000 * 1000};
  while (self.held.load(std::memory_order_acquire) && !self.must_die) nanosleep(&millisecond, nullptr);
}

bool follow_main_thread_clock(const gamestate_t *game)
{
  wait_while_held(thread[game->thread_id]);
  return false;
}

void hold_search_threads()
{
  for (int t = 1; t < threads_created; t++) thread[t].held.store(true, std::memory_order_release);
}

void release_search_threads()
{
  for (int t = 1; t < threads_created; t++) thread[t].held.store(false, std::memory_order_release);
}

void lock_split_mutex(int id)
{
  if (pthread_spin_trylock(&split_mutex) == 0) return;
  add_to_count(thread[id].lock_waits, 1);
  pthread_spin_lock(&split_mutex);
}

smp_statistics_t get_smp_statistics()
{
  smp_statistics_t s = {};
  for (int t = 0; t < threads_created; t++) {
    const thread_t &r = thread[t];
    s.splits += r.splits.load(std::memory_order_relaxed);
    s.cut_splits += r.cut_splits.load(std::memory_order_relaxed);
    s.helpers_taken += r.helpers_taken.load(std::memory_order_relaxed);
    s.late_joins += r.late_joins.load(std::memory_order_relaxed);
    s.lock_waits += r.lock_waits.load(std::memory_order_relaxed);
    if (t == 0) {
      s.main_idle_microseconds += r.idle_microseconds.load(std::memory_order_relaxed);
    } else {
      s.helpers_awake_microseconds += r.awake_microseconds.load(std::memory_order_relaxed);
      s.helpers_idle_microseconds += r.idle_microseconds.load(std::memory_order_relaxed);
    }
  }
  return s;
}

void clear_smp_statistics()
{
  for (thread_t &r : thread) {
    r.splits = r.cut_splits = r.helpers_taken = r.late_joins = r.lock_waits = 0;
    r.awake_microseconds = r.idle_microseconds = 0;
  }
}

int get_number_of_threads() { return threads_created; }

int get_number_of_cores()
{
  // The processors this process may run on (taskset, cgroups' cpusets), not
  // all the machine has: more threads than that only take turns.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}
