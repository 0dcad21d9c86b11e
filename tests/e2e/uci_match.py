"""A small UCI game driver: plays games between two UCI engines the way a
graphical interface does, with a clock for each side, and checks every move
against an independent referee.

The referee is a separate stockfish process that knows the rules: it lists
the legal moves of each position ("go perft 1") and gives its FEN ("d").
Every move an engine answers must be one of them; a game that hangs, an
engine that crashes, writes on standard error, answers "bestmove 0000" while
it has a move, or runs out of time fails the game with MatchError.

Use from a test:

    from uci_match import UciEngine, Referee, play_game
    with UciEngine([vesk]) as a, UciEngine([STOCKFISH], {"Skill Level": 0}) as b, Referee() as r:
        result = play_game(white=a, black=b, referee=r, seconds=10, increment=0.1)

or by hand, for a longer run:

    python3 tests/e2e/uci_match.py build/vesk-popcnt --games 10 --seconds 20 --ponder

The engine under test may ponder: after its move it is sent "go ponder"
on the position after the reply it expects, and then "ponderhit" when the
opponent plays that reply, or "stop" (and a fresh "go") when it does not.
"""

import argparse
import os
import select
import subprocess
import sys
import time

STOCKFISH = "/usr/games/stockfish"
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


class MatchError(Exception):
    pass


class UciEngine:
    """One UCI engine as a child process, read line by line with deadlines."""

    def __init__(self, command, options=None, name=None):
        self.name = name or os.path.basename(command[0])
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, bufsize=0)
        self.pending = b""
        self.lines = []
        self.send("uci")
        self.read_until("uciok", timeout=10)
        for option, value in (options or {}).items():
            self.send("setoption name %s value %s" % (option, value))
        self.sync()

    def __enter__(self):
        return self

    def __exit__(self, kind, value, tb):
        if kind is None:
            self.close()
        else:
            self.kill()
        return False

    def send(self, line):
        try:
            self.process.stdin.write((line + "\n").encode())
            self.process.stdin.flush()
        except BrokenPipeError:
            raise MatchError("%s is gone (sending %r)" % (self.name, line))

    def read_line(self, deadline):
        """One line without its line end, or MatchError at the deadline."""
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0:
                raise MatchError("%s gave no line in time; last lines: %r" % (self.name, self.lines[-5:]))
            ready, _, _ = select.select([self.process.stdout], [], [], left)
            if ready:
                data = os.read(self.process.stdout.fileno(), 65536)
                if not data:
                    raise MatchError("%s ended (status %r); last lines: %r"
                                     % (self.name, self.process.wait(), self.lines[-5:]))
                self.pending += data
        line, self.pending = self.pending.split(b"\n", 1)
        text = line.decode(errors="replace")
        self.lines = self.lines[-50:] + [text]
        return text

    def read_until(self, prefix, timeout):
        deadline = time.monotonic() + timeout
        while True:
            line = self.read_line(deadline)
            if line.startswith(prefix):
                return line

    def sync(self, timeout=10):
        self.send("isready")
        self.read_until("readyok", timeout)

    def bestmove(self, timeout):
        """(move, ponder move or None) of the next "bestmove" line."""
        words = self.read_until("bestmove", timeout).split()
        return words[1], (words[3] if len(words) > 3 and words[2] == "ponder" else None)

    def close(self, timeout=10):
        """Sends "quit"; the engine must end with status 0 and an empty standard error."""
        try:
            self.send("quit")
        except MatchError:
            pass
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise MatchError("%s did not end after quit" % self.name)
        errors = self.process.stderr.read().decode(errors="replace")
        if status != 0:
            raise MatchError("%s ended with status %r" % (self.name, status))
        if errors:
            raise MatchError("%s wrote on standard error:\n%s" % (self.name, errors))

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


class Referee(UciEngine):
    """Stockfish used only for the rules of positions given as move lists."""

    def __init__(self):
        super().__init__([STOCKFISH], name="referee")

    def set_position(self, moves, fen=None):
        start = "fen " + fen if fen else "startpos"
        self.send("position %s%s" % (start, " moves " + " ".join(moves) if moves else ""))

    def legal_moves(self, moves, fen=None):
        self.set_position(moves, fen)
        self.send("go perft 1")
        deadline = time.monotonic() + 10
        found = []
        while True:
            line = self.read_line(deadline)
            if line.startswith("Nodes searched"):
                return found
            if ": " in line:
                found.append(line.split(":")[0])

    def position(self, moves, fen=None):
        """(FEN, side to move is in check) after the moves."""
        self.set_position(moves, fen)
        self.send("d")
        deadline = time.monotonic() + 10
        fen_line = None
        while True:
            line = self.read_line(deadline)
            if line.startswith("Fen: "):
                fen_line = line[5:]
            if line.startswith("Checkers:"):
                return fen_line, line.strip() != "Checkers:"


