// Searches with several threads: the mates found, the moves played, the
// limits obeyed, and with one thread the very same search as without.
#include <gtest/gtest.h>

#include <algorithm>

#include "computer/computer.h"
#include "test_smp_support.h"
#include "timer/timer.h"

using namespace search_test;
using namespace smp_test;

namespace {

class SmpSearch : public SmpTest {};

move_t last_move_played(const gamestate_t *game) { return game->move_list[game->moves_played - 1]; }

TEST_F(SmpSearch, FindsTheSameMates)
{
  // The moves that start a shortest mate: with the rook the king has two
  // ways each (1. Kc7 Ka7 2. Ra1, and 1. Kb6 Kc8 2. Rd1 Kb8 3. Rd8), and
  // threads may find either.
  const struct {
    const char *fen, *first_move, *other_first_move;
    int half_moves;
  } mates[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "Ra8", nullptr, 1},
      {"r6k/6pp/7N/8/8/1Q6/8/6K1 w - - 0 1", "Qg8", nullptr, 3},
      {"6k1/pp4pp/8/8/8/8/1Q3PPP/4R1K1 w - - 0 1", "Re7", nullptr, 3},
      {"k7/8/2K5/8/8/8/8/7R w - - 0 1", "Kb6", "Kc7", 3},
      {"1k6/8/8/2K5/8/8/8/7R w - - 0 1", "Kc6", "Kb6", 5},
      {"r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", "Ra1", nullptr, 1},
  };
  for (int threads : {2, 4}) {
    init_threads(threads);
    for (const auto &m : mates) {
      game_ptr game = new_game(m.fen, 1 << 18);
      ASSERT_TRUE(computer_play(game.get(), 20));
      game_ptr root = new_game(m.fen);
      const move_t played = last_move_played(game.get());
      EXPECT_TRUE(played == find_move(root.get(), m.first_move) ||
                  (m.other_first_move && played == find_move(root.get(), m.other_first_move)))
          << m.fen << ", " << threads;
      EXPECT_EQ(game->score[game->moves_played], 16001 - m.half_moves) << m.fen << ", " << threads;
    }
  }
}

// A few moves of a game from sharp middlegames, every one and the line
// shown with it checked against the legal moves of their positions. Lines
// found at split points come from other threads' records.
TEST_F(SmpSearch, PlaysOnlyLegalMovesAndLines)
{
  init_threads(3);
  for (const char *fen : {"r2qkbnr/ppp2p1p/2n5/3P4/2BP1pb1/2N2p2/PPPQ2PP/R1B2RK1/ b - - 2 9",
                          "r1bq1r1k/1pp1n1pp/1p1p4/4p2Q/4Pp2/1BNP4/PPP2PPP/3R1RK1 w - - 2 14"}) {
    game_ptr game = new_game(fen, 1 << 18);
    for (int ply = 0; ply < 8; ply++) {
      if (!computer_play(game.get(), 7)) break;
      const move_t move = last_move_played(game.get());
      takeback(game.get());
      ASSERT_TRUE(is_legal_in(game.get(), move)) << fen << " ply " << ply;
      // A forced move is played without a search, and so without a line.
      movelist_t legal;
      generate_legal_moves(&legal, game->board, game->side_to_move);
      const int length = legal.num_moves > 1 ? game->length_of_variation[0] : 0;
      if (length) {
        EXPECT_EQ(game->principle_variation[0][0], move);
      }
      for (int n = 0; n < length; n++) {
        const move_t step = game->principle_variation[n][0];
        ASSERT_TRUE(is_legal_in(game.get(), step)) << fen << " ply " << ply << " line move " << n;
        playmove(game.get(), step);
      }
      for (int n = 0; n < length; n++) takeback(game.get());
      playmove(game.get(), move);
      EXPECT_LE(std::abs(static_cast<int>(game->score[game->moves_played])), 16000);
    }
  }
}

// One thread is no parallel search at all: after helpers have come and
// gone, a search gives the same nodes and move as one that never had any.
TEST_F(SmpSearch, OneThreadSearchesExactlyAsWithoutThreads)
{
  const char *fen = "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - - 2 15";
  auto search = [&] {
    game_ptr game = new_game(fen);
    computer_play(game.get(), 7);
    return std::make_pair(game->moves_searched, last_move_played(game.get()));
  };
  const auto alone = search();
  init_threads(4);
  search();
  init_threads(1);
  EXPECT_EQ(search(), alone);
  init_threads(3);
  kill_threads();
  EXPECT_EQ(search(), alone);
}

// The clock, asked by every thread, ends a search that has no depth limit;
// every thread must unwind for the move to come.
TEST_F(SmpSearch, TimeLimitStopsEveryThread)
{
  init_threads(3);
  game_ptr game = new_game("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16", 1 << 18);
  set_time_per_move(game.get(), 300);
  watchdog_t watchdog(60);
  ASSERT_TRUE(computer_play(game.get(), 60));
  EXPECT_FALSE(watchdog.rescued());
  const move_t move = last_move_played(game.get());
  takeback(game.get());
  EXPECT_TRUE(is_legal_in(game.get(), move));
}

// A node limit holds for all threads together, not for each of them.
TEST_F(SmpSearch, NodeLimitHoldsForAllThreads)
{
  for (int threads : {1, 2, 4}) {
    init_threads(threads);
    for (size_t limit : {size_t(1000), size_t(20000), size_t(200000)}) {
      game_ptr game = new_game("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16", 1 << 18);
      game->max_nodes = limit;
      watchdog_t watchdog(60);
      ASSERT_TRUE(computer_play(game.get(), 60));
      EXPECT_FALSE(watchdog.rescued());
      EXPECT_GE(game->moves_searched, limit) << threads << " threads";
      EXPECT_LE(game->moves_searched, limit + 50 * threads) << threads << " threads";
    }
  }
}

}  // namespace
