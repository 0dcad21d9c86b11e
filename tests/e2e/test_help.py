"""The help command and its topics."""
import re

from harness import Engine, check, check_equal, run_tests

TOPICS = ("Help topics: all, ?, analyse, colour, bench, bk, board, book, cores, draw, egtbpath, eval, fen, force, "
          "go, hard, help, hint, level, lperft, maxnodes, memory, moves, new, nps, option, pause, perft, ping, "
          "playother, ponder, post, prompt, quit, random, readepd, readfen, result, setboard, seteval, sd, shell, "
          "st, takeback, test, time, uci, uci commands, undo, unicode, xboard, xboard commands, MOVE\n")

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
        # A command's other name finds the topic whose synopsis names it.
        for alias, topic in (("remove", "takeback"), ("threads", "cores"), ("exit", "quit"), ("bye", "quit"),
                             ("resume", "pause"), ("analyze", "analyse"), ("easy", "hard"),
                             ("pseudomoves", "moves"), ("isready", "uci commands"), ("otim", "xboard commands")):
            check_equal(ask(e, "help " + alias), ask(e, "help " + topic), "help %s finds %s" % (alias, topic))
        check_equal(ask(e, "help thread"), TOPICS, "a part of a name finds nothing")


def test_help_all(engine):
    with Engine(engine) as e:
        e.read_until_prompt()
        e.send("board off")
        e.read_until_prompt()
        out = ask(e, "help all")
        entries = out.split("\n\n")
        check_equal(entries[-1], "", "each entry ends with an empty line")
        check_equal(len(entries) - 1, 52, "entries of help all")
        for topic, text in ENTRIES.items():
            check(text in out, "help all holds " + topic)
        check(out.startswith("?\n  Move now: while Vesk thinks on its move, play the best move found so\n"),
              "in table order: " + out[:80])
        check(TOPICS not in out, "no topic list")

