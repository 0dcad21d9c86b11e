// The handlers' effect on the loop state and the game: time control,
// limits, table size, force and analysis.
#include <gtest/gtest.h>

#include "game.h"
#include "hash/hashtable.h"
#include "interface/commands.h"
#include "support.h"
#include "timer/timer.h"

namespace {

// Passes whole command lines straight to the handlers and checks the fields they leave in the loop
// state and in its game. Dispatch is not involved, so each line carries its command word and the
// test picks the handler. SetUp builds a new loop state and game for each test, and commands
// within a test build on one another. That is how the tests show that a refused line keeps the
// earlier setting.
struct InterfaceCommands : testing::Test {
  static void SetUpTestSuite() { init_engine_once(); }

  void SetUp() override
  {
    // Clearing the whole state first leaves the fields not named below at zero. Play starts on
    // with Black as the engine's colour, so that the force, go and analyse tests can see these
    // values change.
    loop = {};
    loop.in_play = true;
    loop.my_colour = BLACK;
    loop.depth = 60;
    loop.nps = -1;
    loop.hash_size = DEFAULT_HASH_SIZE;
    loop.game = create_game();
    start_new_game(loop.game);
  }
  // The game made in SetUp belongs to the fixture and is ended here, after the test body has
  // finished with it.
  void TearDown() override { end_game(loop.game); }

  // As a member it is constructed before SetUp runs and destroyed after TearDown, so its lifetime
  // encloses all that a test does.
  interface_state_keeper_t kept_state;
  loop_state_t loop;
};

}  // namespace

TEST_F(InterfaceCommands, LevelSetsBothClocksAndThePeriod)
{
  handle_level(&loop, "level 40 5 0");
  gamestate_t *game = loop.game;
  EXPECT_EQ(game->time_left[0], 299900);
  EXPECT_EQ(game->time_left[1], 299900);
  EXPECT_EQ(game->movestotc, 40);
  // No move has been played yet, so the moves still to go equal the whole period.
  EXPECT_EQ(game->movestogo, 40);
  EXPECT_EQ(game->time_inc[1], 0);
  EXPECT_EQ(game->time_per_move, 0);
  EXPECT_EQ(game->check_clock, check_time_for_game);

  handle_level(&loop, "level 0 2 12");
  EXPECT_EQ(game->time_left[0], 120000);
  EXPECT_EQ(game->time_inc[0], 12000);
  EXPECT_EQ(game->movestotc, 0);

  // A fixed time per move switches the clock check but leaves the increment of 12000 from the last
  // level command, which is checked again below.
  handle_st(&loop, "st 3");
  handle_level(&loop, "level x y z");  // refused: the fixed time per move stays
  EXPECT_EQ(game->time_per_move, 3000);
  EXPECT_EQ(game->check_clock, check_time_per_move_clock);
  EXPECT_EQ(game->time_inc[0], 12000);
}

TEST_F(InterfaceCommands, TimeSetsBothClocks)
{
  handle_time(&loop, "time 30000");
  EXPECT_EQ(loop.game->time_left[0], 299900);
  EXPECT_EQ(loop.game->time_left[1], 299900);
  EXPECT_EQ(loop.game->check_clock, check_time_for_game);
  handle_time(&loop, "time");  // no number: the clocks stay
  EXPECT_EQ(loop.game->time_left[0], 299900);
  // Against a fixed time per move the clocks are noted and the time per
  // move still rules.
  handle_st(&loop, "st 2");
  handle_time(&loop, "time 100000");
  // 100000 hundredths are 1000000 ms, less the reserve of 100.
  EXPECT_EQ(loop.game->time_left[0], 999900);
  EXPECT_EQ(loop.game->time_per_move, 2000);
  EXPECT_EQ(loop.game->check_clock, check_time_per_move_clock);
  // An accepted level ends the fixed time per move, so the time command after it keeps the game
  // clock in charge: 60000 - 100 = 59900.
  handle_level(&loop, "level 40 5 0");
  handle_time(&loop, "time 6000");
  EXPECT_EQ(loop.game->check_clock, check_time_for_game);
  EXPECT_EQ(loop.game->time_left[0], 59900);
}

