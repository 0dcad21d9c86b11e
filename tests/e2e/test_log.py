"""The log file: input lines, lines sent to an interface, engine notes and
game starts, written as they happen."""
import os
import re
import signal
import tempfile

from harness import Engine, check, check_equal, run_engine, run_tests

ONE_REPLY = "k7/8/2K5/8/8/8/8/1R6 b - - 0 1"


def test_log_records_a_session(engine):
    session = ["xboard", "nopost", "new", "ping 7", "force", "e2e4", "setboard 8/8/8/8/8/8/8/8 w - -",
               "setboard " + ONE_REPLY, "e9e9", "go"]
    with tempfile.TemporaryDirectory() as where:
        name = os.path.join(where, "session.log")
        # Lines that arrive while the engine thinks are its own business:
        # "quit" waits for the move.
        with Engine(engine, args=["-log", name]) as e:
            e.send_lines(session)
            out = e.read_until("move a8a7\n")
        with open(name) as f:
            log = f.read()
    expected = ("< xboard\n"
                "> \n"
                "< nopost\n"
                "< new\n"
                "# game 1\n"
                "< ping 7\n"
                "> pong 7\n"
                "< force\n"
                "< e2e4\n"
                "< setboard 8/8/8/8/8/8/8/8 w - -\n"
                "> tellusererror Illegal position: White has no king\n"
                "< setboard " + ONE_REPLY + "\n"
                "< e9e9\n"
                "> Illegal move: e9e9\n"
                "< go\n"
                "  Searching position " + ONE_REPLY + "\n\n"
                "> move a8a7\n"
                "< quit\n")
    check_equal(log, expected, "log")
    check("move a8a7\n" in out, "the move")


def test_log_without_name_appends_to_vesk_log(engine):
    with tempfile.TemporaryDirectory() as where:
        name = os.path.join(where, "vesk.log")
        with open(name, "w") as f:
            f.write("an earlier run\n")
        for depth in (1, 2):
            _, _, status = run_engine(engine, ["  sd %d" % depth, "quit"], args=["-log"], cwd=where)
            check_equal(status, 0, "status")
        # "-log" followed by an option takes the default name too.
        run_engine(engine, ["sd 3", "quit"], args=["-log", "-book", "b.bin"], cwd=where)
        with open(name) as f:
            log = f.read()
    expected = "".join("< sd %d\n< quit\n" % depth for depth in (1, 2, 3))
    check_equal(log, "an earlier run\n" + expected, "appended log, leading blanks of input removed")


def test_only_the_first_log_option_counts(engine):
    with tempfile.TemporaryDirectory() as where:
        one, two = os.path.join(where, "one.log"), os.path.join(where, "two.log")
        run_engine(engine, ["quit"], args=["-log", one, "-log", two])
        check(os.path.exists(one) and not os.path.exists(two), "the second -log is ignored")


def test_unopenable_log_is_silent(engine):
    with tempfile.TemporaryDirectory() as where:
        out, err, status = run_engine(engine, ["fen", "quit"], args=["-log", where])
        check_equal(status, 0, "status")
        check_equal(err, "", "nothing on standard error")
        check("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n" in out, "the program runs")


class Session:
    """A conversation with the engine, written down as the log should hold
    it: the lines of input ("< "), the lines the engine sends through its
    interface writer ("> ", one per line), and the notes that go to the log
    alone. The test decides what each exchange is; the texts come from what
    the engine really printed.

    Thinking lines are printed as the search goes, and a line sent during a
    search is logged when the search takes it, somewhere among them; so
    thinking lines are compared on their own, in their order, and every
    other line in its order among the rest."""

    def __init__(self, engine):
        self.engine = engine
        self.expected = []

    def say(self, line):
        """A line of input, which is logged as it is taken."""
        self.engine.send(line)
        self.expected.append("< %s\n" % line)

    def say_then_ping(self, line, n):
        """A line whose answer, if any, is known only by what comes before
        the answer to the ping that follows it."""
        self.say(line)
        self.ping(n)

    def ping(self, n):
        """A ping: everything printed before its answer was printed before
        the ping was read."""
        self.engine.send("ping %d" % n)
        text = self.engine.read_until("pong %d\n" % n)
        self.expected.extend("> %s\n" % out for out in text.splitlines()[:-1])
        self.expected.append("< ping %d\n> pong %d\n" % (n, n))

    def hear(self, pattern, timeout=None):
        """Output up to the pattern, every line of it logged."""
        text = self.engine.read_until(pattern, timeout)
        self.expected.extend("> %s\n" % line for line in text.splitlines())
        return text

    def hear_fen(self):
        """The answer to "fen", printed on standard output only: the FEN
        text ends with its own line end, and the command adds another."""
        fen = self.engine.read_line()
        check_equal(self.engine.read_line(), "", "the empty line after the FEN")
        return fen

    def note(self, text):
        self.expected.append(text)

    def check_log(self, log, thinking):
        def split(lines):
            ordered = [line for line in lines if not thinking.match(line)]
            return ordered, [line for line in lines if thinking.match(line)]

        expected = "".join(self.expected).splitlines(keepends=True)
        actual = log.splitlines(keepends=True)
        (expected_lines, expected_thinking), (lines, thinking_lines) = split(expected), split(actual)
        check_equal("".join(lines), "".join(expected_lines), "the log without thinking lines")
        check_equal("".join(thinking_lines), "".join(expected_thinking), "the thinking lines of the log")


