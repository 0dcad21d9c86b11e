// Analysis: the position is searched until input arrives, and the line is
// left for the command loop, which carries it out and starts the analysis
// again.
#include "test_ponder_input.h"

#include <cstdlib>
#include <sstream>

#include "computer/analyse.h"
#include "computer/computer.h"
#include "interface/input_handlers.h"
#include "interface/input_move.h"
#include "timer/timer.h"

namespace {

struct Analyse : PipedInput {
  gamestate_t *start_analysis(const char *fen)
  {
    start(fen);
    game->analysing = true;
    game->check_keyboard = keyboard_input_on_move;
    set_infinite_time(game);
    return game;
  }
  void expect_callbacks_restored()
  {
    EXPECT_FALSE(game->pondering);
    EXPECT_EQ(game->ponder_move, 0u);
    EXPECT_EQ(game->check_keyboard, keyboard_input_on_move);
    EXPECT_EQ(game->check_clock, nullptr);
  }
};

std::string first_line(const std::string &lines) { return lines.substr(0, lines.find('\n')); }

std::string last_line(const std::string &lines)
{
  std::istringstream in(lines);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return last;
}

// The score of the last thinking line.
int last_score(const std::string &lines)
{
  int iteration = 0, score = 0;
  std::sscanf(last_line(lines).c_str(), "%d %d", &iteration, &score);
  return score;
}

}  // namespace

TEST_F(Analyse, StopsByItselfWhenThereIsNothingMoreToFind)
{
  const struct {
    const char *fen;
    bool prints;
  } cases[] = {
      {"k7/8/2K5/8/8/8/8/6R1 w - - 0 1", true},  // mate in two: found, then nothing more to learn
      {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", false},  // checkmated
      {"k7/8/1Q6/8/8/8/8/K7 b - - 0 1", false},   // stalemate
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fen);
    start_analysis(c.fen);
    printed.clear();
    const uint64_t key = game->board->hash;
    EXPECT_TRUE(computer_analyse(game, input_on_open_search));
    EXPECT_TRUE(game->analysing) << "the next line starts the analysis again";
    EXPECT_EQ(game->moves_played, 0u);
    EXPECT_EQ(game->board->hash, key);
    expect_callbacks_restored();
    if (c.prints)
      EXPECT_GT(last_score(printed), 15000) << printed;
    else
      EXPECT_EQ(printed, "");
    end_game(game);
    game = nullptr;
  }
}

// A line that arrives while the position is searched stops the search and
// is not read by it: the command loop takes it.
TEST_F(Analyse, ALineStopsTheSearchAndIsLeftForTheCommandLoop)
{
  start_analysis("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  ASSERT_TRUE(input_move(game, "e4"));
  feed_later("undo\n");
  EXPECT_TRUE(computer_analyse(game, input_on_open_search));
  late_writer.join();
  EXPECT_TRUE(game->analysing);
  EXPECT_EQ(game->moves_played, 1u) << "the position is as it was";
  expect_callbacks_restored();
  EXPECT_NE(first_line(printed).find("   1. ... "), std::string::npos) << printed;
  EXPECT_EQ(unread_line(), "undo");
}

// A node limit left from "nps" and "st" does not cut the analysis short (it
// would stop each search at once, and the analysis would start over and
// over); the game keeps its limit for its own moves.
TEST_F(Analyse, ANodeLimitDoesNotStopTheAnalysis)
{
  start_analysis("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  game->max_nodes = 1000;
  feed_later("exit\n", 300);
  EXPECT_TRUE(computer_analyse(game, input_on_open_search));
  late_writer.join();
  EXPECT_GT(game->moves_searched, 1000u);
  EXPECT_EQ(game->max_nodes, 1000u);
  EXPECT_EQ(unread_line(), "exit");
}

TEST_F(Analyse, EndOfInputEndsTheAnalysis)
{
  start_analysis("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  close_input();
  EXPECT_TRUE(computer_analyse(game, input_on_open_search));
  EXPECT_TRUE(game->analysing) << "the command loop meets the end of input and ends the program";
  expect_callbacks_restored();
}
