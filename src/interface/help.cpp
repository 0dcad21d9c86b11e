/*
 * Answers help requests from one static table of topics. print_help looks for a topic of exactly
 * the given name, then for a command named in some synopsis, and if both fail prints the list of
 * topics. The loops over the table have no count: they run until a record with a null topic, so
 * that record must stay last. A null text marks a topic that is listed but has no entry of its own
 * to print.
 */
#include "interface/help.h"

#include <cstdio>
#include <cstring>

// Each record gives the topic, its synopsis or null where the topic alone serves as the heading,
// and the text. The order of records is the order of the printed list, and where a word occurs in
// more than one synopsis the earlier record answers. Every text carries its own indentation and
// line ends, the last included. Nothing links these records to the dispatch table, so a command
// added or renamed there has to be described here by hand.
const help_topic_t help_topic[] = {
    {"all", nullptr, nullptr},
    {"?", nullptr,
     "  Move now: while Vesk thinks on its move, play the best move found so\n"
     "  far. With no time set ('st', 'level') Vesk thinks until it is told.\n"},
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
     "  system.\n"
     "  From the command line, 'vesk-popcnt bench [depth]' runs it, prints\n"
     "  'Bench: N nodes M nps' and exits.\n"},
    {"bk", nullptr,
     "  List the book moves of the current position with their shares.\n"},
    {"board", "board [on|off]",
     "  Print the current board position, or toggles automatic printing of the\n"
     "  current position on and off.\n"},
    {"book", "book [filename|off]",
     "  Set the name of the (polyglot) opening book file to use.\n"
     "  'book off' switches off the opening book.\n"},
    {"cores", "cores N, threads N",
     "  Use N cores/threads for the search.\n"},
    {"draw", nullptr,
     "  Offer Vesk a draw. It accepts by offering one back ('offer draw') when\n"
     "  it stands half a pawn or more behind or neither side can mate.\n"},
    {"egtbpath", "egtbpath DIR, egtpath gaviota DIR, egtpath syzygy DIR[:DIR...]",
     "  Add DIR to the folders searched for endgame tablebases, and report\n"
     "  which tablebases are found. 'egtpath syzygy' uses the Syzygy tables in\n"
     "  the folders given (separated by ':') in place of any given before.\n"},
    {"eval", nullptr,
     "  Print the static evaluation of the current position, in centipawns\n"
     "  from the side to move's point of view.\n"},
    {"fen", nullptr,
     "  Print the FEN representation of the current board position.\n"},
    {"force", nullptr,
     "  Switch to 'force' mode: Vesk will play neither side in the game until\n"
     "  it receives a 'go' command\n"},
    {"go", nullptr,
     "  Switch off force mode, tell Vesk to start playing from the current position.\n"},
    {"hard", "hard, easy",
     "  Pondering on (hard) or off (easy), as 'ponder on' and 'ponder off'.\n"},
    {"help", "help [topic]",
     "  Display a list of help topics, or detailed information about a particular\n"
     "  topic.\n"},
    {"hint", nullptr,
     "  Print the move that Vesk is pondering on. If there is no ponder move, no\n"
     "  hint is displayed.\n"},
    {"level", "level moves time inc",
     "  Set time control options: number of moves per session, time per session\n"
     "  (either in minutes or minutes:seconds) and time increment (in seconds)\n"},
    {"lperft", "lperft [depth] [print depth]",
     "  As 'perft', counting with the generator of legal moves.\n"},
    {"maxnodes", "maxnodes n",
     "  Set the maximum number of nodes that can be searched before a move is\n"
     "  returned. Setting maxnodes to 0 disables it and restores normal time\n"
     "  control.\n"},
    {"memory", "memory [MB]",
     "  Set the (approximate) amount of memory the program can use, in MB. The\n"
     "  actual amount of memory used will be different from this and may be\n"
     "  slightly larger or smaller.\n"},
    {"moves", "moves, pseudomoves",
     "  List the legal moves of the current position, or (pseudomoves) every\n"
     "  move its pieces can make, leaving the king in check or not.\n"},
    {"new", nullptr,
     "  Start a new game from the starting position.\n"},
    {"nps", "nps rate",
     "  With a fixed time per move ('st'), search as many nodes as 'rate'\n"
     "  nodes a second would search in that time, whatever the real speed.\n"},
    {"option", "option NAME=VALUE",
     "  Set an engine option, as XBoard does: the options are those that\n"
     "  'protover 2' lists ('feature option=...').\n"},
    {"pause", "pause, resume",
     "  Stop thinking and pondering until 'resume'.\n"},
    {"perft", "perft [depth] [print depth]",
     "  Perform a 'perft' (performance test) on the current position: count all\n"
     "  positions that can result from this position to the specified depth.\n"
     "  If 'print depth' is specified then the total will be sub-divided per move\n"
     "  upto 'print depth'\n"},
    {"ping", "ping N",
     "  Answer 'pong N' once every command before it is done.\n"},
    {"playother", nullptr,
     "  Leave force mode with Vesk playing the side that is not to move.\n"},
    {"ponder", "ponder [on|off]",
     "  Switches ponder mode on or off (Vesk will think while it is not on move)\n"},
    {"post", "(no)post",
     "  Display thinking output (post) or not (nopost)\n"},
    {"prompt", "prompt [on|off]",
     "  Switch the prompt on or off\n"},
    {"quit", "quit, exit, bye",
     "  Exit Vesk. Under XBoard 'exit' only leaves analysis.\n"},
    {"random", nullptr,
     "  Reseed the random number generator with the time of day.\n"},
    {"readepd", "readepd filename",
     "  Read (and setup) a position from an EPD file.\n"},
    {"readfen", "readfen filename",
     "  Read (and setup) a position from the first line of a FEN file.\n"},
    {"result", "result RESULT {COMMENT}",
     "  The game is over: Vesk plays no further move in it.\n"},
    {"setboard", "setboard FEN",
     "  Setup a position on the board from a FEN string.\n"
     "  'force setboard FEN' also enters force mode.\n"},
    {"seteval", "seteval NAME=VALUE",
     "  Set an evaluation weight by its name, within its range. An unknown\n"
     "  name or a value out of range is reported and changes nothing. A\n"
     "  weight has a middlegame and an endgame half: NAME sets both, NAME_MG\n"
     "  and NAME_EG one.\n"},
    {"sd", "sd depth",
     "  Specify the maximum search depth\n"},
    {"shell", "!command",
     "  Run a shell command. Only while the prompt is shown: 'xboard' and 'uci'\n"
     "  switch it off, and from then on the shell escape is refused, even with\n"
     "  'prompt on', unless Vesk was started with -shell.\n"},
    {"st", "st time",
     "  Specify the maximum time (in seconds) to think on a single move\n"
     "  ('st inf': no limit, Vesk thinks until it is told to move with '?').\n"},
    {"takeback", "takeback, remove",
     "  Reverses the last two moves in the game, if any.\n"},
    {"test", "test [movegen|legal movegen|checkmovegen|benchmark [depth]|smp [cores [depth]]]",
     "  Perform tests on the move generator, or the search.\n"
     "  'test smp' compares a search on one core with one on several (half\n"
     "  the processors by default); 'test smp - depth' keeps that default.\n"},
    {"time", "time csec",
     "  Set the remaining time on the engine's clock, in centi-seconds.\n"},
    {"uci", "uci [on|off]",
     "  Toggle UCI mode on or off. In UCI mode commands from the UCI protocol\n"
     "  are recognised in addition to the standard commands described here.\n"
     "  'uci' is equivalent to 'uci on'\n"},
    {"uci commands", "isready, setoption, ucinewgame, position, go, stop, ponderhit, debug",
     "  The commands of the UCI protocol, recognised after 'uci': a UCI\n"
     "  interface sends them, as the protocol describes.\n"},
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
    {"xboard commands", "protover N, accepted, rejected, variant, computer, name, rating, ics, otim, .",
     "  Commands of the XBoard protocol that an interface sends, answered or\n"
     "  noted as the protocol asks; a person need not type them.\n"},
    {"MOVE", nullptr,
     "  Play a move on the board. Moves can be entered as 'long algebraic'\n"
     "  (e2e4, g1f3) or SAN (e4, Nf3).\n"},
    {nullptr, nullptr, nullptr},
};

