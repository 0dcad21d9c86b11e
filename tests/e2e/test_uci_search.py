"""The UCI "go" command and what the engine hears while it searches: each
limit, "stop", "ponderhit", "quit", "isready" at any moment, and the answer
of a search that the interface must end itself ("go infinite", "go ponder"),
which waits for "stop" or "ponderhit" even when the search is over sooner.

Times are checked with wide margins, for a loaded two-core machine."""
import itertools
import re
import time

from harness import Engine, check, check_equal, run_tests
from uci_match import Referee

BESTMOVE = re.compile(r"bestmove [^\n]*\n")
# A quiet middle game: searches here take their whole time.
MIDDLE_GAME = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8"
SINGLE_MOVE = "7k/8/8/8/8/8/6q1/7K w - - 0 1"  # Kxg2 only
MATE_IN_ONE = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"  # Rd8 mates
STALEMATE = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"
MARGIN = 2.0  # seconds


def uci(engine):
    e = Engine(engine, timeout=30)
    e.read_until_prompt()
    e.send("uci")
    e.read_until("uciok\n")
    e.send("ucinewgame")
    return e


def bestmove(e, timeout=30):
    """The move of the next "bestmove" line, and the lines before it."""
    text = e.read_until(BESTMOVE, timeout)
    return text.splitlines()[-1].split()[1], text


def answered_within(e, seconds):
    """The move, when a "bestmove" arrives within the time."""
    started = time.monotonic()
    move, text = bestmove(e, timeout=seconds + 10)
    elapsed = time.monotonic() - started
    check(elapsed <= seconds, "bestmove after %.2f s, expected within %.2f s" % (elapsed, seconds))
    return move


def check_no_answer(e, seconds, what):
    text = e.read_available(seconds)
    check("bestmove" not in text, "%s: answered too soon:\n%s" % (what, text))


def check_readyok_at_once(e, what):
    e.send("isready")
    started = time.monotonic()
    text = e.read_until("readyok\n", timeout=MARGIN + 5)
    elapsed = time.monotonic() - started
    check(elapsed < MARGIN, "%s: readyok after %.2f s" % (what, elapsed))
    check("bestmove" not in text, "%s: the answer came with readyok:\n%s" % (what, text))


def check_legal(referee, fen, move):
    legal = referee.legal_moves([], fen)
    check(move in legal, "%s is not a legal move of %s (%s)" % (move, fen, " ".join(legal)))


def test_go_depth_ends_at_its_iteration(engine):
    with uci(engine) as e, Referee() as referee:
        e.send("position fen " + MIDDLE_GAME)
        e.send("go depth 6")
        move, text = bestmove(e)
        check_equal(re.findall(r"info depth (\d+)", text)[-1], "6", "the last iteration reported")
        check_legal(referee, MIDDLE_GAME, move)


def test_go_movetime_answers_within_its_time(engine):
    with uci(engine) as e, Referee() as referee:
        e.send("position fen " + MIDDLE_GAME)
        e.send("go movetime 500")
        check_legal(referee, MIDDLE_GAME, answered_within(e, 0.5 + MARGIN))


def test_go_movetime_searches_until_its_time_is_up(engine):
    # A fixed time per move has nothing to save for later moves: the search
    # goes on after an iteration that ends well before the time is up, and
    # the answer comes no sooner than the time (less the clock's grain).
    movetime = 1000
    with uci(engine) as e:
        e.send("position fen " + MIDDLE_GAME)
        started = time.monotonic()
        e.send("go movetime %d" % movetime)
        _, text = bestmove(e, timeout=movetime / 1000 + 10)
        elapsed = time.monotonic() - started
        check(elapsed >= 0.9 * movetime / 1000, "answered after %.2f s:\n%s" % (elapsed, text))


def test_go_with_clocks_reads_the_side_to_moves_clock(engine):
    # The side to move has 0.3 s, the other side plenty: the answer comes
    # soon. Read from the wrong clock, the budget would be minutes.
    with uci(engine) as e, Referee() as referee:
        for fen in (MIDDLE_GAME, MIDDLE_GAME.replace(" w ", " b ")):
            white = " w " in fen
            e.send("position fen " + fen)
            e.send("go wtime %d btime %d winc 0 binc 0" % ((300, 600000) if white else (600000, 300)))
            check_legal(referee, fen, answered_within(e, 0.3 + MARGIN))
        e.send("position fen " + MIDDLE_GAME)
        e.send("go wtime 600000 btime 600000 movestogo 200")
        check_no_answer(e, 1.0, "a long clock")
        e.send("stop")
        check_legal(referee, MIDDLE_GAME, answered_within(e, MARGIN))


