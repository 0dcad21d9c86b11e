// Which command a line is: the order of the dispatch table and its rules.
#include <gtest/gtest.h>

#include "interface/commands.h"
#include "interface/dispatch.h"

namespace {

// Looks lines up in the command table and compares the handler found, without running it. The
// result depends on the order of the entries, on the UCI flag of the loop state and on the global
// prompt flag, and the tests vary each of these or pin it down. The last test looks at the keyword
// that matched, because it carries the rule for a line that arrives during a search. A loop state
// with no game is enough for all of this.
loop_state_t console_loop()
{
  // Clearing the state leaves the UCI flag false, so tests start in console mode and switch it on
  // themselves where they need it.
  loop_state_t loop = {};
  loop.in_play = true;
  loop.my_colour = BLACK;
  loop.depth = 60;
  loop.nps = -1;
  return loop;
}

// Gives null when no entry matches, so a failed lookup shows up as an unequal handler and not as a
// crash.
command_handler_t handler_of(const loop_state_t &loop, const char *line)
{
  const command_t *command = find_command(&loop, line);
  return command ? command->handler : nullptr;
}

}  // namespace

TEST(InterfaceDispatch, TableHasEveryEntryEndingWithTheMove)
{
  // An assertion, so that index 77 below is not read from a shorter table. A new command changes
  // both numbers.
  ASSERT_EQ(command_table_size(), 78);
  // The move entry takes lines that no earlier entry has claimed. An entry placed after it would
  // not be reached.
  EXPECT_EQ(command_table()[77].handler, handle_move);
  EXPECT_EQ(command_table()[0].handler, handle_xboard);
}

TEST(InterfaceDispatch, FirstMatchingEntryWins)
{
  loop_state_t loop = console_loop();
  // Longer forms must stand before the shorter ones that also fit them: "force setboard" begins
  // with the word "force", and "test legal movegen" with "test". Were the short entry first, it
  // would take the line and the long one would be dead.
  struct {
    const char *line;
    command_handler_t handler;
  } cases[] = {
      {"go", handle_go},
      {"isready", handle_move},            // a UCI word outside UCI mode
      {"sd 8", handle_sd},
      {"st inf", handle_st_inf},           // before "st"
      {"st 5", handle_st},
      {"playother", handle_playother},
      {"test movegen", handle_test_movegen},
      {"test legal movegen", handle_test_legal_movegen},
      {"test foo", handle_test_unknown},
      {"lperft 3", handle_lperft},         // before "perft"
      {"egtpath syzygy /tb", handle_egtpath_syzygy},
      {"egtpath gaviota /tb", handle_egtpath},
      {"force setboard 8/8 w", handle_force_setboard},
      {"force", handle_force},
      {"setboard 8/8 w", handle_setboard},
      {"takeback", handle_remove},
      {"remove", handle_remove},
      {"undo", handle_undo},
      {"easy", handle_ponder_off},
      {"ponder off", handle_ponder_off},
      {"ponder on", handle_ponder_on},
      {"hard", handle_ponder_on},
      {"ponder", handle_move},             // neither exact form
      {"post", handle_post},
      {"nopost", handle_nopost},
      {"?", handle_ignored},
      {"ping 7", handle_ping},
      {"time 100", handle_time},
      {"otim 100", handle_ignored},
      {"nps 1000", handle_nps},
      {"maxnodes 1000", handle_maxnodes},
      {"level 40 5 0", handle_level},
      {"help me", handle_help},
      {"new", handle_new},
      {"newt", handle_move},
      {"quit", handle_quit},
      {"exit", handle_quit},
      {"bye", handle_quit},
      {"eval", handle_eval},
      {"board", handle_board},
      {"board on", handle_board_switch},
      {"fen", handle_fen},
      {"moves", handle_moves},
      {"pseudomoves", handle_pseudomoves},
      {"readepd x.epd", handle_readfen},
      {"!ls", handle_shell},
      {"e2e4", handle_move},
      {"cores 4", handle_threads},
      {"memory 64", handle_memory},
      {"book off", handle_book},
      {"analyze", handle_analyse},
      {"protover 2", handle_protover},
      {"draw", handle_draw},
      {"pause", handle_pause},
      {"resume", handle_resume},
      {"bk", handle_bk},
      {"hint", handle_hint},
      {"variant crazyhouse", handle_variant},
      {"ics freechess.org", handle_ignored},
      {"computer", handle_ignored},
      {"rating 2100 1800", handle_ignored},
      {"result 1-0 {White mates}", handle_result},
      {".", handle_ignored},
  };
  for (const auto &c : cases) EXPECT_EQ(handler_of(loop, c.line), c.handler) << c.line;
}