THINKING = re.compile(r"^ *\d+ +-?\d+ +\d+ +\d+ .*\n", re.M)
LOGGED_THINKING = re.compile(r"> +\d+ +-?\d+ +\d+ +\d+ ")
LOGGED_UCI_INFO = re.compile(r"> info ")


def test_log_of_an_xboard_session_holds_everything_said(engine):
    with tempfile.TemporaryDirectory() as where:
        name = os.path.join(where, "xboard.log")
        with Engine(engine, args=["-log", name]) as e:
            e.read_until_prompt()
            s = Session(e)
            s.say("xboard")
            s.hear("\n")
            s.say("protover 2")
            s.hear("feature done=1\n")
            s.say("accepted setboard")
            s.say("rejected colors")
            s.say("post")
            s.say("new")
            s.note("# game 1\n")
            s.say("st 30")
            s.say("force")
            s.say("e2e4")
            s.say("fen")
            fen = s.hear_fen()
            # The engine thinks; what it reads meanwhile is logged, and so
            # are its answers: the ping is answered after the move.
            s.say("go")
            s.note("  Searching position %s\n\n" % fen)
            s.hear(THINKING)
            s.say("ping 11")
            s.say("?")
            s.hear(re.compile(r"^move \S+\n", re.M))
            s.hear("pong 11\n")
            s.say("ping 12")
            s.hear("pong 12\n")
            s.say("fen")
            fen = s.hear_fen()
            s.say("setboard " + fen)
            # An unreadable move is answered, and no position is dumped.
            s.say("e9e9")
            s.hear("Illegal move: e9e9\n")
            s.say_then_ping("hint", 13)
            s.say("analyze")
            s.hear(THINKING)
            s.say("exit")
            s.ping(14)
            s.say("quit")
            check_equal(e.read_to_end(), "", "nothing after quit")
        with open(name) as f:
            log = f.read()
    s.check_log(log, LOGGED_THINKING)


def test_log_of_a_uci_session_holds_everything_said(engine):
    with tempfile.TemporaryDirectory() as where:
        name = os.path.join(where, "uci.log")
        with Engine(engine, args=["-log", name]) as e:
            e.read_until_prompt()
            s = Session(e)
            s.say("uci")
            s.hear("uciok\n")
            s.say("isready")
            s.hear("readyok\n")
            s.say("setoption name Hash value 16")
            s.say("ucinewgame")
            s.note("# game 1\n")
            s.say("position startpos moves e2e4 e7e5")
            s.say("go depth 3")
            s.hear(re.compile(r"^bestmove[^\n]*\n", re.M))
            # Lines read during a search, the answer that "stop" brings
            # about and the lines that follow it.
            s.say("go ponder wtime 600000 btime 600000")
            s.hear(re.compile(r"^info depth 3 [^\n]*\n", re.M))
            s.say("isready")
            s.hear("readyok\n")
            s.say("ponderhit")
            s.say("stop")
            s.hear(re.compile(r"^bestmove[^\n]*\n", re.M))
            s.say("isready")
            s.hear("readyok\n")
            s.say("ucinewgame")
            s.note("# game 2\n")
            s.say("quit")
        with open(name) as f:
            log = f.read()
    s.check_log(log, LOGGED_UCI_INFO)


def test_log_survives_a_killed_engine(engine):
    # An interface may kill the engine without a word: every line must be
    # in the file by then.
    with tempfile.TemporaryDirectory() as where:
        name = os.path.join(where, "killed.log")
        e = Engine(engine, args=["-log", name])
        try:
            e.read_until_prompt()
            e.send_lines(["xboard", "new", "force", "setboard " + ONE_REPLY, "e9e9", "ping 1"])
            e.read_until("pong 1\n")
            e.process.send_signal(signal.SIGKILL)
            e.process.wait(10)
        finally:
            e.kill()
        with open(name) as f:
            log = f.read()
    check_equal(log, "< xboard\n> \n< new\n# game 1\n< force\n< setboard " + ONE_REPLY + "\n< e9e9\n"
                "> Illegal move: e9e9\n< ping 1\n> pong 1\n", "log of the killed engine")


if __name__ == "__main__":
    run_tests(globals())
