"""A book move: the engine reports the candidates it chose from, each with
its share of the total weight, and plays one of them without searching."""

import os
import re
import struct
import tempfile

from harness import Engine, check, check_match, run_tests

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


if __name__ == "__main__":
    run_tests(globals())
