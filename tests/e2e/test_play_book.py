"""A book move: the engine reports the candidates it chose from, each with
its share of the total weight, and plays one of them without searching."""

import os
import re
import struct
import tempfile

from harness import Engine, check, check_match, run_tests
from test_protocol_cases import run_case

START_KEY = 0x463B96181691FC9C  # the polyglot key of the initial position


def polyglot_move(origin, destination):
    square = lambda name: (ord(name[1]) - ord("1")) * 8 + ord(name[0]) - ord("a")
    return square(origin) << 6 | square(destination)


def write_book(path, entries):
    with open(path, "wb") as f:
        for origin, destination, weight in entries:
            f.write(struct.pack(">QHHI", START_KEY, polyglot_move(origin, destination), weight, 0))


def test_book_line_and_move(engine):
    with tempfile.TemporaryDirectory() as folder:
        book = os.path.join(folder, "small.bin")
        write_book(book, [("e2", "e4", 40), ("d2", "d4", 35), ("g1", "f3", 25)])
        with Engine(engine, args=("-book", book)) as e:
            e.read_until_prompt()
            e.send("go")
            text = e.read_until(re.compile(r"move \S+\n"))
            line = [l for l in text.splitlines() if "(" in l][0]
            check_match(r"  0    0 +\d+         0 \(e4 40\.00%, d4 35\.00%, Nf3 25\.00%\)", line, "book line")
            move = re.search(r"move (\S+)\n", text).group(1)
            check(move in ("e4", "d4", "Nf3"), "book move %s" % move)
            # No search ran: the book line is the only thinking line.
            check(not re.search(r"^ +1 ", text, re.M), "no search lines after a book move:\n" + text)


# Under UCI the book answers a line that asks only for a move; a depth, a
# node count or "infinite" asks for a search, and gets one. The book holds
# a move no search plays.
UCI_BOOK_CASES = [
    ("a clock", ["position startpos", "go wtime 60000 btime 60000"], r"^bestmove a2a3$", r"^info depth"),
    ("a time for the move", ["position startpos", "go movetime 2000"], r"^bestmove a2a3$", r"^info depth"),
    ("a depth", ["position startpos", "go depth 4"], r"^info depth 4 .*\nbestmove (?!a2a3)", r"^bestmove a2a3"),
    ("a node count", ["position startpos", "go nodes 3000"], r"^info .*nodes \d+ .*\nbestmove ", r"^bestmove a2a3"),
    ("infinite", ["position startpos", "go infinite", 0.5, "stop", re.compile(r"bestmove \S+.*")],
     r"^info depth [2-9].*\n(?:.*\n)*bestmove (?!a2a3)", r"^bestmove a2a3"),
]


def test_uci_book_only_when_a_move_alone_is_asked(engine):
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        book = os.path.join(folder, "odd.bin")
        write_book(book, [("a2", "a3", 1)])
        for what, lines, must, must_not in UCI_BOOK_CASES:
            text = run_case(engine, "uci", lines, args=("-book", book))
            if not re.search(must, text, re.M) or re.search(must_not, text, re.M):
                failures.append("%s: wanted %r, not %r, in:\n%s" % (what, must, must_not, text))
    check(not failures, "\n\n".join(failures))


if __name__ == "__main__":
    run_tests(globals())
