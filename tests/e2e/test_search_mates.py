"""The engine finds forced mates, plays the mating move and reports a mate
score as XBoard reads it (100000 + N for a mate in N moves)."""

import re
import sys

from harness import Engine, check, check_equal, run_tests

# Position, the move that starts the mate (in SAN, as the console announces
# it), and the number of half-moves to the mate.
MATES = [
    ("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "Ra8", 1),
    ("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "Qxf7", 1),
    ("r6k/6pp/7N/8/8/1Q6/8/6K1 w - - 0 1", "Qg8", 3),
    ("6k1/pp4pp/8/8/8/8/1Q3PPP/4R1K1 w - - 0 1", "Re7", 3),
    ("k7/8/2K5/8/8/8/8/7R w - - 0 1", "Kb6", 3),
    ("1k6/8/8/2K5/8/8/8/7R w - - 0 1", "Kc6", 5),
    # Black to move and mate.
    ("r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", "Ra1", 1),
    ("7r/8/8/8/8/2k5/8/K7 b - - 0 1", "Kb3", 3),
]

ITERATION = re.compile(r"^ *(\d+) +(-?\d+) +\d+ +\d+ ", re.M)


def search(engine, fen):
    """Sets the position, lets the engine move, returns (thinking, move)."""
    with Engine(engine, timeout=30) as e:
        e.read_until_prompt()
        e.send("force")
        e.read_until_prompt()
        e.send("setboard " + fen)
        e.read_until_prompt()
        e.send("go")
        text = e.read_until(re.compile(r"move (\S+)\n"))
        move = re.search(r"move (\S+)\n", text).group(1)
        return text, move


def test_mates(engine):
    for fen, first, half_moves in MATES:
        text, move = search(engine, fen)
        check_equal(move, first, "mating move in " + fen)
        scores = [int(s) for _, s in ITERATION.findall(text)]
        check(scores, "thinking lines for " + fen)
        check_equal(scores[-1], 100000 + (half_moves + 1) // 2, "mate score for " + fen)


if __name__ == "__main__":
    run_tests(globals())
