// Shared pieces of the parallel-search tests: a fixture that leaves no
// search thread behind, a watchdog that keeps a stuck search from hanging
// the test run, and a node of a position set up for a direct split.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "game.h"
#include "movegen.h"
#include "hash/hashtable.h"
#include "search/search.h"
#include "smp/smp.h"
#include "smp/split.h"
#include "smp/threads.h"
#include "test_search_helpers.h"

namespace smp_test {

// Is move one the side to move may play?
inline bool is_legal_in(gamestate_t *game, move_t move)
{
  movelist_t legal;
  generate_legal_moves(&legal, game->board, game->side_to_move);
  return std::find(legal.move, legal.move + legal.num_moves, move) != legal.move + legal.num_moves;
}

// Every test starts and ends without helper threads, so that the other
// tests of the binary search on the main thread alone.
class SmpTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    search_test::initialise_once();
    kill_threads();
    abort_search = false;
  }
  void TearDown() override
  {
    kill_threads();
    abort_search = false;
  }
};

// Watches a search from a thread of its own. At the deadline it stops the
// search through abort_search, which a sound search obeys; the test then
// fails on rescued(). A search that ignores even that would hang the run,
// so after a grace period the watchdog ends the process with a message.
class watchdog_t {
public:
  explicit watchdog_t(int seconds) : seconds_(seconds) { pthread_create(&thread_, nullptr, watch, this); }
  ~watchdog_t()
  {
    done_ = true;
    pthread_join(thread_, nullptr);
  }
  bool rescued() const { return rescued_; }

private:
  static void *watch(void *self_pointer)
  {
    watchdog_t *self = static_cast<watchdog_t *>(self_pointer);
    const timespec tick = {0, 10 * 1000 * 1000};
    for (int t = 0; !self->done_; t++) {
      if (t == self->seconds_ * 100) {
        self->rescued_ = true;
        abort_search = true;
      }
      if (t == (self->seconds_ + 30) * 100) {
        std::fprintf(stderr, "Stuck: the search did not end even when aborted\n");
        std::_Exit(1);
      }
      nanosleep(&tick, nullptr);
    }
    return nullptr;
  }

  int seconds_;
  pthread_t thread_;
  std::atomic<bool> done_{false};
  std::atomic<bool> rescued_{false};
};

// The game's current position as the root of a search, as the root driver
// sets it up.
inline void make_search_root(gamestate_t *game)
{
  game->root_moves_played = static_cast<int>(game->moves_played);
  game->root_board = game->board;
  prepare_hashtable_search(game->transposition_table);
}

// The game's current position as the node of a search, with its moves in
// generation order and the first one taken as searched already: what a
// node has in hand when it splits. The game is the root of the search.
struct split_node_t {
  search_test::game_ptr game;
  movelist_t movelist;

  explicit split_node_t(const char *fen, size_t table_size = 65536) : game(search_test::new_game(fen, table_size))
  {
    gamestate_t *g = game.get();
    make_search_root(g);
    generate_moves(&movelist, g->board, g->side_to_move);
    for (int n = 0; n < movelist.num_moves; n++) movelist.perm[n] = n;
    movelist.cur_move = 1;
  }

  // The node's loop, as the search sets it up at ply index 0: the window
  // tells whether it is a principal-variation node.
  move_loop_t loop(int draft, int alpha, int beta) const
  {
    const gamestate_t *g = game.get();
    return node_move_loop(g, 0, draft, alpha + 1 < beta, g->board->in_check ? PLY : 0, false, 0, false);
  }

  // Puts the move written as text at position at of the search order.
  void place(const char *text, int at)
  {
    const move_t move = search_test::find_move(game.get(), text);
    for (int n = 0; n < movelist.num_moves; n++) {
      if (movelist.move[movelist.perm[n]] != move) continue;
      std::swap(movelist.perm[n], movelist.perm[at]);
      return;
    }
  }
};

}  // namespace smp_test
