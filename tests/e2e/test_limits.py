"""The engine at the edges of its settings: the largest tables, far larger
requests, sixteen threads, and a game too long for the history. Nothing may
overflow or fail to allocate in a way that ends the program, and each search
still answers with a move."""

import re

from harness import Engine, check, run_tests


def xboard_move(e, timeout=60):
    return e.read_until(re.compile(r"move [a-h][1-8][a-h][1-8][nbrq]?\n"), timeout=timeout)


def test_largest_and_oversized_xboard_memory(engine):
    with Engine(engine, timeout=60) as e:
        e.send_lines(["xboard", "new", "sd 3"])
        for size in ("4095", "4096", "1555555555555555555555555555555555555555"):
            e.send("memory " + size)
            e.send("new")
            e.send("sd 3")
            e.send("go")
            xboard_move(e)
            e.send("force")


def test_largest_and_oversized_uci_hash(engine):
    with Engine(engine, timeout=60) as e:
        e.send("uci")
        e.read_until("uciok\n")
        for size in ("4096", "99999999999999999999999999", "0"):
            e.send("setoption name Hash value " + size)
            e.send("ucinewgame")
            e.send("position startpos moves e2e4")
            e.send("go depth 3")
            answer = e.read_until(re.compile(r"bestmove .*\n"))
            check(re.search(r"bestmove [a-h][1-8][a-h][1-8]", answer), "a move with Hash %s" % size)


def test_sixteen_threads_and_more(engine):
    with Engine(engine, timeout=60) as e:
        e.send_lines(["xboard", "new"])
        for cores in ("16", "64", "1", "16"):
            e.send("cores " + cores)
            e.send("new")
            e.send("sd 6")
            e.send("go")
            xboard_move(e)


def test_game_longer_than_the_history(engine):
    # Knights walking back and forth, far past the length the history holds,
    # then a pawn move: the engine answers it.
    shuffle = ["Nf3", "Nf6", "Ng1", "Ng8"]
    with Engine(engine, timeout=60) as e:
        e.send_lines(["xboard", "new", "force"])
        e.send_lines(shuffle[n % 4] for n in range(1200))
        e.send_lines(["e4", "ping 1"])
        text = e.read_until("pong 1\n")
        check("Illegal move" not in text, "every move is played:\n" + text)
        e.send_lines(["sd 4", "go"])
        xboard_move(e)


if __name__ == "__main__":
    run_tests(globals())
