// Thinking on the opponent's time: the expected reply is played, searched
// until input arrives or the search ends by itself, and taken back.
#include "test_ponder_input.h"

#include "computer/ponder.h"
#include "inline/game.h"
#include "interface/input_handlers.h"
#include "timer/timer.h"

namespace {

bool never_stop(gamestate_t *) { return false; }

struct Ponder : PipedInput {
  // The callbacks of the engine's own search, which pondering must restore.
  void install_own_callbacks()
  {
    game->check_keyboard = never_stop;
    set_time_per_move(game, 1000);
  }
  void expect_restored(uint64_t key, size_t moves_played)
  {
    EXPECT_EQ(game->moves_played, moves_played);
    EXPECT_EQ(game->board, game->board_list + moves_played);
    EXPECT_EQ(game->board->hash, key);
    EXPECT_FALSE(game->pondering);
    EXPECT_EQ(game->check_keyboard, never_stop);
    EXPECT_EQ(game->check_clock, check_time_per_move_clock);
  }
};

}  // namespace

TEST_F(Ponder, SearchesUntilInputAndLeavesTheLineUnread)
{
  start("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  install_own_callbacks();
  const move_t e5 = find_move("e7", "e5");
  game->ponder_move = e5;
  const uint64_t key = game->board->hash;
  feed_later("d7d5\n");

  EXPECT_TRUE(computer_ponder(game, input_on_open_search, line_waits_for_command_loop));
  expect_restored(key, 0);
  EXPECT_EQ(game->ponder_move, e5) << "input ended the search: the reply is kept";
  EXPECT_EQ(unread_line(), "d7d5");
  EXPECT_EQ(printed.rfind("Hint: e5\n", 0), 0u) << printed;
  // White is to move after 1...e5: no line starts with Black's move.
  EXPECT_NE(printed.find("\n  1 "), std::string::npos) << printed;
  EXPECT_EQ(printed.find("... "), std::string::npos) << "the position after 1...e5 was searched:\n" << printed;
}

TEST_F(Ponder, ASearchThatEndsByItselfForgetsTheReply)
{
  const struct {
    const char *fen, *from, *to, *hint;
  } cases[] = {
      // The reply mates: there is nothing to search after it.
      {"8/8/8/8/8/1k6/3r3P/K7 b - - 0 1", "d2", "d1", "Hint: Rd1\n"},
      // The reply checks and leaves a single way out, played at once.
      {"r5k1/8/8/8/8/6P1/7P/7K b - - 0 1", "a8", "a1", "Hint: Ra1\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fen);
    start(c.fen);
    install_own_callbacks();
    game->ponder_move = find_move(c.from, c.to);
    const uint64_t key = game->board->hash;
    printed.clear();

    EXPECT_TRUE(computer_ponder(game, input_on_open_search, line_waits_for_command_loop));
    expect_restored(key, 0);
    EXPECT_EQ(game->ponder_move, 0u) << "no input came: the same position is not pondered again";
    EXPECT_EQ(printed.rfind(c.hint, 0), 0u) << printed;
    end_game(game);
    game = nullptr;
  }
}

TEST_F(Ponder, AReplyThatCannotBePlayedHereIsNotPondered)
{
  // The knight on e2 is pinned: its moves are generated but not legal.
  start("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
  install_own_callbacks();
  const move_t pinned = find_move("e2", "c3");
  ASSERT_NE(pinned, 0u);
  const uint64_t key = game->board->hash;
  for (move_t reply : {pinned, move_t(0)}) {
    game->ponder_move = reply;
    EXPECT_FALSE(computer_ponder(game, input_on_open_search, line_waits_for_command_loop));
    expect_restored(key, 0);
  }
  EXPECT_EQ(printed, "");
  feed("e1d1\n");
  EXPECT_EQ(unread_line(), "e1d1");
}