def game_over(referee, moves, seen, fen=None):
    """The result text when the game has ended after the moves, else None."""
    legal = referee.legal_moves(moves, fen)
    position, in_check = referee.position(moves, fen)
    if not legal:
        if not in_check:
            return "1/2-1/2 stalemate"
        return "0-1 mate" if position.split()[1] == "w" else "1-0 mate"
    fields = position.split()
    key = " ".join(fields[:4])
    seen[key] = seen.get(key, 0) + 1
    if seen[key] >= 3:
        return "1/2-1/2 repetition"
    if int(fields[4]) >= 100:
        return "1/2-1/2 fifty moves"
    return None


def go_line(clock, increment_ms):
    return "wtime %d btime %d winc %d binc %d" % (clock[0], clock[1], increment_ms, increment_ms)


def play_game(white, black, referee, seconds=10.0, increment=0.1, max_plies=400, ponder=(), fen=None,
              log=None):
    """Plays one game and returns (result, moves). ponder holds the engines
    that are asked to ponder. Every answer must be a legal move, given within
    the mover's clock and a grace of a few seconds for a loaded machine."""
    engines = (white, black)
    first = 0 if fen is None or fen.split()[1] == "w" else 1
    clock = [int(seconds * 1000), int(seconds * 1000)]
    inc = int(increment * 1000)
    start = "fen " + fen if fen else "startpos"
    moves, seen = [], {}
    pondering = [None, None]  # per side: the reply it is pondering on
    for engine in engines:
        engine.send("ucinewgame")
        engine.sync()
    result = game_over(referee, moves, seen, fen)
    while result is None and len(moves) < max_plies:
        side = (first + len(moves)) % 2
        engine = engines[side]
        position = "position %s%s" % (start, " moves " + " ".join(moves) if moves else "")
        began = time.monotonic()
        if pondering[side] is not None and moves[-1] == pondering[side]:
            engine.send("ponderhit")
        else:
            if pondering[side] is not None:
                engine.send("stop")
                engine.bestmove(timeout=5)  # the answer to the abandoned ponder search
            engine.send(position)
            engine.send("go " + go_line(clock, inc))
        pondering[side] = None
        move, expected = engine.bestmove(timeout=clock[side] / 1000 + 5)
        clock[side] -= int((time.monotonic() - began) * 1000)
        if clock[side] < 0:
            raise MatchError("%s lost on time after %s" % (engine.name, " ".join(moves)))
        clock[side] += inc
        legal = referee.legal_moves(moves, fen)
        if move not in legal:
            raise MatchError("%s played %s, not a legal move after %r; legal: %s"
                             % (engine.name, move, " ".join(moves), " ".join(legal)))
        moves.append(move)
        if log:
            log("%s %s %s" % (len(moves), engine.name, move))
        result = game_over(referee, moves, seen, fen)
        if result is None and engine in ponder and expected:
            engine.send("%s moves %s" % ("position " + start, " ".join(moves + [expected])))
            engine.send("go ponder " + go_line(clock, inc))
            pondering[side] = expected
    for side, reply in enumerate(pondering):
        if reply is not None:
            engines[side].send("stop")
            engines[side].bestmove(timeout=5)
    return result or "unfinished", moves


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("engine")
    parser.add_argument("--games", type=int, default=4)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--increment", type=float, default=0.1)
    parser.add_argument("--skill", type=int, default=0)
    parser.add_argument("--ponder", action="store_true")
    parser.add_argument("--max-plies", type=int, default=400)
    args = parser.parse_args()
    score = 0.0
    with UciEngine([os.path.abspath(args.engine)], name="vesk") as vesk, \
            UciEngine([STOCKFISH], {"Skill Level": args.skill, "Move Overhead": 300}, name="stockfish") as opponent, \
            Referee() as referee:
        for game in range(args.games):
            white, black = (vesk, opponent) if game % 2 == 0 else (opponent, vesk)
            result, moves = play_game(white, black, referee, args.seconds, args.increment, args.max_plies,
                                      ponder=(vesk,) if args.ponder else ())
            points = {"1-0": 1.0, "0-1": 0.0}.get(result.split()[0], 0.5)
            score += points if white is vesk else 1 - points
            print("game %d: %s-%s %s after %d half-moves" % (game + 1, white.name, black.name, result,
                                                              len(moves)))
            sys.stdout.flush()
    print("vesk scored %.1f of %d" % (score, args.games))


if __name__ == "__main__":
    main()