def test_infinite_and_ponder_answer_only_when_released(engine):
    with uci(engine) as e, Referee() as referee:
        for go, release in (("go infinite", "stop"), ("go ponder wtime 600000 btime 600000", "stop"),
                            ("go depth 40", "stop")):
            e.send("position fen " + MIDDLE_GAME)
            e.send(go)
            check_no_answer(e, 1.0, go)
            check_readyok_at_once(e, go)
            check_no_answer(e, 0.5, go + ", after isready")
            e.send(release)
            check_legal(referee, MIDDLE_GAME, answered_within(e, MARGIN))


def test_ponderhit_switches_to_the_clock(engine):
    # The budget of 3 s / 15 counts from the start of the ponder search, so
    # once pondering has run for a second it is spent: the answer follows
    # the "ponderhit" at once, with one search thread as with four.
    for cores in (1, 4):
        with uci(engine) as e, Referee() as referee:
            e.send("setoption name Cores value %d" % cores)
            e.send("position fen " + MIDDLE_GAME)
            e.send("go ponder wtime 3000 btime 3000")
            check_no_answer(e, 1.0, "pondering with %d cores" % cores)
            e.send("ponderhit")
            check_legal(referee, MIDDLE_GAME, answered_within(e, MARGIN))


def test_searches_over_early_hold_their_answer(engine):
    # A single legal move, a mate found at once, a shallow depth and a
    # stalemate end the search long before the interface ends it.
    cases = [(SINGLE_MOVE, "go infinite", "stop", "h1g2"),
             (MATE_IN_ONE, "go infinite", "stop", "d1d8"),
             (MIDDLE_GAME, "go infinite depth 2", "stop", None),
             (STALEMATE, "go infinite", "stop", "0000"),
             (SINGLE_MOVE, "go ponder wtime 10000 btime 10000", "ponderhit", "h1g2"),
             (MATE_IN_ONE, "go ponder wtime 10000 btime 10000", "stop", "d1d8"),
             (STALEMATE, "go ponder wtime 10000 btime 10000", "ponderhit", "0000")]
    with uci(engine) as e, Referee() as referee:
        for fen, go, release, expected in cases:
            what = "%s %s" % (go, fen)
            e.send("position fen " + fen)
            e.send(go)
            check_no_answer(e, 0.5, what)
            check_readyok_at_once(e, what)
            e.send("debug on")  # dropped while the answer waits
            check_no_answer(e, 0.3, what)
            e.send(release)
            move = answered_within(e, MARGIN)
            if expected:
                check_equal(move, expected, what)
            else:
                check_legal(referee, fen, move)


def test_ponderhit_after_the_search_is_over_answers_at_once(engine):
    # The expected reply came; the search had already finished with a mate.
    with uci(engine) as e:
        e.send("position fen " + MATE_IN_ONE)
        e.send("go ponder wtime 10000 btime 10000")
        check_no_answer(e, 0.5, "held")
        e.send("ponderhit")
        check_equal(answered_within(e, MARGIN), "d1d8", "the mate")


def test_lines_after_stop_reach_the_command_loop(engine):
    # A GUI sends the next position and "go" right after "stop", without
    # waiting for the answer: the search must not swallow them.
    with uci(engine) as e, Referee() as referee:
        e.send("position fen " + MIDDLE_GAME)
        e.send("go infinite")
        check_no_answer(e, 0.5, "go infinite")
        e.send_lines(["stop", "position startpos moves e2e4", "go depth 3"])
        check_legal(referee, MIDDLE_GAME, answered_within(e, MARGIN))
        move, _ = bestmove(e)
        check(move in referee.legal_moves(["e2e4"]), "the second answer is a move for Black: " + move)


def test_quit_and_the_end_of_input_during_a_search(engine):
    # After "quit" the engine ends without an answer. At the end of input the
    # GUI is gone, so no "stop" or "ponderhit" can come: a search under way
    # stops, one that is over gives its answer, and the engine ends.
    searches = ((MIDDLE_GAME, "go infinite"), (SINGLE_MOVE, "go infinite"),
                (MIDDLE_GAME, "go ponder wtime 1000 btime 1000"))
    with Referee() as referee:
        for (fen, go), end in itertools.product(searches, ("quit", "end of input")):
            what = "%s, then %s" % (go, end)
            e = uci(engine)
            e.send("position fen " + fen)
            e.send(go)
            check_no_answer(e, 0.5, go)
            started = time.monotonic()
            status = e.quit(timeout=MARGIN + 5) if end == "quit" else e.close_input(timeout=MARGIN + 5)
            check_equal(status, 0, what + ": exit status")
            check(time.monotonic() - started < MARGIN, what + ": took too long")
            answers = e.last_output.count("bestmove")
            check_equal(answers, 0 if end == "quit" else 1, what + ": answers:\n" + e.last_output)
            if answers:
                check_legal(referee, fen, BESTMOVE.search(e.last_output).group().split()[1])


if __name__ == "__main__":
    run_tests(globals())
