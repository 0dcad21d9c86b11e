/*
 * Keeps the help texts in one constant table and prints from it to standard output. print_help
 * looks the topic up by exact name and prints its entry; "all" prints every entry that has a text,
 * and an unknown name gets the list of topics instead. Each loop over the table runs until it
 * meets a null topic, so the closing row of nulls must stay last.
 */
#include "interface/help.h"

#include <cstdio>
#include <cstring>

// Each row holds the topic to look up, the synopsis and the text. A null synopsis means that the
// topic serves as its own heading, and a null text means that there is nothing to print. Texts end
// with a newline of their own, because print_entry adds just one more for the empty line. The
// topic need not be the command: "bench" describes "test benchmark", and "analyze" is found only
// as "analyse". Row order is also the order of the printed output.
const help_topic_t help_topic[] = {
    {"all", nullptr, nullptr},
    {"analyse", "analyse, analyze",
     "  Analyse the current position.\n"},
    {"colour", "colour on|off",
     "  Switches use of colour to represent the different squares on the\n"
     "  printed board on or off. Useful for terminals that cannot display colour\n"
     "  or that don't understand ANSI escape codes.\n"},
    {"bench", "test benchmark [depth]",
     "  Perform a benchmark test to the specified depth. The returned node-count\n"
     "  can be used as a validation that the program is working correctly while\n"
     "  the reported time can be used as a performance measure on the current\n"
     "  system.\n"},
    {"board", "board [on|off]",
     "  Print the current board position, or toggles automatic printing of the\n"
     "  current position on and off.\n"},
    {"book", "book [filename|off]",
     "  Set the name of the (polyglot) opening book file to use.\n"
     "  'book off' switches off the opening book.\n"},
    {"cores", "cores N, threads N",
     "  Use N cores/threads for the search.\n"},
    {"fen", nullptr,
     "  Print the FEN representation of the current board position.\n"},
    {"force", nullptr,
     "  Switch to 'force' mode: Vesk will play neither side in the game until\n"
     "  it receives a 'go' command\n"},
    {"go", nullptr,
     "  Switch off force mode, tell Vesk to start playing from the current position.\n"},
    {"help", "help [topic]",
     "  Display a list of help topics, or detailed information about a particular\n"
     "  topic.\n"},
    {"hint", nullptr,
     "  Print the move that Vesk is pondering on. If there is no ponder move, no\n"
     "  hint is displayed.\n"},
    {"level", "level moves time inc",
     "  Set time control options: number of moves per session, time per session\n"
     "  (either in minutes or minutes:seconds) and time increment (in seconds)\n"},
    {"maxnodes", "maxnodes n",
     "  Set the maximum number of nodes that can be searched before a move is\n"
     "  returned. Setting maxnodes to 0 disables it and restores normal time\n"
     "  control.\n"},
    {"memory", "memory [MB]",
     "  Set the (approximate) amount of memory the program can use, in MB. The\n"
     "  actual amount of memory used will be different from this and may be\n"
     "  slightly larger or smaller.\n"},
    {"new", nullptr,
     "  Start a new game from the starting position.\n"},
    {"perft", "perft [depth] [print depth]",
     "  Perform a 'perft' (performance test) on the current position: count all\n"
     "  positions that can result from this position to the specified depth.\n"
     "  If 'print depth' is specified then the total will be sub-divided per move\n"
     "  upto 'print depth'\n"},
    {"ponder", "ponder [on|off]",
     "  Switches ponder mode on or off (Vesk will think while it is not on move)\n"},
    {"post", "(no)post",
     "  Display thinking output (post) or not (nopost)\n"},
    {"prompt", "prompt [on|off]",
     "  Switch the prompt on or off\n"},
    {"quit", "quit, exit, bye",
     "  Exit Vesk\n"},
    {"readepd", "readepd filename",
     "  Read (and setup) a position from an EPD file.\n"},
    {"setboard", "setboard FEN",
     "  Setup a position on the board from a FEN string.\n"},
    {"sd", "sd depth",
     "  Specify the maximum search depth\n"},
    {"shell", "!command",
     "  Run a shell command.\n"
     "  Refused after 'xboard' or 'uci' unless Vesk was started with -shell.\n"},
    {"st", "st time",
     "  Specify the maximum time (in seconds) to think on a single move\n"},
    {"takeback", "takeback, remove",
     "  Reverses the last two moves in the game, if any.\n"},
    {"test", "test [movegen|benchmark [depth]]",
     "  Perform tests on the move generator, or the search.\n"},
    {"time", "time csec",
     "  Set the remaining time on the engine's clock, in centi-seconds.\n"},
    {"uci", "uci [on|off]",
     "  Toggle UCI mode on or off. In UCI mode commands from the UCI protocol\n"
     "  are recognised in addition to the standard commands described here.\n"
     "  'uci' is equivalent to 'uci on'\n"},
    {"undo", nullptr,
     "  Unmakes the last move in the game, if any. If it is Vesk' turn, it will\n"
     "  start thinking again immediately.\n"},
    {"unicode", "unicode on|off",
     "  Switches use of unicode characters to represent the chess pieces on the\n"
     "  printed board on or off. Useful for terminals that cannot display unicode\n"
     "  or that don't have the required glyphs.\n"},
    {"xboard", "xboard [on|off]",
     "  Switch to xboard mode: prompt off, don't display board, don't print SAN\n"
     "  moves, don't trap interrupts (ctrl-C).\n"
     "  'xboard' is equivalent to 'xboard on'\n"},
    {"MOVE", nullptr,
     "  Play a move on the board. Moves can be entered as 'long algebraic'\n"
     "  (e2e4, g1f3) or SAN (e4, Nf3).\n"},
    {nullptr, nullptr, nullptr},
};

