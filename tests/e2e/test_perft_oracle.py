"""Perft counts of varied positions agree with Debian's stockfish.

The positions come from seeded random games (with many castlings,
promotions and en-passant chances along the way); for each, the engine's
"perft" and "lperft" at depth 3 must equal stockfish's "go perft 3".
"""
import random
import re
import subprocess

from harness import Engine, check_equal, run_tests

STOCKFISH = "/usr/games/stockfish"
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


class Stockfish:
    def __init__(self):
        self.p = subprocess.Popen([STOCKFISH], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.send("uci")
        self.wait("uciok")

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def wait(self, prefix):
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("stockfish ended")
            if line.startswith(prefix):
                return line

    def perft(self, fen, depth):
        self.send(f"position fen {fen}")
        self.send(f"go perft {depth}")
        return int(self.wait("Nodes searched").split()[-1])

    def close(self):
        self.send("quit")
        self.p.wait()


def engine_count(e, command):
    e.send(command)
    text = e.read_until_prompt(timeout=60)
    lines = re.findall(r"^ ?(\d+) +(\d+) ", text, re.M)
    return int(lines[-1][1])


def random_positions(e, count, seed):
    """FENs met along seeded random games, chosen by the engine's own move list."""
    rng = random.Random(seed)
    fens = []
    while len(fens) < count:
        e.send("new")
        e.read_until_prompt()
        e.send("force")
        e.read_until_prompt()
        for ply in range(rng.randrange(8, 90)):
            e.send("moves")
            listing = e.read_until_prompt()
            moves = listing.split("moves\n", 1)[1].split("\n", 1)[0].split()
            if not moves:
                break
            e.send(rng.choice(moves))
            e.read_until_prompt()
        e.send("fen")
        fens.append(re.search(r"\S+/\S+ [wb] \S+ \S+ \d+ \d+", e.read_until_prompt()).group(0))
    return fens


def test_random_positions_against_stockfish(engine):
    stockfish = Stockfish()
    try:
        with Engine(engine, timeout=60) as e:
            e.read_until_prompt()
            e.send("board off")
            e.read_until_prompt()
            for fen in random_positions(e, 120, seed=2026) + [START]:
                expected = stockfish.perft(fen, 3)
                e.send("setboard " + fen)
                e.read_until_prompt()
                check_equal(engine_count(e, "perft 3"), expected, "perft 3 of " + fen)
                check_equal(engine_count(e, "lperft 3"), expected, "lperft 3 of " + fen)
    finally:
        stockfish.close()


if __name__ == "__main__":
    run_tests(globals())
