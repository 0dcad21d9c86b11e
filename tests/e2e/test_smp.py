"""The parallel search through the commands: "cores" and "threads" (and, in
UCI mode, the option Cores) start up to 16 search threads, one meaning none
besides the main thread, any number of times, with searches in between that
play legal moves and find the same mates; "pause" holds every thread and
keeps the time left, also while the engine ponders; the program ends
cleanly with its threads running, also in the middle of a search."""

import itertools
import os
import re
import sys
import time

from harness import Engine, EngineTimeout, check, check_equal, run_tests, xboard_engine

MOVE = re.compile(r"move (\S+)\n")
HINT = re.compile(r"^Hint: (\S+)\n", re.M)
MIDDLEGAME = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
ITERATION = re.compile(r"^ *(\d+) +(-?\d+) +\d+ +\d+ ", re.M)

# Positions, the moves that start a shortest mate, and the half-moves to
# it. With the rook the king has two ways each (1. Kc7 Ka7 2. Ra1, and
# 1. Kb6 Kc8 2. Rd1 Kb8 3. Rd8), and threads may find either.
MATES = [
    ("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", ("Ra8",), 1),
    ("r6k/6pp/7N/8/8/1Q6/8/6K1 w - - 0 1", ("Qg8",), 3),
    ("k7/8/2K5/8/8/8/8/7R w - - 0 1", ("Kb6", "Kc7"), 3),
    ("1k6/8/8/2K5/8/8/8/7R w - - 0 1", ("Kc6", "Kb6"), 5),
    ("r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", ("Ra1",), 1),
]


def command(e, line):
    e.send(line)
    return e.read_until_prompt()


def test_thread_counts_change_between_searches(engine):
    """Every change of the count is reported and the next search plays a
    move that a second engine, replaying the game, accepts as legal."""
    counts = [("cores 4", 4), ("cores 1", 0), ("threads 40", 16), ("cores", 0), ("threads 3", 3),
              ("cores 2", 2), ("cores 0", 0), ("cores 5", 5)]
    with Engine(engine, timeout=60) as player, Engine(engine) as referee:
        player.read_until_prompt()
        referee.read_until_prompt()
        command(referee, "force")
        command(player, "sd 6")
        for line, started in counts:
            reply = command(player, line)
            check(reply.startswith("Started %d threads\n+--" % started), "%s: %r" % (line, reply))
            player.send("go")
            move = MOVE.search(player.read_until(MOVE)).group(1)
            player.read_until_prompt()
            reply = command(referee, move)
            check("Illegal move" not in reply, "after %s the engine played %s:\n%s" % (line, move, reply))
        player.send("fen")
        referee.send("fen")
        check_equal(player.read_line(), referee.read_line(), "the same game")


