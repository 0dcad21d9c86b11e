"""The engine obeys the limits the commands set: a depth ("sd"), a time per
move ("st", "st inf"), a game clock ("level" with "time"), a node count
("maxnodes"), and it stops at once on "?" and ends on "quit" while it
thinks. Time limits are checked with generous margins: the point is that
the engine moves when its budget is spent, not how exactly."""

import re
import time

from harness import Engine, check, check_equal, run_tests

MIDDLEGAME = "r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16"
MOVE = re.compile(r"move (\S+)\n")
ITERATION = re.compile(r"^ *(\d+) +(-?\d+) +(\d+) +(\d+) ", re.M)


def start(e, fen=MIDDLEGAME, *commands):
    e.read_until_prompt()
    for line in ("force", "setboard " + fen) + commands:
        e.send(line)
        e.read_until_prompt()


def think(e, timeout=30):
    """Sends "go"; returns the thinking text and the seconds until the move."""
    began = time.monotonic()
    e.send("go")
    text = e.read_until(MOVE, timeout=timeout)
    return text, time.monotonic() - began


def iterations(text):
    return [(int(d), int(s), int(t), int(n)) for d, s, t, n in ITERATION.findall(text)]


def test_depth_limit(engine):
    for limit in (1, 2, 5):
        with Engine(engine) as e:
            start(e, MIDDLEGAME, "sd %d" % limit)
            text, _ = think(e)
            depths = [d for d, _, _, _ in iterations(text)]
            check_equal(depths, list(range(1, limit + 1)), "iterations under sd %d" % limit)


def test_time_per_move(engine):
    with Engine(engine) as e:
        start(e, MIDDLEGAME, "st 0.5")
        _, seconds = think(e)
        check(seconds < 0.5 + 1.0, "moved after %.2f s with st 0.5" % seconds)


def test_infinite_time_stops_at_the_depth_limit(engine):
    with Engine(engine) as e:
        start(e, MIDDLEGAME, "st 0.01", "st inf", "sd 4")
        text, _ = think(e)
        check_equal([d for d, _, _, _ in iterations(text)], [1, 2, 3, 4], "iterations with st inf and sd 4")


def test_game_clock(engine):
    # 3 s for the rest of a game without increment: about 200 ms a move.
    with Engine(engine) as e:
        start(e, MIDDLEGAME, "level 0 0:03 0", "time 300")
        for _ in range(3):
            _, seconds = think(e)
            check(seconds < 0.2 + 1.0, "moved after %.2f s on a 3 s clock" % seconds)
    # Forty moves in 5 s: about 120 ms a move.
    with Engine(engine) as e:
        start(e, MIDDLEGAME, "level 40 0:05 0", "time 500")
        _, seconds = think(e)
        check(seconds < 0.12 + 1.0, "moved after %.2f s with 40 moves in 5 s" % seconds)


def test_node_limit(engine):
    with Engine(engine) as e:
        start(e, MIDDLEGAME, "st inf", "maxnodes 30000")
        text, _ = think(e)
        nodes = [n for _, _, _, n in iterations(text)]
        check(nodes and max(nodes) <= 30000, "node counts %r under maxnodes 30000" % nodes)


def test_question_mark_moves_now(engine):
    with Engine(engine, timeout=10) as e:
        start(e, MIDDLEGAME, "st inf")
        e.send("go")
        time.sleep(0.3)
        began = time.monotonic()
        e.send("?")
        e.read_until(MOVE, timeout=5)
        check(time.monotonic() - began < 2.0, "moved at once on ?")


def test_quit_while_thinking(engine):
    e = Engine(engine, timeout=10)
    start(e, MIDDLEGAME, "st inf")
    e.send("go")
    time.sleep(0.3)
    began = time.monotonic()
    status = e.quit(timeout=5)
    check_equal(status, 0, "exit status after quit while thinking")
    check(time.monotonic() - began < 2.0, "ended at once on quit")


def test_ping_while_thinking_is_answered_after_the_move(engine):
    with Engine(engine, timeout=10) as e:
        start(e, MIDDLEGAME, "st inf")
        e.send("go")
        time.sleep(0.2)
        e.send("ping 3")
        text = e.read_available(1.0)
        check("pong" not in text and "move" not in text, "no pong before the move:\n" + text)
        e.send("?")
        text = e.read_until("pong 3\n", timeout=5)
        check(MOVE.search(text) is not None, "the move first, then the pong:\n" + text)


if __name__ == "__main__":
    run_tests(globals())