namespace {

// The synopsis (or the topic itself) and the text, then an empty line.
void print_entry(const help_topic_t *entry)
{
  // "fen" has no synopsis, so its heading is "fen"; "sd" prints "sd depth". The text must not be
  // null here, which print_help checks before each call.
  std::printf("%s\n%s\n", entry->cmd ? entry->cmd : entry->topic, entry->text);
}

// Names every row, including "all", which has no text and is in the table so that it shows up in
// this list.
void print_topic_list()
{
  std::printf("Help topics: ");
  // The first row is recognised by its address and gets no separator, so the output starts "all,
  // analyse, colour".
  for (const help_topic_t *entry = help_topic; entry->topic; entry++)
    std::printf("%s%s", entry == help_topic ? "" : ", ", entry->topic);
  std::printf("\n");
}

}  // namespace

// The topic must not be null. handle_help passes "help" when the user names none, so a bare "help"
// takes the same path as "help help".
void print_help(const char *topic)
{
  // Handled before the lookup, because the row for "all" has a null text and the loop below would
  // find it and print nothing.
  if (std::strcmp(topic, "all") == 0) {
    // Rows without a text are passed over, which leaves out "all" itself.
    for (const help_topic_t *entry = help_topic; entry->topic; entry++)
      if (entry->text) print_entry(entry);
    return;
  }
  for (const help_topic_t *entry = help_topic; entry->topic; entry++) {
    // The whole argument is compared, with case: "MOVE" is found but "move" is not, and "test
    // benchmark" matches neither "test" nor "bench".
    if (std::strcmp(entry->topic, topic) != 0) continue;
    // Keeps a null text away from printf, should a row without one be added besides "all".
    if (entry->text) print_entry(entry);
    // The "help" topic prints its own entry first and then the list of topics, so a user who types
    // only "help" sees both.
    if (std::strcmp(topic, "help") == 0) print_topic_list();
    // Stops at the first match, so a second row with the same topic would be shown only by "all".
    return;
  }
  // Reached when no row matched. The list stands in for an error message, so a mistyped topic
  // shows the valid names.
  print_topic_list();
}