TEST_F(InterfaceCommands, TimePerMoveAndNodeRate)
{
  handle_st(&loop, "st 2.5");
  EXPECT_EQ(loop.time_per_move, 2500);
  EXPECT_EQ(loop.game->time_per_move, 2500);
  EXPECT_EQ(loop.game->check_clock, check_time_per_move_clock);
  handle_st(&loop, "st x");  // refused: the time per move stays
  EXPECT_EQ(loop.time_per_move, 2500);
  handle_st(&loop, "st -1");
  EXPECT_EQ(loop.game->time_per_move, 2500);

  handle_nps(&loop, "nps 100000");
  EXPECT_EQ(loop.nps, 100000);
  // The node limit follows from rate and time together: 100000 * 2500 / 1000. Either command must
  // work it out again, as the st 1 below does with 1000 ms.
  EXPECT_EQ(loop.game->max_nodes, 250000u);
  handle_st(&loop, "st 1");
  EXPECT_EQ(loop.game->max_nodes, 100000u);
  handle_nps(&loop, "nps");  // refused: the rate and the limit stay
  EXPECT_EQ(loop.nps, 100000);
  EXPECT_EQ(loop.game->max_nodes, 100000u);

  handle_st_inf(&loop, "st inf");
  // With no limit on time there is no clock check to call, hence the null pointer.
  EXPECT_EQ(loop.game->check_clock, nullptr);
}

TEST_F(InterfaceCommands, NodeLimit)
{
  handle_maxnodes(&loop, "maxnodes 123456");
  EXPECT_EQ(loop.game->max_nodes, 123456u);
  handle_maxnodes(&loop, "maxnodes lots");  // refused: the limit stays
  EXPECT_EQ(loop.game->max_nodes, 123456u);
  // A missing number sets the limit to 0, while an unreadable one is refused. The sd command
  // differs: without a number it keeps its depth.
  handle_maxnodes(&loop, "maxnodes");
  EXPECT_EQ(loop.game->max_nodes, 0u);
}

TEST_F(InterfaceCommands, DepthLimit)
{
  handle_sd(&loop, "sd 8");
  EXPECT_EQ(loop.depth, 8);
  handle_sd(&loop, "sd");
  EXPECT_EQ(loop.depth, 8);
  handle_sd(&loop, "sd -2147483648");  // refused: the depth stays
  EXPECT_EQ(loop.depth, 8);
  handle_sd(&loop, "sd 0");
  EXPECT_EQ(loop.depth, 8);
  handle_sd(&loop, "sd 99999999999");
  EXPECT_EQ(loop.depth, INT_MAX);  // the root driver caps it
}

TEST_F(InterfaceCommands, MemoryResizesTheTableAtOnce)
{
  handle_memory(&loop, "memory 64");
  EXPECT_EQ(loop.hash_size, 3866624u);
  // The loop keeps the requested 3866624 entries, which lie between 2^21 = 2097152 and 2^22 =
  // 4194304, so the game's table size takes the lower power.
  EXPECT_EQ(loop.game->default_hash_size, 2097152u);  // rounded down to a power of two
  handle_memory(&loop, "memory");
  EXPECT_EQ(loop.hash_size, 3866624u);
  handle_memory(&loop, "memory -1");
  EXPECT_EQ(loop.hash_size, 3866624u);
}

TEST_F(InterfaceCommands, GoCountsTheMovesToTheTimeControl)
{
  handle_level(&loop, "level 40 5 0");
  handle_force(&loop, "force");
  EXPECT_FALSE(loop.in_play);
  handle_go(&loop, "go");
  EXPECT_TRUE(loop.in_play);
  // White is to move in the start position, so go hands the engine White although SetUp gave it
  // Black.
  EXPECT_EQ(loop.my_colour, WHITE);
  EXPECT_EQ(loop.game->movestogo, 40);
}

TEST_F(InterfaceCommands, AnalyseStopsPlayingAndMarksTheGame)
{
  handle_analyse(&loop, "analyze");
  EXPECT_FALSE(loop.in_play);
  EXPECT_TRUE(loop.game->analysing);
}

TEST_F(InterfaceCommands, BookNameIsKeptUntilOff)
{
  // Blanks on both sides of the name must go, or they would become part of the path.
  handle_book(&loop, "book   /books/none.bin  ");
  // The assertion ends the test on a null name before the string comparison reads through it.
  ASSERT_NE(loop.pgbook_file, nullptr);
  EXPECT_STREQ(loop.pgbook_file, "/books/none.bin");
  handle_book(&loop, "book off");
  EXPECT_EQ(loop.pgbook_file, nullptr);
  EXPECT_EQ(loop.game->book, nullptr);
}
