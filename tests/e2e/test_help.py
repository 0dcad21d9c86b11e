"""The help command and its topics."""
from harness import Engine, check, check_equal, run_tests

TOPICS = ("Help topics: all, analyse, colour, bench, board, book, cores, fen, force, go, help, hint, level, "
          "maxnodes, memory, new, perft, ponder, post, prompt, quit, readepd, setboard, sd, shell, st, "
          "takeback, test, time, uci, undo, unicode, xboard, MOVE\n")

ENTRIES = {
    "xboard": "xboard [on|off]\n"
              "  Switch to xboard mode: prompt off, don't display board, don't print SAN\n"
              "  moves, don't trap interrupts (ctrl-C).\n"
              "  'xboard' is equivalent to 'xboard on'\n\n",
    "help": "help [topic]\n"
            "  Display a list of help topics, or detailed information about a particular\n"
            "  topic.\n\n",
    "MOVE": "MOVE\n"
            "  Play a move on the board. Moves can be entered as 'long algebraic'\n"
            "  (e2e4, g1f3) or SAN (e4, Nf3).\n\n",
    "undo": "undo\n"
            "  Unmakes the last move in the game, if any. If it is Vesk' turn, it will\n"
            "  start thinking again immediately.\n\n",
    "perft": "perft [depth] [print depth]\n"
             "  Perform a 'perft' (performance test) on the current position: count all\n"
             "  positions that can result from this position to the specified depth.\n"
             "  If 'print depth' is specified then the total will be sub-divided per move\n"
             "  upto 'print depth'\n\n",
}


def ask(e, line):
    e.send(line)
    return e.read_until_prompt()[:-len("#0w>")]


def test_help_topics(engine):
    with Engine(engine) as e:
        e.read_until_prompt()
        e.send("board off")
        e.read_until_prompt()
        for topic in ("xboard", "MOVE", "undo", "perft"):
            check_equal(ask(e, "help " + topic), ENTRIES[topic], "help " + topic)
        check_equal(ask(e, "help"), ENTRIES["help"] + TOPICS, "help alone adds the topic list")
        check_equal(ask(e, "help    help"), ENTRIES["help"] + TOPICS, "blanks before the topic")
        check_equal(ask(e, "help nosuch"), TOPICS, "unknown topic")
        check_equal(ask(e, "help move"), TOPICS, "letter case counts")


def test_help_all(engine):
    with Engine(engine) as e:
        e.read_until_prompt()
        e.send("board off")
        e.read_until_prompt()
        out = ask(e, "help all")
        entries = out.split("\n\n")
        check_equal(entries[-1], "", "each entry ends with an empty line")
        check_equal(len(entries) - 1, 33, "entries of help all")
        for topic, text in ENTRIES.items():
            check(text in out, "help all holds " + topic)
        check(out.startswith("analyse, analyze\n  Analyse the current position.\n\ncolour on|off\n"),
              "in table order: " + out[:80])
        check(TOPICS not in out, "no topic list")

