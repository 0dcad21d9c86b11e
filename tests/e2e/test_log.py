"""The log file: input lines, lines sent to an interface, engine notes and
game starts, written as they happen."""
import os
import tempfile

from harness import Engine, bitboard_text, check, check_equal, run_engine, run_tests

ONE_REPLY = "k7/8/2K5/8/8/8/8/1R6 b - - 0 1"


def test_log_records_a_session(engine):
    session = ["xboard", "nopost", "new", "ping 7", "force", "e2e4", "setboard " + ONE_REPLY, "e9e9",
               "setboard 8/8/8/8/8/8/8/8 w - -", "go"]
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
                "< setboard " + ONE_REPLY + "\n"
                "< e9e9\n"
                "Report illegal move e9e9 in position:\n" + bitboard_text(ONE_REPLY) +
                "> Illegal move: e9e9\n"
                "< setboard 8/8/8/8/8/8/8/8 w - -\n"
                "> tellusererror Illegal position: White has no king\n"
                "< go\n"
                "  Searching position " + ONE_REPLY + "\n\n"
                "> move a8a7\n"
                "< quit\n")
    check_equal(log, expected, "log")
    check("move a8a7\n" in out and "Report illegal move" not in out, "the report goes to the log only")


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


if __name__ == "__main__":
    run_tests(globals())
