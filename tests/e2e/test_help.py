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


if __name__ == "__main__":
    run_tests(globals())
