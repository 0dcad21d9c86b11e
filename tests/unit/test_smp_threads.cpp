// The search threads' life: how many start, how they sleep and wake, and
// that they can be ended and started again any number of times.
#include <gtest/gtest.h>

#include <algorithm>

#include "computer/computer.h"
#include "search/order_tables.h"
#include "test_smp_support.h"

using namespace search_test;
using namespace smp_test;

namespace {

class SmpThreads : public SmpTest {};

TEST_F(SmpThreads, CountIsCappedAtSixteenAndOneMeansNoHelpers)
{
  const struct {
    int requested, started;
  } cases[] = {{0, 0}, {1, 0}, {-3, 0}, {2, 2}, {7, 7}, {16, 16}, {17, 16}, {1000, 16}};
  for (const auto &c : cases) {
    init_threads(c.requested);
    ASSERT_EQ(get_number_of_threads(), c.started) << c.requested;
    for (int t = 0; t < c.started; t++) {
      ASSERT_NE(thread[t].game, nullptr);
      EXPECT_EQ(thread[t].game->thread_id, t);
      // The tables are the searching game's, lent at every split point;
      // the main thread also takes that game's caches at every search.
      EXPECT_EQ(thread[t].game->transposition_table, nullptr);
      EXPECT_EQ(thread[t].game->eval_hash, nullptr);
      EXPECT_EQ(thread[t].game->pawn_structure != nullptr, t != 0) << t;
      EXPECT_EQ(thread[t].game->king_psq != nullptr, t != 0) << t;
      EXPECT_EQ(thread[t].state, t == 0 ? THREAD_WORKING : THREAD_SLEEPING) << t;
    }
  }
  kill_threads();
  EXPECT_EQ(get_number_of_threads(), 0);
}

// Every count, up and down, with a search in between: each search plays a
// legal move and leaves its helpers asleep.
TEST_F(SmpThreads, RestartsAnyNumberOfTimesWithSearchesBetween)
{
  const char *fen = "r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16";
  for (int count : {3, 2, 16, 1, 5, 0, 4, 4, 2}) {
    kill_threads();
    init_threads(count);
    game_ptr game = new_game(fen);
    ASSERT_TRUE(computer_play(game.get(), 6));
    const move_t move = game->move_list[game->moves_played - 1];
    takeback(game.get());
    EXPECT_TRUE(is_legal_in(game.get(), move)) << count << " threads";
    for (int t = 1; t < get_number_of_threads(); t++) EXPECT_EQ(thread[t].state, THREAD_SLEEPING) << t;
  }
}

// A wake-up that a helper missed would leave it asleep while a split point
// counts on it, and the split would never end. Every round wakes the
// helpers (some rounds put them back to sleep and wake them again at once)
// and splits a small node, which every helper must join and leave.
TEST_F(SmpThreads, WakingNeverMissesAHelper)
{
  init_threads(4);
  split_node_t node("8/8/8/p1p1p1p1/P1P1P1P1/8/3K4/k7 w - - 0 1");
  gamestate_t *game = node.game.get();
  copy_game_history(game);
  watchdog_t watchdog(60);
  for (int round = 0; round < 300; round++) {
    wake_all_threads();
    if (round % 3 == 0) {
      sleep_all_threads();
      wake_all_threads();
    }
    // A helper that joins takes the node's line and context.
    for (int t = 1; t < 4; t++) thread[t].game->root_moves_played = -1;
    node.movelist.cur_move = 1;
    int alpha = -100, beta = 100, score = -200;
    move_t best = node.movelist.move[node.movelist.perm[0]];
    split(game, &node.movelist, node.loop(8, alpha, beta), &alpha, &beta, &score, &best);
    sleep_all_threads();
    for (int t = 1; t < 4; t++) ASSERT_EQ(thread[t].game->root_moves_played, game->root_moves_played) << round;
  }
  EXPECT_FALSE(watchdog.rescued());
}

// During a search every thread orders its moves by the root game's
// histories (quiet, continuation and capture), counter and combination
// tables and learns into them: the
// helpers' own tables stay as they were, empty, however much they search,
// and once the search is over each thread has its own tables again.
TEST_F(SmpThreads, HelpersLearnIntoTheRootGamesTables)
{
  init_threads(4);
  game_ptr game = new_game("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16");
  clear_smp_statistics();
  ASSERT_TRUE(computer_play(game.get(), 9));
  ASSERT_GT(get_smp_statistics().splits, 0u);

  const auto nonzero = [](int16_t h) { return h != 0; };
  const auto learnt_all = [&](const gamestate_t *g) {
    const int16_t *continuation = &g->continuation_history[0][0][0][0];
    const int16_t *captures = &g->capture_history[0][0][0];
    return std::any_of(&g->history[0][0][0], &g->history[0][0][0] + 2 * 6 * 64, nonzero) &&
           std::any_of(continuation, continuation + sizeof g->continuation_history / sizeof(int16_t), nonzero) &&
           std::any_of(captures, captures + sizeof g->capture_history / sizeof(int16_t), nonzero);
  };
  const auto learnt_any = [&](const gamestate_t *g) {
    const int16_t *continuation = &g->continuation_history[0][0][0][0];
    const int16_t *captures = &g->capture_history[0][0][0];
    return std::any_of(&g->history[0][0][0], &g->history[0][0][0] + 2 * 6 * 64, nonzero) ||
           std::any_of(continuation, continuation + sizeof g->continuation_history / sizeof(int16_t), nonzero) ||
           std::any_of(captures, captures + sizeof g->capture_history / sizeof(int16_t), nonzero);
  };
  const auto any_counter = [](const gamestate_t *g) {
    return std::any_of(&g->counter[0][0][0], &g->counter[0][0][0] + 64 * 64 * 2, [](move_t m) { return m != 0; });
  };
  EXPECT_TRUE(learnt_all(game.get()));
  EXPECT_TRUE(any_counter(game.get()));
  for (int t = 0; t < get_number_of_threads(); t++) {
    EXPECT_FALSE(learnt_any(thread[t].game)) << t;
    EXPECT_FALSE(any_counter(thread[t].game)) << t;
    EXPECT_EQ(move_order_tables(thread[t].game), thread[t].game) << t;
  }
}

}  // namespace