def test_same_mates_with_threads(engine):
    for cores in (2, 4):
        for fen, firsts, half_moves in MATES:
            with Engine(engine, timeout=60) as e:
                e.read_until_prompt()
                for line in ("cores %d" % cores, "force", "setboard " + fen):
                    command(e, line)
                e.send("go")
                text = e.read_until(MOVE)
                move = MOVE.search(text).group(1)
                check(move in firsts, "mating move in %s with %d cores: %s, not one of %s" % (fen, cores, move, firsts))
                scores = [int(s) for _, s in ITERATION.findall(text)]
                check(scores, "thinking lines for " + fen)
                check_equal(scores[-1], 100000 + (half_moves + 1) // 2, "mate score for %s with %d cores" % (fen, cores))


def test_uci_cores_option(engine):
    """The option starts and stops threads silently, and the searches after
    each setting answer with a move that a second engine accepts."""
    with Engine(engine, timeout=60) as e, Engine(engine) as referee:
        e.read_until_prompt()
        referee.read_until_prompt()
        for line in ("force", "e2e4", "e7e5"):
            command(referee, line)
        e.send("uci")
        e.read_until("uciok\n")
        for value, go in ((20, "go depth 8"), (0, "go depth 6"), (3, "go movetime 300"), (2, "go depth 9")):
            e.send("setoption name Cores value %d" % value)
            e.send("isready")
            check_equal(e.read_line(), "readyok", "the option prints nothing")
            e.send("ucinewgame")
            e.send("position startpos moves e2e4 e7e5")
            e.send(go)
            best = re.search(r"bestmove (\S+)", e.read_until(re.compile(r"bestmove .*\n"))).group(1)
            reply = command(referee, best)
            check("Illegal move" not in reply, "bestmove %s with %d cores:\n%s" % (best, value, reply))
            command(referee, "undo")


def processor_seconds(pid):
    """User and system time of a process so far, all its threads."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def pause_and_check_the_threads_hold(e, what):
    """Sends "pause" to a running search: no move comes, and the process
    uses next to no processor time over the next 1.5 s."""
    time.sleep(0.3)
    e.send("pause")
    time.sleep(0.5)
    before = processor_seconds(e.process.pid)
    text = e.read_available(1.5)
    used = processor_seconds(e.process.pid) - before
    check("move" not in text, "no move while paused:\n" + text)
    check(used < 0.5, "%.2f s of processor time in 1.5 s of pause %s" % (used, what))


def test_pause_holds_every_thread(engine):
    """While the engine thinks about its move with four threads, "pause"
    stops all of them until "resume": the process uses next to no processor
    time meanwhile, and the move still gets the thinking time the pause did
    not use, as with one thread. Had the helpers' clocks run on, the time
    would be up at once."""
    e = xboard_engine(engine, "protover 2")
    with e:
        e.read_until("feature done=1\n")
        for line in ("new", "cores 4", "force", "setboard " + MIDDLEGAME, "st 2", "go"):
            e.send(line)
        e.read_line()  # the search has started
        pause_and_check_the_threads_hold(e, "with four threads")
        e.send("resume")
        resumed = time.monotonic()
        e.read_until(MOVE)
        check(time.monotonic() - resumed > 0.4, "thinking went on after resume")


def test_pause_holds_every_thread_of_a_ponder_search(engine):
    """Pondering with four threads: "pause" stops all of them until
    "resume", then pondering goes on and the opponent's move, the expected
    one, is answered."""
    with xboard_engine(engine, "new", "cores 4", "hard", "st 0.3") as e:
        e.send("e2e4")
        hint = HINT.search(e.read_until(HINT)).group(1)
        e.read_line()  # the ponder search has started
        pause_and_check_the_threads_hold(e, "while pondering with four threads")
        e.send("resume")
        check(ITERATION.match(e.read_line()), "pondering goes on after resume")
        e.send(hint)
        check(MOVE.search(e.read_until(MOVE)), "the expected reply is answered")


def test_program_ends_with_threads_running(engine):
    # Between searches, by "quit" and by the end of the input.
    with Engine(engine) as e:
        e.read_until_prompt()
        command(e, "cores 8")
    with Engine(engine) as e:
        e.read_until_prompt()
        command(e, "cores 16")
        check_equal(e.close_input(), 0, "exit status at the end of the input")
    # In the middle of a search that would otherwise think for a minute,
    # at moments that find the main thread in its own nodes, at its split
    # points or helping at the split points of others.
    for n, (dialect, wait) in enumerate(itertools.product(("console", "xboard", "uci"), (0.3, 0.7, 1.5))):
        with Engine(engine, timeout=20) as e:
            e.read_until_prompt()
            cores = (6, 8, 16)[n % 3]
            if dialect == "uci":
                e.send_lines(["uci", "setoption name Cores value %d" % cores, "position startpos", "go infinite"])
            else:
                command(e, "cores %d" % cores)
                command(e, "st 60")
                if dialect == "xboard":
                    e.send("xboard")
                e.send("go")
            e.read_available(wait)
            where = "%s, %d cores, quit after %.1f s" % (dialect, cores, wait)
            try:
                status = e.quit()
            except EngineTimeout as timeout:
                raise AssertionError("quit during a search did not end the program (%s): %s" % (where, timeout))
            check_equal(status, 0, "exit status of quit during a search (%s)" % where)


if __name__ == "__main__":
    run_tests(globals())
