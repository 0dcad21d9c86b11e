// What the engine does with input that arrives while it thinks: lines are
// fed through a pipe that stands in for standard input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "game.h"
#include "inline/game.h"
#include "interface/command_loop.h"
#include "interface/input_handlers.h"
#include "misc/input_reader.h"
#include "piped_input.h"
#include "rules/move_text.h"
#include "timer/timer.h"
#include "vesk.h"

namespace {

// Calls the functions with which a search looks at its input, without running a search. A call
// deals with one line at most and returns true when the search should stop. Lines that must wait
// for the engine's move go to a held queue, read back with take_held_line, while a line that ends
// the search stays in the input queue for take_input_line. Each test has its own pipe and its own
// game, but pondering and posting are global settings.
struct InterfaceInputHandlers : testing::Test {
  static void SetUpTestSuite()
  {
    initialise_vesk();
    // The real standard input has to be saved before the first SetUp puts a pipe in its place.
    saved_stdin = save_standard_input();
  }
  static void TearDownTestSuite() { restore_standard_input(saved_stdin); }

  void SetUp() override
  {
    writer = pipe_standard_input();
    // A fatal failure in SetUp keeps the test body from running without a pipe.
    ASSERT_GE(writer, 0);
    game = create_game();
    start_new_game(game);
  }
  void TearDown() override
  {
    // Closing the write end is what gives the reader its end of input.
    if (writer >= 0) close(writer);
    end_game(game);
  }

  // The assertion returns only from this helper. The test that called it goes on, with the failure
  // recorded.
  void feed(const char *text) { ASSERT_TRUE(write_standard_input(writer, text)); }

