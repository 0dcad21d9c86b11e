"""Analysis: the engine searches the position without a time limit,
reporting every iteration, starts again when the position changes, and
stops when told to."""
import os
import re
import subprocess
import tempfile
import time

from harness import check, check_equal, run_engine, run_tests, xboard_engine

# Every search starts with its depth-1 line; what follows it belongs to the
# same search.
FIRST_LINE = re.compile(r"^  1 [^\n]*\n", re.M)
DEEP_LINE = re.compile(r"^ *(?:[6-9]|\d\d) [^\n]*\n", re.M)
THINKING = re.compile(r" *\d+ +-?\d+ +\d+ +\d+ ")
MATE_IN_TWO = "k7/8/2K5/8/8/8/8/6R1 w - - 0 1"


def analysing(engine, *lines):
    """An engine in XBoard mode, analysing after the given set-up lines."""
    return xboard_engine(engine, "new", "force", *lines, "analyze")


def next_search(e):
    """The first line of the next search, once it has searched a little."""
    first = e.read_until(FIRST_LINE)
    return FIRST_LINE.findall(first)[-1]


def to_move(line):
    return "b" if re.search(r"   \d+\. \.\.\. ", line) else "w"


def sync(e, n):
    e.send("ping %d" % n)
    return e.read_until("pong %d\n" % n)[:-len("pong %d\n" % n)]


def test_analysis_follows_the_position(engine):
    with analysing(engine, "e2e4") as e:
        check_equal(to_move(next_search(e)), "b", "the position after 1.e4")
        e.read_line()
        e.send("undo")
        check_equal(to_move(next_search(e)), "w", "the start position after undo")
        e.send("d2d4")
        check_equal(to_move(next_search(e)), "b", "the position after a move")
        e.send("setboard 4k3/8/8/8/8/8/8/R3K3 w Q - 0 1")
        line = next_search(e)
        check_equal(to_move(line), "w", "a position set up during analysis: %r" % line)
        e.send("exit")
        check(all(THINKING.match(x) for x in sync(e, 1).splitlines()), "only thinking lines until exit")
        check_equal(e.read_available(0.5), "", "analysis has ended")
        e.send("fen")
        check_equal(e.read_line(), "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "no move was played")


def test_questions_are_answered_without_restarting(engine):
    with analysing(engine) as e:
        next_search(e)
        e.read_until(DEEP_LINE)
        for line in (".", "bk", "hint", "ping 2"):
            e.send(line)
        text = e.read_until("pong 2\n")
        check(" no book moves\n\n" in text, "bk answered:\n" + text)
        check(re.search(r"^Hint: \S+$", text, re.M) is not None, "hint answered:\n" + text)
        check(not FIRST_LINE.search(text), "the search goes on:\n" + text)
        more = e.read_available(0.5)
        check(not FIRST_LINE.search(more), "and is not started again:\n" + more)
        e.send("e9e9")
        check(e.read_until("Illegal move: e9e9\n").endswith("Illegal move: e9e9\n"), "a line that is no move")
        e.send("exit")
        sync(e, 3)


def test_new_analyses_the_start_position_and_keeps_the_time_control(engine):
    with xboard_engine(engine, "new", "level 40 0:02 0", "force", "e2e4", "e7e5", "analyze") as e:
        check_equal(to_move(next_search(e)), "w", "the position after 1.e4 e5")
        e.send("new")
        line = next_search(e)
        check(re.search(r"   1\. \S", line) is not None, "the start position is analysed: %r" % line)
        e.send("exit")
        sync(e, 3)
        check_equal(e.read_available(0.5), "", "analysis has ended")
        e.send("fen")
        check_equal(e.read_line(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "the start position")
        # Two seconds for forty moves: a move comes at once.
        e.send("go")
        e.read_until(re.compile(r"^move \S+\n", re.M), timeout=5)


def test_a_mate_found_ends_the_search_until_the_next_line(engine):
    with analysing(engine, "setboard " + MATE_IN_TWO) as e:
        text = e.read_until(re.compile(r"^ *\d+ +100002 [^\n]*\n", re.M))
        check(re.search(r"Kb6 Kb8 2\. Rg8 $", text.splitlines()[-1]) is not None, "the mate:\n" + text)
        check_equal(e.read_available(1.0), "", "nothing more to search")
        # The next line starts a new analysis, of the position it makes.
        e.send("c6b6")
        line = next_search(e)
        check_equal(line.split()[-1], "Kb8", "Black's only move after 1.Kb6: %r" % line)
        e.read_until(re.compile(r"^ *\d+ +-100001 [^\n]*\n", re.M))
        # Leaving the analysis now must not end the engine.
        e.send("exit")
        check_equal(sync(e, 4), "", "exit leaves the analysis")
        e.send("fen")
        check_equal(e.read_line().split()[:2], ["k7/8/1K6/8/8/8/8/6R1", "b"], "the analysed position")


def test_quit_and_end_of_input_end_the_analysis(engine):
    with analysing(engine) as e:
        next_search(e)
        began = time.monotonic()
        check_equal(e.quit(timeout=5), 0, "status after quit")
        check(time.monotonic() - began < 5, "ended at once")
    began = time.monotonic()
    _, _, status = run_engine(engine, ["xboard", "analyze"], timeout=10)
    check_equal(status, 0, "status at the end of input")
    check(time.monotonic() - began < 5, "ended at once")


def test_xboard_itself_analyses_with_periodic_updates(engine):
    # XBoard on a virtual display, started in analysis mode with periodic
    # updates: it sends "." every few seconds, which must not start the
    # search again, and the engine answers nothing it cannot take.
    for program in ("/usr/games/xboard", "/usr/bin/xvfb-run"):
        check(os.access(program, os.X_OK), "%s is missing (scripts/test.sh installs it)" % program)
    with tempfile.TemporaryDirectory() as directory:
        debug = os.path.join(directory, "debug.txt")
        env = dict(os.environ, HOME=directory)
        command = ["timeout", "9", "xvfb-run", "-a", "-n", str(100 + (os.getpid() + 400) % 800), "/usr/games/xboard",
                   "-fcp", engine, "-fd", directory, "-initialMode", "Analysis", "-periodicUpdates", "true",
                   "-debug", "-nameOfDebugFile", debug]
        subprocess.run(command, cwd=directory, env=env, capture_output=True, timeout=60)
        with open(debug, errors="replace") as f:
            lines = f.readlines()
    sent = [line.split(" : ", 1)[1] for line in lines if re.match(r"^\d+ >first : ", line)]
    said = [line.split(" : ", 1)[1] for line in lines if re.match(r"^\d+ <first : ", line)]
    check("analyze\n" in sent and ".\n" in sent, "XBoard analysed and asked for updates:\n" + "".join(sent))
    check_equal(len([x for x in said if x.startswith("  1 ")]), 1, "searches begun")
    check(len([x for x in said if THINKING.match(x)]) >= 8, "the analysis went deep:\n" + "".join(said[-20:]))
    wrong = [x for x in said if re.match(r"(Illegal move|Error|tellusererror)", x)]
    check(not wrong, "the engine sent:\n" + "".join(wrong))


if __name__ == "__main__":
    run_tests(globals())