namespace {

// The synopsis (or the topic itself) and the text, then an empty line.
void print_entry(const help_topic_t *entry)
{
  // "sd" is headed by its synopsis "sd depth", while "eval", which has none, is headed by its
  // topic. The text ends its own last line, so the newline in the format makes the empty line. The
  // text must not be null; callers test it first.
  std::printf("%s\n%s\n", entry->cmd ? entry->cmd : entry->topic, entry->text);
}

// Lists every record, also "all", which has no text, and "MOVE", which stands for typing a move
// and is not a command word.
void print_topic_list()
{
  std::printf("Help topics: ");
  // The separator goes before each topic but the first, so the list begins "all, ?, analyse" and
  // ends without a comma.
  for (const help_topic_t *entry = help_topic; entry->topic; entry++)
    std::printf("%s%s", entry == help_topic ? "" : ", ", entry->topic);
  std::printf("\n");
}

// A command named in the synopsis under another topic ("exit" in "quit,
// exit, bye", "threads" in "cores N, threads N"): the first word of one of
// its comma-separated forms.
bool synopsis_names(const help_topic_t *entry, const char *word)
{
  // The word may hold blanks, as it is compared as a whole: "egtpath syzygy" is found in the
  // synopsis "egtbpath DIR, egtpath gaviota DIR, egtpath syzygy DIR[:DIR...]".
  size_t length = std::strlen(word);
  // A null synopsis skips the loop and gives false. For "threads" in "cores N, threads N" the
  // first form differs, the search moves past the comma and the blank, and the second form
  // matches.
  for (const char *form = entry->cmd; form && *form;) {
    while (*form == ' ') form++;
    // The character after the match must end the word, so "exi" does not find "exit". It is read
    // only once the first length characters agree, which keeps the index within the string. Only
    // the start of a form counts: "off" is not found in "colour on|off".
    if (std::strncmp(form, word, length) == 0 && (form[length] == '\0' || form[length] == ' ' || form[length] == ','))
      return true;
    form = std::strchr(form, ',');
    // After the last form strchr gives null, which must not be stepped past; left null, it ends
    // the loop.
    if (form) form++;
  }
  return false;
}

}  // namespace