# The whole help table, row by row: topic, synopsis (None when the topic
# stands for itself) and text.
TABLE = [
    ("all", None, None),
    ("?", None,
     "  Move now: while Vesk thinks on its move, play the best move found so\n"
     "  far. With no time set ('st', 'level') Vesk thinks until it is told.\n"),
    ("analyse", "analyse, analyze", "  Analyse the current position.\n"),
    ("colour", "colour on|off",
     "  Switches use of colour to represent the different squares on the\n"
     "  printed board on or off. Useful for terminals that cannot display colour\n"
     "  or that don't understand ANSI escape codes.\n"),
    ("bench", "test benchmark [depth]",
     "  Perform a benchmark test to the specified depth. The returned node-count\n"
     "  can be used as a validation that the program is working correctly while\n"
     "  the reported time can be used as a performance measure on the current\n"
     "  system.\n"
     "  From the command line, 'vesk-popcnt bench [depth]' runs it, prints\n"
     "  'Bench: N nodes M nps' and exits.\n"),
    ("bk", None, "  List the book moves of the current position with their shares.\n"),
    ("board", "board [on|off]",
     "  Print the current board position, or toggles automatic printing of the\n"
     "  current position on and off.\n"),
    ("book", "book [filename|off]",
     "  Set the name of the (polyglot) opening book file to use.\n"
     "  'book off' switches off the opening book.\n"),
    ("cores", "cores N, threads N", "  Use N cores/threads for the search.\n"),
    ("draw", None,
     "  Offer Vesk a draw. It accepts by offering one back ('offer draw') when\n"
     "  it stands half a pawn or more behind or neither side can mate.\n"),
    ("egtbpath", "egtbpath DIR, egtpath gaviota DIR, egtpath syzygy DIR[:DIR...]",
     "  Add DIR to the folders searched for endgame tablebases, and report\n"
     "  which tablebases are found. 'egtpath syzygy' uses the Syzygy tables in\n"
     "  the folders given (separated by ':') in place of any given before.\n"),
    ("eval", None,
     "  Print the static evaluation of the current position, in centipawns\n"
     "  from the side to move's point of view.\n"),
    ("fen", None, "  Print the FEN representation of the current board position.\n"),
    ("force", None,
     "  Switch to 'force' mode: Vesk will play neither side in the game until\n"
     "  it receives a 'go' command\n"),
    ("go", None, "  Switch off force mode, tell Vesk to start playing from the current position.\n"),
    ("hard", "hard, easy", "  Pondering on (hard) or off (easy), as 'ponder on' and 'ponder off'.\n"),
    ("help", "help [topic]",
     "  Display a list of help topics, or detailed information about a particular\n"
     "  topic.\n"),
    ("hint", None,
     "  Print the move that Vesk is pondering on. If there is no ponder move, no\n"
     "  hint is displayed.\n"),
    ("level", "level moves time inc",
     "  Set time control options: number of moves per session, time per session\n"
     "  (either in minutes or minutes:seconds) and time increment (in seconds)\n"),
    ("lperft", "lperft [depth] [print depth]", "  As 'perft', counting with the generator of legal moves.\n"),
    ("maxnodes", "maxnodes n",
     "  Set the maximum number of nodes that can be searched before a move is\n"
     "  returned. Setting maxnodes to 0 disables it and restores normal time\n"
     "  control.\n"),
    ("memory", "memory [MB]",
     "  Set the (approximate) amount of memory the program can use, in MB. The\n"
     "  actual amount of memory used will be different from this and may be\n"
     "  slightly larger or smaller.\n"),
    ("moves", "moves, pseudomoves",
     "  List the legal moves of the current position, or (pseudomoves) every\n"
     "  move its pieces can make, leaving the king in check or not.\n"),
    ("new", None, "  Start a new game from the starting position.\n"),
    ("nps", "nps rate",
     "  With a fixed time per move ('st'), search as many nodes as 'rate'\n"
     "  nodes a second would search in that time, whatever the real speed.\n"),
    ("option", "option NAME=VALUE",
     "  Set an engine option, as XBoard does: the options are those that\n"
     "  'protover 2' lists ('feature option=...').\n"),
    ("pause", "pause, resume", "  Stop thinking and pondering until 'resume'.\n"),
    ("perft", "perft [depth] [print depth]",
     "  Perform a 'perft' (performance test) on the current position: count all\n"
     "  positions that can result from this position to the specified depth.\n"
     "  If 'print depth' is specified then the total will be sub-divided per move\n"
     "  upto 'print depth'\n"),
    ("ping", "ping N", "  Answer 'pong N' once every command before it is done.\n"),
    ("playother", None, "  Leave force mode with Vesk playing the side that is not to move.\n"),
    ("ponder", "ponder [on|off]",
     "  Switches ponder mode on or off (Vesk will think while it is not on move)\n"),
    ("post", "(no)post", "  Display thinking output (post) or not (nopost)\n"),
    ("prompt", "prompt [on|off]", "  Switch the prompt on or off\n"),
    ("quit", "quit, exit, bye", "  Exit Vesk. Under XBoard 'exit' only leaves analysis.\n"),
    ("random", None, "  Reseed the random number generator with the time of day.\n"),
    ("readepd", "readepd filename", "  Read (and setup) a position from an EPD file.\n"),
    ("readfen", "readfen filename", "  Read (and setup) a position from the first line of a FEN file.\n"),
    ("result", "result RESULT {COMMENT}", "  The game is over: Vesk plays no further move in it.\n"),
    ("setboard", "setboard FEN",
     "  Setup a position on the board from a FEN string.\n"
     "  'force setboard FEN' also enters force mode.\n"),
    ("seteval", "seteval NAME=VALUE",
     "  Set an evaluation weight by its name, within its range. An unknown\n"
     "  name or a value out of range is reported and changes nothing. A\n"
     "  weight has a middlegame and an endgame half: NAME sets both, NAME_MG\n"
     "  and NAME_EG one.\n"),
    ("sd", "sd depth", "  Specify the maximum search depth\n"),
    ("shell", "!command",
     "  Run a shell command. Only while the prompt is shown: 'xboard' and 'uci'\n"
     "  switch it off, and from then on the shell escape is refused, even with\n"
     "  'prompt on', unless Vesk was started with -shell.\n"),
    ("st", "st time",
     "  Specify the maximum time (in seconds) to think on a single move\n"
     "  ('st inf': no limit, Vesk thinks until it is told to move with '?').\n"),
    ("takeback", "takeback, remove", "  Reverses the last two moves in the game, if any.\n"),
    ("test", "test [movegen|legal movegen|checkmovegen|benchmark [depth]|smp [cores [depth]]]",
     "  Perform tests on the move generator, or the search.\n"
     "  'test smp' compares a search on one core with one on several (half\n"
     "  the processors by default); 'test smp - depth' keeps that default.\n"),
    ("time", "time csec", "  Set the remaining time on the engine's clock, in centi-seconds.\n"),
    ("uci", "uci [on|off]",
     "  Toggle UCI mode on or off. In UCI mode commands from the UCI protocol\n"
     "  are recognised in addition to the standard commands described here.\n"
     "  'uci' is equivalent to 'uci on'\n"),
    ("uci commands", "isready, setoption, ucinewgame, position, go, stop, ponderhit, debug",
     "  The commands of the UCI protocol, recognised after 'uci': a UCI\n"
     "  interface sends them, as the protocol describes.\n"),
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
    ("xboard commands", "protover N, accepted, rejected, variant, computer, name, rating, ics, otim, .",
     "  Commands of the XBoard protocol that an interface sends, answered or\n"
     "  noted as the protocol asks; a person need not type them.\n"),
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
        check_equal(e.read_until_prompt()[:-len("#0w>")], entry_of(*next(row for row in TABLE if row[0] == "help")) + TOPICS, "help")
    check_equal(TOPICS, "Help topics: " + ", ".join(row[0] for row in TABLE) + "\n", "the topic list")


# Every command of the dispatch table, each keyword as a line would begin
# with it, and the help topic that tells of it: the entry must name each of
# the keyword's words (a sign such as "?" in its heading).
COMMAND_TOPICS = [
    ("xboard", "xboard"), ("xboard on", "xboard"), ("xboard off", "xboard"),
    ("uci", "uci"), ("uci on", "uci"), ("uci off", "uci"),
    ("isready", "uci commands"), ("debug", "uci commands"), ("setoption", "uci commands"),
    ("ucinewgame", "uci commands"), ("position", "uci commands"), ("stop", "uci commands"),
    ("go", "uci commands"), ("ponderhit", "uci commands"),
    ("help", "help"), ("protover", "xboard commands"), ("new", "new"),
    ("accepted", "xboard commands"), ("rejected", "xboard commands"), ("option", "option"),
    ("egtpath gaviota", "egtbpath"), ("egtpath syzygy", "egtbpath"), ("egtbpath", "egtbpath"), ("book", "book"), ("memory", "memory"),
    ("analyze", "analyse"), ("analyse", "analyse"), ("force setboard", "setboard"), ("force", "force"),
    ("undo", "undo"), ("remove", "takeback"), ("takeback", "takeback"), ("setboard", "setboard"),
    ("seteval", "seteval"), ("lperft", "lperft"), ("perft", "perft"),
    ("test movegen", "test"), ("test legal movegen", "test"), ("test checkmovegen", "test"),
    ("test benchmark", "test"), ("test smp", "test"), ("test", "test"),
    ("sd", "sd"), ("threads", "cores"), ("cores", "cores"), ("go", "go"), ("playother", "playother"),
    ("st inf", "st"), ("st", "st"), ("computer", "xboard commands"), ("name", "xboard commands"),
    ("rating", "xboard commands"), ("ics", "xboard commands"), ("variant", "xboard commands"),
    ("random", "random"), ("easy", "hard"), ("ponder off", "ponder"), ("hard", "hard"),
    ("ponder on", "ponder"), ("post", "post"), ("nopost", "post"), ("?", "?"), (".", "xboard commands"),
    ("hint", "hint"), ("bk", "bk"), ("draw", "draw"), ("pause", "pause"), ("resume", "pause"),
    ("otim", "xboard commands"), ("ping", "ping"), ("result", "result"), ("time", "time"), ("nps", "nps"),
    ("maxnodes", "maxnodes"), ("level", "level"), ("quit", "quit"), ("exit", "quit"), ("bye", "quit"),
    ("eval", "eval"), ("prompt on", "prompt"), ("prompt off", "prompt"), ("unicode on", "unicode"),
    ("unicode off", "unicode"), ("colour on", "colour"), ("colour off", "colour"), ("board on", "board"),
    ("board off", "board"), ("board", "board"), ("fen", "fen"), ("moves", "moves"),
    ("pseudomoves", "moves"), ("readfen", "readfen"), ("readepd", "readepd"), ("!", "shell"),
    ("e2e4", "MOVE"),
]


def names(entry, keyword):
    heading, _, text = entry.partition("\n")
    if not keyword[0].isalnum():
        return keyword in heading
    return all(re.search(r"(?<!\w)%s(?!\w)" % re.escape(word), entry) for word in keyword.split())


def test_every_command_has_a_help_topic(engine):
    topics = sorted({topic for _, topic in COMMAND_TOPICS})
    with Engine(engine) as e:
        e.read_until_prompt()
        e.send("board off")
        e.read_until_prompt()
        for topic in topics:
            e.send("help " + topic)
        entries = {topic: e.read_until_prompt()[:-len("#0w>")] for topic in topics}
    for keyword, topic in COMMAND_TOPICS:
        entry = entries[topic]
        check(entry != TOPICS and not entry.startswith("Help topics"), "help %s has an entry" % topic)
        check(names(entry, keyword), "help %s names %r:\n%s" % (topic, keyword, entry))
    # The rule itself tells a command left out from one named.
    check(not names(entries["st"], "frobnicate"), "a word the entry lacks")
    check(not names(entries["st"], "?") and names(entries["?"], "?"), "a sign only in the heading")


if __name__ == "__main__":
    run_tests(globals())