// A command is the first word of the line: a word inside an argument (a
// name, a file name, a book path) does not make the line another command.
TEST(InterfaceDispatch, CommandsAreWordsAtTheStartOfTheLine)
{
  loop_state_t loop = console_loop();
  // The arguments here hold words that are commands elsewhere, such as hard, go, help and
  // takeback. In "test movegenx" the second word runs on past "movegen", so the line falls through
  // to the entry for unknown tests.
  struct {
    const char *line;
    command_handler_t handler;
  } cases[] = {
      {"name Komodo Dragon", handle_ignored},
      {"name hardgoer", handle_ignored},
      {"option Opening book (polyglot)=/books/help/go.bin", handle_option},
      {"readfen /tmp/go/hard.epd", handle_readfen},
      {"readepd random-remove.epd", handle_readfen},
      {"book /tmp/hard/takeback.bin", handle_book},
      {"result 1/2-1/2 {Draw by repetition}", handle_result},
      {"algo 1", handle_move},   // no command in the line
      {"xsd 8", handle_move},
      {"list files", handle_move},
      {"gone", handle_move},
      {"posting", handle_move},
      {"st\t5", handle_st},     // a tab separates as well as a blank
      {"test movegenx", handle_test_unknown},
  };
  for (const auto &c : cases) EXPECT_EQ(handler_of(loop, c.line), c.handler) << c.line;
}

TEST(InterfaceDispatch, EmptyLinesMatchNothing)
{
  loop_state_t loop = console_loop();
  // Even the move entry does not take an empty line, so callers of find_command must be ready for
  // a null result.
  EXPECT_EQ(find_command(&loop, ""), nullptr);
}

TEST(InterfaceDispatch, UciEntriesOnlyInUciMode)
{
  loop_state_t loop = console_loop();
  EXPECT_EQ(handler_of(loop, "isready"), handle_move);
  // The same line goes to a different handler once the UCI flag is set below, so the UCI entry for
  // go must be tried before the console one.
  EXPECT_EQ(handler_of(loop, "go depth 6"), handle_go);
  EXPECT_EQ(handler_of(loop, "position startpos"), handle_move);
  EXPECT_EQ(handler_of(loop, "name Fast position"), handle_ignored);
  // Only the flag changes. The table is the same, and its UCI entries begin to match.
  loop.uci_mode = true;
  EXPECT_EQ(handler_of(loop, "isready"), handle_isready);
  EXPECT_EQ(handler_of(loop, "go depth 6"), handle_uci_go);
  EXPECT_EQ(handler_of(loop, "position startpos moves e2e4"), handle_position);
  // Every option, known or not, goes to the one option entry.
  EXPECT_EQ(handler_of(loop, "setoption name Hash value 64"), handle_setoption);
  EXPECT_EQ(handler_of(loop, "setoption name Threads value 2"), handle_setoption);
  EXPECT_EQ(handler_of(loop, "setoption name Style value Risky"), handle_setoption);
  EXPECT_EQ(handler_of(loop, "stop"), handle_ignored);
}

TEST(InterfaceDispatch, ShellEscapeOnlyWithThePrompt)
{
  loop_state_t loop = console_loop();
  // The prompt flag is global and outlives the test, so its value is put back at the end. The
  // checks in between are expectations, which do not leave the function early, so the restore is
  // reached even when one fails.
  bool saved = prompt;
  prompt = true;
  EXPECT_EQ(handler_of(loop, "!echo"), handle_shell);
  prompt = false;
  EXPECT_EQ(handler_of(loop, "!echo"), handle_move);
  prompt = saved;
}

TEST(InterfaceDispatch, WhatEachLineDoesWhileTheEngineThinks)
{
  // The rule belongs to the keyword and not to the handler: "easy" is carried out at once and
  // "ponder off" is held, though both lead to the same handler. The match differs too: "?!" still
  // counts as "?", and "stop now" as "stop", but "quit now" is not "quit" and waits.
  const struct {
    const char *line;
    while_thinking_t rule;
  } cases[] = {
      {"random", CARRIED_OUT},  {"easy", CARRIED_OUT},   {"hard", CARRIED_OUT},     {"post", CARRIED_OUT},
      {"nopost", CARRIED_OUT},  {"?", MOVES_NOW},        {"?!", MOVES_NOW},         {"stop", MOVES_NOW},
      {"stop now", MOVES_NOW},  {"otim 100", DROPPED},   {"time 100", DROPPED},     {"pause", PAUSES_CLOCK},
      {"quit", ENDS_PROGRAM},   {"ponder off", HELD_FOR_LATER}, {"ponder on", HELD_FOR_LATER},
      {"exit", HELD_FOR_LATER}, {"bye", HELD_FOR_LATER}, {"quit now", HELD_FOR_LATER}, {"stopped", HELD_FOR_LATER},
      {"timer", HELD_FOR_LATER}, {"resume", HELD_FOR_LATER}, {"ping 3", HELD_FOR_LATER}, {"e2e4", HELD_FOR_LATER},
  };
  const loop_state_t loop = console_loop();
  for (const auto &c : cases) {
    const keyword_t *keyword = nullptr;
    // The optional third argument receives the keyword that matched. The assertion stops the test
    // when nothing was found, before the null pointer is read.
    ASSERT_NE(find_command(&loop, c.line, &keyword), nullptr) << c.line;
    EXPECT_EQ(keyword->while_thinking, c.rule) << c.line;
  }
  // Outside UCI "stop" is no command of the loop: it is read as a move.
  EXPECT_EQ(handler_of(loop, "stop"), handle_move);
}