# The whole help table, row by row: topic, synopsis (None when the topic
# stands for itself) and text.
TABLE = [
    ("all", None, None),
    ("analyse", "analyse, analyze", "  Analyse the current position.\n"),
    ("colour", "colour on|off",
     "  Switches use of colour to represent the different squares on the\n"
     "  printed board on or off. Useful for terminals that cannot display colour\n"
     "  or that don't understand ANSI escape codes.\n"),
    ("bench", "test benchmark [depth]",
     "  Perform a benchmark test to the specified depth. The returned node-count\n"
     "  can be used as a validation that the program is working correctly while\n"
     "  the reported time can be used as a performance measure on the current\n"
     "  system.\n"),
    ("board", "board [on|off]",
     "  Print the current board position, or toggles automatic printing of the\n"
     "  current position on and off.\n"),
    ("book", "book [filename|off]",
     "  Set the name of the (polyglot) opening book file to use.\n"
     "  'book off' switches off the opening book.\n"),
    ("cores", "cores N, threads N", "  Use N cores/threads for the search.\n"),
    ("fen", None, "  Print the FEN representation of the current board position.\n"),
    ("force", None,
     "  Switch to 'force' mode: Vesk will play neither side in the game until\n"
     "  it receives a 'go' command\n"),
    ("go", None, "  Switch off force mode, tell Vesk to start playing from the current position.\n"),
    ("help", "help [topic]",
     "  Display a list of help topics, or detailed information about a particular\n"
     "  topic.\n"),
    ("hint", None,
     "  Print the move that Vesk is pondering on. If there is no ponder move, no\n"
     "  hint is displayed.\n"),
    ("level", "level moves time inc",
     "  Set time control options: number of moves per session, time per session\n"
     "  (either in minutes or minutes:seconds) and time increment (in seconds)\n"),
    ("maxnodes", "maxnodes n",
     "  Set the maximum number of nodes that can be searched before a move is\n"
     "  returned. Setting maxnodes to 0 disables it and restores normal time\n"
     "  control.\n"),
    ("memory", "memory [MB]",
     "  Set the (approximate) amount of memory the program can use, in MB. The\n"
     "  actual amount of memory used will be different from this and may be\n"
     "  slightly larger or smaller.\n"),
    ("new", None, "  Start a new game from the starting position.\n"),
    ("perft", "perft [depth] [print depth]",
     "  Perform a 'perft' (performance test) on the current position: count all\n"
     "  positions that can result from this position to the specified depth.\n"
     "  If 'print depth' is specified then the total will be sub-divided per move\n"
     "  upto 'print depth'\n"),
    ("ponder", "ponder [on|off]",
     "  Switches ponder mode on or off (Vesk will think while it is not on move)\n"),
    ("post", "(no)post", "  Display thinking output (post) or not (nopost)\n"),
    ("prompt", "prompt [on|off]", "  Switch the prompt on or off\n"),
    ("quit", "quit, exit, bye", "  Exit Vesk\n"),
    ("readepd", "readepd filename", "  Read (and setup) a position from an EPD file.\n"),
    ("setboard", "setboard FEN", "  Setup a position on the board from a FEN string.\n"),
    ("sd", "sd depth", "  Specify the maximum search depth\n"),
    ("shell", "!command", "  Run a shell command.\n"
     "  Refused after 'xboard' or 'uci' unless Vesk was started with -shell.\n"),
    ("st", "st time", "  Specify the maximum time (in seconds) to think on a single move\n"),
    ("takeback", "takeback, remove", "  Reverses the last two moves in the game, if any.\n"),
    ("test", "test [movegen|benchmark [depth]]", "  Perform tests on the move generator, or the search.\n"),
    ("time", "time csec", "  Set the remaining time on the engine's clock, in centi-seconds.\n"),
    ("uci", "uci [on|off]",
     "  Toggle UCI mode on or off. In UCI mode commands from the UCI protocol\n"
     "  are recognised in addition to the standard commands described here.\n"
     "  'uci' is equivalent to 'uci on'\n"),
    ("undo", None,
     "  Unmakes the last move in the game, if any. If it is Vesk' turn, it will\n"
     "  start thinking again immediately.\n"),
    ("unicode", "unicode on|off",
     "  Switches use of unicode characters to represent the chess pieces on the\n"
     "  printed board on or off. Useful for terminals that cannot display unicode\n"
     "  or that don't have the required glyphs.\n"),
    ("xboard", "xboard [on|off]",
     "  Switch to xboard mode: prompt off, don't display board, don't print SAN\n"
     "  moves, don't trap interrupts (ctrl-C).\n"
     "  'xboard' is equivalent to 'xboard on'\n"),
    ("MOVE", None,
     "  Play a move on the board. Moves can be entered as 'long algebraic'\n"
     "  (e2e4, g1f3) or SAN (e4, Nf3).\n"),
]


def entry_of(topic, synopsis, text):
    return "%s\n%s\n" % (synopsis or topic, text)


def test_every_topic_word_for_word(engine):
    # One session for the whole table, answers told apart by the prompt.
    lines = ["board off"] + ["help " + topic for topic, _, _ in TABLE[1:]] + ["help all", "help"]
    with Engine(engine) as e:
        e.read_until_prompt()
        for line in lines:
            e.send(line)
        e.read_until_prompt()  # board off
        for topic, synopsis, text in TABLE[1:]:
            expected = entry_of(topic, synopsis, text) + (TOPICS if topic == "help" else "")
            check_equal(e.read_until_prompt()[:-len("#0w>")], expected, "help " + topic)
        check_equal(e.read_until_prompt()[:-len("#0w>")],
                    "".join(entry_of(*row) for row in TABLE if row[2]), "help all")
        check_equal(e.read_until_prompt()[:-len("#0w>")], entry_of(*TABLE[10]) + TOPICS, "help")
    check_equal(TOPICS, "Help topics: " + ", ".join(row[0] for row in TABLE) + "\n", "the topic list")


if __name__ == "__main__":
    run_tests(globals())