  // Runs a handler and returns what it printed.
  template <typename F>
  std::string printed_by(F handler)
  {
    testing::internal::CaptureStdout();
    handler();
    // Flushed while the capture is still on, so that text waiting in the buffer counts for this
    // handler and not for a later one.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

  static int saved_stdin;
  int writer = -1;
  gamestate_t *game = nullptr;
};

int InterfaceInputHandlers::saved_stdin = -1;

}  // namespace

TEST_F(InterfaceInputHandlers, NothingWaitingMeansSearchOn)
{
  EXPECT_FALSE(keyboard_input_on_move(game));
  EXPECT_FALSE(uci_keyboard_input_on_move(game));
  EXPECT_FALSE(input_on_open_search(game));
  feed("e2e4\n");
  EXPECT_TRUE(input_on_open_search(game));  // only looks
  // The same answer twice shows that the line was not taken from the queue.
  EXPECT_TRUE(input_on_open_search(game));
}

TEST_F(InterfaceInputHandlers, OpenSearchAnswersWhatLeavesThePositionAlone)
{
  // The two flags are the answers for pondering and for analysis. Only "." differs between them. A
  // match needs the whole word, so "pinged" is left to the command loop, and so is ". x".
  const struct {
    const char *line;
    bool pondering, analysing;
  } cases[] = {
      {"ping 3", true, true}, {"pause", true, true}, {".", false, true},     {"hint", true, true},
      {"bk", true, true},    {"e2e4", false, false}, {"new", false, false}, {"exit", false, false},
      {"undo", false, false}, {"pinged", false, false}, {". x", false, false},  {"post", true, true},
      {"nopost", true, true}, {"easy", false, false},  {"time 100", false, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(line_is_answered_in_search(c.line, false), c.pondering) << c.line;
    EXPECT_EQ(line_is_answered_in_search(c.line, true), c.analysing) << c.line;
  }

  // In analysis of the start position, a search stood two plies below it.
  game->analysing = true;
  // No search runs here to record its root, so the test does it by hand, and before the two moves,
  // so that root and current position differ as they would deep in a search.
  game->root_board = game->board;
  game->root_moves_played = 0;
  playmove(game, move_string_to_move(game, "e2e4"));
  playmove(game, move_string_to_move(game, "e7e5"));
  feed("ping 8\n.\nbk\nhint\nundo\n");
  std::string answers;
  // Four calls for the four lines that can be answered. None may stop the search. The fifth line,
  // undo, would change the position, so the next call reports it and leaves it in the queue.
  for (int n = 0; n < 4; n++)
    answers += printed_by([&] { EXPECT_FALSE(input_on_open_search(game)); });
  EXPECT_EQ(answers, "pong 8\n no book moves\n\n") << "no hint before the search has stored a move";
  EXPECT_TRUE(input_on_open_search(game));
  char line[MAX_INPUT_LINE + 1];
  ASSERT_TRUE(take_input_line(line));
  EXPECT_STREQ(line, "undo");
  // Takes back e7e5 and e2e4, so the game is at its start again before it is ended.
  takeback(game);
  takeback(game);
}

TEST_F(InterfaceInputHandlers, OwnMoveStopsOnQuestionMarkAndStop)
{
  feed("?\nstop\n");
  EXPECT_TRUE(keyboard_input_on_move(game));
  EXPECT_TRUE(keyboard_input_on_move(game));
  // Both lines were used up by the calls above, so with nothing waiting the search goes on.
  EXPECT_FALSE(keyboard_input_on_move(game));
}

TEST_F(InterfaceInputHandlers, OwnMoveHoldsLinesForAfterTheMove)
{
  feed("ping 3\ne2e4\notim 100\ntime 100\n\nfen\nping 4\n");
  // Seven lines, the empty one included, need seven calls. Even a ping gets no answer here, unlike
  // in the open search.
  for (int n = 0; n < 7; n++)
    EXPECT_EQ(printed_by([&] { EXPECT_FALSE(keyboard_input_on_move(game)); }), "");
  // The line e2e4 was only stored, not played on the game being searched.
  EXPECT_EQ(game->moves_played, 0u);
  EXPECT_FALSE(input_line_waiting());
  // Carried out once the move has been sent, in the order they came; the
  // clock lines are the search's own business.
  char line[MAX_INPUT_LINE + 1];
  // Of the seven lines, the two clock lines and the empty one are gone, which leaves four.
  for (const char *held : {"ping 3", "e2e4", "fen", "ping 4"}) {
    ASSERT_TRUE(lines_held());
    ASSERT_TRUE(take_held_line(line));
    EXPECT_STREQ(line, held);
  }
  EXPECT_FALSE(lines_held());
  EXPECT_FALSE(take_held_line(line));
}

TEST_F(InterfaceInputHandlers, LinesThatEndOrChangeTheGameCallTheMoveOff)
{
  const struct {
    const char *line;
    bool calls_off;
  } cases[] = {
      {"new", true},          {"force", true},       {"setboard 8/8/8/8/8/8/8/K1k5 w - - 0 1", true},
      {"undo", true},         {"remove", true},      {"takeback", true},
      {"result 1-0 {White mates}", true},            {"force setboard 8/8/8/8/8/8/8/K1k5 w - -", true},
      {"newer", false},       {"forced", false},     {"ping 1", false},
      {"e2e4", false},        {"?", false},          {"otim 100", false},
  };
  for (const auto &c : cases) EXPECT_EQ(line_calls_off_engine_move(c.line), c.calls_off) << c.line;

  // The search stops; the line is left for the command loop, and the ping
  // before it is held, to be answered after the search, before the loop
  // carries out the line.
  feed("ping 5\nforce\nping 6\n");
  // Only the line at the front counts. While "ping 5" is there, the force behind it has no effect
  // yet; the next call holds the ping and brings force to the front.
  EXPECT_FALSE(engine_move_called_off());
  EXPECT_FALSE(keyboard_input_on_move(game));
  EXPECT_TRUE(engine_move_called_off());
  EXPECT_EQ(printed_by([&] { EXPECT_TRUE(keyboard_input_on_move(game)); }), "");
  // The handler removes itself from the game, so the search cannot go on to read lines meant for
  // the command loop.
  EXPECT_EQ(game->check_keyboard, nullptr) << "a stopped search reads no more";
  EXPECT_TRUE(engine_move_called_off());
  char line[MAX_INPUT_LINE + 1];
  ASSERT_TRUE(take_held_line(line));
  EXPECT_STREQ(line, "ping 5");
  EXPECT_FALSE(lines_held());
  ASSERT_TRUE(take_input_line(line));
  EXPECT_STREQ(line, "force");
  // The second ping came after force and was never held, so it is read from the input queue, in
  // its original place.
  ASSERT_TRUE(take_input_line(line));
  EXPECT_STREQ(line, "ping 6");
}

TEST_F(InterfaceInputHandlers, OwnMoveSwitchesPonderingAndPosting)
{
  // Both settings are global and are changed below, so they are saved here and put back at the end
  // for the tests that follow.
  const bool saved = may_ponder;
  const output_function_t saved_output = default_xboard_output;
  feed("hard\neasy\nnopost\npost\n");
  keyboard_input_on_move(game);
  EXPECT_TRUE(may_ponder);
  keyboard_input_on_move(game);
  EXPECT_FALSE(may_ponder);
  keyboard_input_on_move(game);
  EXPECT_EQ(default_xboard_output, nullptr);
  // The default output serves later searches, and the game has a pointer of its own. Clearing just
  // the default would leave the current search printing.
  EXPECT_EQ(game->xboard_output, nullptr) << "the running search is silent at once";
  keyboard_input_on_move(game);
  EXPECT_NE(default_xboard_output, nullptr);
  EXPECT_NE(game->xboard_output, nullptr);
  // Commands are words at the start of the line, not text inside one.
  feed("name Hardy Easton\nwhat is easy\nhardly\nshipping 4\n");
  for (int n = 0; n < 4; n++)
    EXPECT_EQ(printed_by([&] { EXPECT_FALSE(keyboard_input_on_move(game)); }), "");
  EXPECT_FALSE(may_ponder);
  char line[MAX_INPUT_LINE + 1];
  for (const char *held : {"name Hardy Easton", "what is easy", "hardly", "shipping 4"}) {
    ASSERT_TRUE(take_held_line(line));
    EXPECT_STREQ(line, held);
  }
  may_ponder = saved;
  set_xboard_output_function(saved_output);
}

TEST_F(InterfaceInputHandlers, PauseDoesNotCountAgainstTheMove)
{
  game->start_time = get_timer();
  uint64_t before = game->start_time;
  feed("pause\nnot yet\n");
  // The handler does not return from a pause until it reads "resume", so that line has to come
  // from a second thread. The thread uses the fixture's pipe and must be joined before the test
  // ends.
  std::thread resume([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    feed("resume\n");
  });
  EXPECT_FALSE(keyboard_input_on_move(game));
  resume.join();
  // The start time is moved forward by the length of the pause, so elapsed time is counted without
  // it. The bound is a little under the 60 ms sleep, which leaves some room for timing.
  EXPECT_GE(game->start_time - before, 50000u);
  // The line typed during the pause waits for the move.
  char line[MAX_INPUT_LINE + 1];
  ASSERT_TRUE(take_held_line(line));
  EXPECT_STREQ(line, "not yet");
}

TEST_F(InterfaceInputHandlers, UciSearchHearsPonderhitAndStop)
{
  // The normal clock check is set up first and then held back. After ponderhit it must be the
  // active check again, while the search goes on.
  set_time_for_game(game);
  hold_clock_until_ponderhit(game);
  feed("ponderhit\nisready\nstop\n");
  EXPECT_FALSE(uci_keyboard_input_on_move(game));
  EXPECT_EQ(game->check_clock, check_time_for_game);
  // This call meets "isready", which must not end the search. Only the stop after it does.
  EXPECT_FALSE(uci_keyboard_input_on_move(game));
  EXPECT_TRUE(uci_keyboard_input_on_move(game));
}