// Topic names are tried over the whole table before any synopsis, because a word can be both: "go"
// is a topic and also appears in the synopsis of "uci commands", and "help go" must show the
// former. "help exit" finds no such topic and is answered by the entry for "quit, exit, bye". The
// comparison is case-sensitive, so "move" does not find "MOVE".
void print_help(const char *topic)
{
  // Handled ahead of the lookup, since the record named "all" has no text and the lookup would
  // match it and print nothing.
  if (std::strcmp(topic, "all") == 0) {
    for (const help_topic_t *entry = help_topic; entry->topic; entry++)
      if (entry->text) print_entry(entry);
    return;
  }
  for (const help_topic_t *entry = help_topic; entry->topic; entry++) {
    if (std::strcmp(entry->topic, topic) != 0) continue;
    if (entry->text) print_entry(entry);
    // The entry for "help" is followed by the list. handle_help passes "help" when no topic was
    // typed, so a bare "help" shows both.
    if (std::strcmp(topic, "help") == 0) print_topic_list();
    // An exact topic ends the request, even one without text, so the synopses are not searched as
    // well.
    return;
  }
  for (const help_topic_t *entry = help_topic; entry->topic; entry++) {
    // Records without text are passed over here, which keeps print_entry from being given a null
    // text.
    if (!entry->text || !synopsis_names(entry, topic)) continue;
    print_entry(entry);
    // Stops at the first synopsis that names the word, so one request prints at most one entry
    // outside "all".
    return;
  }
  // A word found nowhere gets the list of topics in place of an error message.
  print_topic_list();
}
