// The clock: the time budget of one move from the game clock, and the
// setters that install a time control's clock check.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game.h"
#include "timer/timer.h"

namespace {

// std::free runs no destructor and releases nothing the record points to, so this deleter suits
// only games whose members own no separate memory that a test must give back.
struct game_deleter {
  void operator()(gamestate_t *g) const { std::free(g); }
};

// A bare game record: the clock only reads its clock fields.
std::unique_ptr<gamestate_t, game_deleter> clock_game(int time_left, int inc, int movestogo, int root_moves_played,
                                                      int side = 0)
{
  std::unique_ptr<gamestate_t, game_deleter> game(create_game());
  game->time_left[side] = time_left;
  game->time_inc[side] = inc;
  game->movestogo = movestogo;
  game->root_moves_played = root_moves_played;
  game->running_clock = side;
  // Set last, this puts the game clock in force, so a test that wants a fixed or unlimited time
  // calls its own setter afterwards.
  set_time_for_game(game.get());
  return game;
}

// Times are in milliseconds. A movestogo of 0 means no time control is announced, so
// root_moves_played decides how many moves the clock must last.
struct budget_case {
  const char *name;
  int time_left, inc, movestogo, root_moves_played;
  int expected;
};

const budget_case budget_cases[] = {
  {"first move plans for fifteen", 60000, 0, 0, 0, 4000},
  {"horizon grows with the game", 60000, 0, 0, 19, 1764},
  {"from the twentieth half-move twenty", 60000, 0, 0, 20, 3000},
  {"late in the game still twenty", 60000, 0, 0, 120, 3000},
  {"moves to go rule the count", 60000, 0, 10, 0, 6000},
  {"last move before the control keeps a reserve", 60000, 0, 1, 40, 57000},
  {"four moves to go keep a reserve", 60000, 0, 4, 40, 14250},
  {"five moves to go spend it all", 60000, 0, 5, 40, 12000},
  {"increment adds most of itself", 60000, 2000, 0, 20, 2400 + 1937},
  {"negative moves to go count as ten", 60000, 0, -3, 0, 6000},
  {"a clock that ran out gives a negative budget", -500, 0, 0, 20, -25},
  // The increment comes after the move: never more than the clock holds,
  // less 50 ms for the move to reach the interface.
  {"a low clock with a large increment", 500, 2000, 0, 20, 450},
  {"the last move on a low clock", 1000, 0, 1, 40, 950},
  {"a clock below the margin", 30, 1000, 0, 20, 0},
};

// How a failure and the test list show a case (rather than its bytes).
void PrintTo(const budget_case &c, std::ostream *os)
{
  *os << c.time_left << " ms left, increment " << c.inc << ", moves to go " << c.movestogo << ", half-move "
      << c.root_moves_played;
}

class BudgetTest : public ::testing::TestWithParam<budget_case> {};

TEST_P(BudgetTest, GameTimeForMove)
{
  const budget_case &c = GetParam();
  auto game = clock_game(c.time_left, c.inc, c.movestogo, c.root_moves_played);
  EXPECT_EQ(get_game_time_for_move(game.get()), c.expected) << c.name;
}

// GoogleTest accepts no spaces or punctuation in a parameter name and needs each one unique, so
// two case names may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, BudgetTest, ::testing::ValuesIn(budget_cases), [](const auto &info) {
  std::string name = info.param.name;
  for (char &ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST(Clock, BudgetUsesTheClockOfTheSideToMove)
{
  auto game = clock_game(60000, 0, 0, 0, 1);
  // Reading the wrong side's clock would give 3000 / 15 = 200 instead of 4000.
  game->time_left[0] = 3000;
  EXPECT_EQ(get_game_time_for_move(game.get()), 4000);
}

TEST(Clock, FixedTimePerMoveWinsOverTheGameClock)
{
  auto game = clock_game(60000, 0, 0, 0);
  set_time_per_move(game.get(), 2500);
  EXPECT_EQ(game->time_per_move, 2500);
  EXPECT_EQ(game->check_clock, &check_time_per_move_clock);
  EXPECT_EQ(get_game_time_for_move(game.get()), 2500);

  // Going back to the game clock must clear the fixed time, or 2500 would still win.
  set_time_for_game(game.get());
  EXPECT_EQ(game->time_per_move, 0);
  EXPECT_EQ(game->check_clock, &check_time_for_game);
  EXPECT_EQ(get_game_time_for_move(game.get()), 4000);
}

TEST(Clock, InfiniteTimeRemovesTheCheckButKeepsTheMoveTime)
{
  auto game = clock_game(60000, 0, 0, 0);
  set_time_per_move(game.get(), 700);
  set_infinite_time(game.get());
  EXPECT_EQ(game->check_clock, nullptr);
  EXPECT_EQ(game->time_per_move, 700);

  // This clears the 700 left from above; with no fixed time remaining, the budget becomes
  // unlimited.
  set_time_for_game(game.get());
  set_infinite_time(game.get());
  EXPECT_EQ(get_game_time_for_move(game.get()), UNLIMITED_TIME);
}

TEST(Clock, ChecksCompareTheTimeSinceTheStart)
{
  auto game = clock_game(60000, 0, 0, 0);
  set_time_per_move(game.get(), 1000);
  start_clock(game.get());
  EXPECT_FALSE(check_time_per_move_clock(game.get()));
  // start_time is in microseconds while budgets are in milliseconds, so moving it back simulates
  // elapsed time without sleeping.
  game->start_time -= 2000000;  // two seconds ago
  EXPECT_GE(peek_timer(game.get()), 2000);
  EXPECT_TRUE(check_time_per_move_clock(game.get()));

  set_time_for_game(game.get());
  EXPECT_FALSE(check_time_for_game(game.get()));  // 4000 ms budget
  // The shifts add up: two seconds earlier plus three now make 5000 ms, past the 4000 ms budget.
  game->start_time -= 3000000;
  EXPECT_TRUE(check_time_for_game(game.get()));
}

// A game whose search started the given milliseconds ago.
void started_ago(gamestate_t *game, int msec) { game->start_time = get_timer() - static_cast<uint64_t>(msec) * 1000; }

TEST(Clock, ExtraTimeDoublesTheBudgetWithinAQuarterOfTheClock)
{
  auto game = clock_game(60000, 0, 0, 20);  // budget 3000 ms
  allow_extra_time(game.get());
  EXPECT_EQ(game->extra_time, 3000);
  // 4500 ms lies past the plain budget but within the doubled 6000, so only the extension keeps
  // the search alive.
  started_ago(game.get(), 4500);
  EXPECT_FALSE(check_time_for_game(game.get()));
  started_ago(game.get(), 6100);
  EXPECT_TRUE(check_time_for_game(game.get()));

  auto short_clock = clock_game(60000, 0, 5, 20);  // budget 12000 ms, a quarter is 15000
  allow_extra_time(short_clock.get());
  // Doubling would reach 24000, so the extension is cut to 15000 - 12000 = 3000.
  EXPECT_EQ(short_clock->extra_time, 3000);
  auto last_move = clock_game(60000, 0, 1, 20);  // the budget is most of the clock
  allow_extra_time(last_move.get());
  EXPECT_EQ(last_move->extra_time, 0);

  auto fixed = clock_game(60000, 0, 0, 20);
  set_time_per_move(fixed.get(), 1000);
  allow_extra_time(fixed.get());
  EXPECT_EQ(fixed->extra_time, 0);
}

TEST(Clock, IterationsStartUntilHalfTheBudgetOrToTheEndOfAFixedTime)
{
  auto game = clock_game(60000, 0, 0, 20);  // budget 3000 ms
  started_ago(game.get(), 1200);
  EXPECT_TRUE(may_start_iteration(game.get(), false));
  EXPECT_FALSE(may_start_iteration(game.get(), true));  // a settled move stops at 1050 ms
  // A best move that took all of the last iteration's nodes stops at 750 ms,
  // one that took a fifth of them at 1950 ms.
  EXPECT_FALSE(may_start_iteration(game.get(), false, 1000));
  started_ago(game.get(), 1600);
  EXPECT_FALSE(may_start_iteration(game.get(), false));
  EXPECT_TRUE(may_start_iteration(game.get(), false, 200));
  allow_extra_time(game.get());
  EXPECT_TRUE(may_start_iteration(game.get(), false));

  set_time_per_move(game.get(), 2000);
  started_ago(game.get(), 1900);
  EXPECT_TRUE(may_start_iteration(game.get(), true));
  set_infinite_time(game.get());
  EXPECT_TRUE(may_start_iteration(game.get(), false));
}

TEST(Clock, TimerCountsMicroseconds)
{
  const uint64_t a = get_timer();
  const uint64_t b = get_timer();
  EXPECT_GE(b, a);
  // The unsigned difference would wrap to a huge value if the timer ran backwards, failing this
  // bound too.
  EXPECT_LT(b - a, 1000000u);
}

}  // namespace
