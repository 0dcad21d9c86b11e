"""Games between the engine and another XBoard engine, refereed move by move.

The driver starts both programs, speaks the XBoard protocol to each as an
interface would ("xboard", "protover 2", "new", "level", then "time" and
"otim" before every move), relays the moves, and keeps both clocks itself.
Every move either side sends is checked against the legal moves of the
position before it is relayed: stockfish, run as a separate referee with
"go perft 1", supplies them, so the check does not rest on either player.

A game ends with a mate or a stalemate (which the engine, when it is to move,
must announce with its own result line), a draw by repetition, by the
fifty-move rule or by bare kings, a result or a resignation from the
opponent, a loss on time of the opponent, or the move limit. A fault of the
engine ends the game with an exception: an illegal move, a move out of
turn, a line the protocol does not know, a loss on time, a crash or
silence (every read has a deadline).

Use from a test::

    from xboard_match import play_match
    games = play_match(engine_path, games=2, moves=40)

or as a script, which prints one line per game and the total score::

    python3 tests/e2e/xboard_match.py ENGINE [--opponent CMD] [--games N]
        [--level "40 0:02 0"] [--moves N] [--ponder]
"""

import argparse
import os
import re
import select
import shutil
import subprocess
import sys
import time

FAIRYMAX = shutil.which("fairymax") or "/usr/games/fairymax"
STOCKFISH = shutil.which("stockfish") or "/usr/games/stockfish"

MOVE = re.compile(r"move ([a-h][1-8][a-h][1-8][nbrq]?)")
RESULT = re.compile(r"(1-0|0-1|1/2-1/2) \{[^}]*\}")
# What the engine may say besides its moves: thinking lines, hints, the
# reply to ping, warnings for the user, and the empty line of "xboard".
ENGINE_CHATTER = re.compile(r" *\d+ +-?\d+ +\d+ +\d+ .*|Hint: \S+|pong \d+|telluser .*|")


class EngineFault(Exception):
    """The engine did something no interface should have to put up with."""


class Player:
    """One program on the other end of two pipes."""

    def __init__(self, name, command):
        self.name = name
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, bufsize=0)
        self.buffer = b""
        self.heard = []  # the last lines, for the report of a fault

    def send(self, line):
        try:
            self.process.stdin.write((line + "\n").encode())
        except BrokenPipeError:
            raise EngineFault("%s has ended (status %r)" % (self.name, self.process.poll()))

    def read_line(self, seconds):
        deadline = time.monotonic() + seconds
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            ready = select.select([self.process.stdout], [], [], max(left, 0))[0]
            if not ready:
                raise EngineFault("%s said nothing for %.1f s; last lines:\n%s"
                                  % (self.name, seconds, "\n".join(self.heard)))
            data = os.read(self.process.stdout.fileno(), 65536)
            if not data:
                raise EngineFault("%s has ended (status %r); last lines:\n%s"
                                  % (self.name, self.process.wait(), "\n".join(self.heard)))
            self.buffer += data
        line, self.buffer = self.buffer.split(b"\n", 1)
        text = line.decode(errors="replace").rstrip("\r")
        self.heard = (self.heard + [text])[-20:]
        return text

    def read_until(self, pattern, seconds=10):
        deadline = time.monotonic() + seconds
        while True:
            line = self.read_line(max(deadline - time.monotonic(), 0))
            if re.fullmatch(pattern, line):
                return line

    def quit(self):
        try:
            self.send("quit")
            self.process.stdin.close()
        except (EngineFault, BrokenPipeError):
            pass
        try:
            return self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None


class Referee:
    """Stockfish, asked for the legal moves and the state of each position."""

    def __init__(self):
        self.player = Player("stockfish", [STOCKFISH])
        self.player.send("uci")
        self.player.read_until("uciok")

    def _position(self, moves):
        self.player.send("position startpos moves " + " ".join(moves) if moves else "position startpos")

    def legal_moves(self, moves):
        self._position(moves)
        self.player.send("go perft 1")
        legal = set()
        while True:
            line = self.player.read_line(10)
            if line.startswith("Nodes searched"):
                return legal
            if ":" in line:
                legal.add(line.split(":")[0])

    def state(self, moves):
        """(FEN, side to move in check) of the position after the moves."""
        self._position(moves)
        self.player.send("d")
        fen = None
        while True:
            line = self.player.read_line(10)
            if line.startswith("Fen: "):
                fen = line[5:]
            elif line.startswith("Checkers:"):
                return fen, bool(line[len("Checkers:"):].strip())

    def quit(self):
        self.player.quit()


def parse_level(level):
    """(moves per period, milliseconds per period, increment in ms) of an
    XBoard level such as "40 0:02 0"."""
    moves, base, inc = level.split()
    minutes, _, seconds = base.partition(":")
    return int(moves), int((60 * float(minutes) + float(seconds or 0)) * 1000), int(float(inc) * 1000)


def bare_kings(fen):
    pieces = [c for c in fen.split()[0] if c.isalpha() and c not in "Kk"]
    return len(pieces) == 0 or (len(pieces) == 1 and pieces[0] in "NBnb")


class Game:
    def __init__(self, engine_white):
        self.engine_white = engine_white
        self.moves = []
        self.result = None
        self.reason = None
        self.clock = {}

    def __str__(self):
        colour = "white" if self.engine_white else "black"
        return ("engine %s: %s %s after %d half-moves; clocks %d / %d ms"
                % (colour, self.result, self.reason, len(self.moves), self.clock["engine"], self.clock["opponent"]))


def handshake(player):
    player.send("xboard")
    player.send("protover 2")
    player.read_until(r"feature .*done=1.*", 10)


def start_game(player, level, ponder, number):
    for line in ("new", "level " + level, "post", "hard" if ponder else "easy", "ping %d" % number):
        player.send(line)
    player.read_until("pong %d" % number)


def play_game(engine, opponent, referee, engine_white, level, max_moves, ponder, number):
    """One game; returns the Game, or raises EngineFault."""
    game = Game(engine_white)
    per_period, base, inc = parse_level(level)
    clock = {"engine": base, "opponent": base}
    made = {"engine": 0, "opponent": 0}
    start_game(engine, level, ponder, number)
    start_game(opponent, level, False, number)
    side = "engine" if engine_white else "opponent"
    player = {"engine": engine, "opponent": opponent}
    other = {"engine": "opponent", "opponent": "engine"}
    seen = {}

    def finish(result, reason):
        game.result, game.reason, game.clock = result, reason, clock
        for p in (engine, opponent):
            p.send("force")
            p.send("result %s {%s}" % (result, reason))
        return game

    def send_clocks(who):
        player[who].send("time %d" % max(clock[who] // 10, 1))
        player[who].send("otim %d" % max(clock[other[who]] // 10, 1))

    legal = referee.legal_moves(game.moves)
    send_clocks(side)
    player[side].send("go")
    began = time.monotonic()
    while True:
        mover = player[side]
        move = None
        while move is None:
            # A player that overruns its clock by far has hung.
            line = mover.read_line(max(clock[side], 0) / 1000 + 10)
            found = MOVE.fullmatch(line)
            if found:
                move = found.group(1)
            elif side == "engine":
                if RESULT.fullmatch(line):
                    raise EngineFault("the engine claims %r in a game that goes on" % line)
                if not ENGINE_CHATTER.fullmatch(line):
                    raise EngineFault("the engine said %r" % line)
            elif RESULT.fullmatch(line):
                return finish(line.split()[0], "the opponent says: " + line)
            elif line.startswith("resign"):
                return finish("0-1" if game.engine_white else "1-0", "the opponent resigns")
            elif line.startswith("Illegal move") or line.startswith("Error"):
                raise RuntimeError("the opponent refused a move: %r" % line)
        spent = int((time.monotonic() - began) * 1000)
        clock[side] -= spent
        if clock[side] < 0:
            if side == "engine":
                raise EngineFault("the engine lost on time: its move %d, %s, took %d ms of the %d on its clock"
                                  % (made[side] + 1, move, spent, spent + clock[side]))
            return finish("1-0" if game.engine_white else "0-1", "the opponent lost on time")
        made[side] += 1
        clock[side] += inc
        if per_period and made[side] % per_period == 0:
            clock[side] += base
        if move not in legal:
            if side == "engine":
                raise EngineFault("illegal move %s after %s" % (move, " ".join(game.moves) or "the start"))
            raise RuntimeError("the opponent played the illegal move %s" % move)
        game.moves.append(move)

        fen, in_check = referee.state(game.moves)
        position = " ".join(fen.split()[:4])
        seen[position] = seen.get(position, 0) + 1
        to_move = other[side]
        legal = referee.legal_moves(game.moves)
        if not legal:
            white_to_move = fen.split()[1] == "w"
            if in_check:
                result, reason = ("0-1 {Black mates}", "mate") if white_to_move else ("1-0 {White mates}", "mate")
            else:
                result, reason = "1/2-1/2 {Stalemate}", "stalemate"
            if to_move == "engine":
                # The engine, to move in a finished game, must say so itself.
                send_clocks("engine")
                engine.send(move)
                line = engine.read_until(r"move .*|(1-0|0-1|1/2-1/2) \{.*", 10)
                if line != result:
                    raise EngineFault("after %s the engine said %r, not %r" % (move, line, result))
            return finish(result.split()[0], reason)
        if seen[position] >= 3:
            return finish("1/2-1/2", "repetition")
        if int(fen.split()[4]) >= 100:
            return finish("1/2-1/2", "fifty moves")
        if bare_kings(fen):
            return finish("1/2-1/2", "insufficient material")
        if len(game.moves) >= 2 * max_moves:
            return finish("*", "move limit")
        send_clocks(to_move)
        player[to_move].send(move)
        began = time.monotonic()
        side = to_move


def play_match(engine_path, games=2, level="40 0:02 0", moves=40, opponent=(FAIRYMAX,), ponder_games=(1,)):
    """Plays the games, the engine White in the even-numbered ones (from 0)
    and pondering in those listed; returns the list of Games and the
    engine's exit status. Raises EngineFault at the first fault."""
    engine = Player("the engine", [engine_path])
    rival = Player(os.path.basename(opponent[0]), list(opponent))
    referee = Referee()
    played = []
    try:
        handshake(engine)
        handshake(rival)
        for n in range(games):
            played.append(play_game(engine, rival, referee, n % 2 == 0, level, moves, n in ponder_games, n + 1))
    finally:
        status = engine.quit()
        rival.quit()
        referee.quit()
    return played, status


def score_of(games):
    points = {"1-0": (1, 0), "0-1": (0, 1), "1/2-1/2": (0.5, 0.5)}
    total = 0.0
    for game in games:
        white, black = points.get(game.result, (0.5, 0.5))
        total += white if game.engine_white else black
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("engine")
    parser.add_argument("--opponent", default=FAIRYMAX, help="command of the XBoard opponent")
    parser.add_argument("--games", type=int, default=2)
    parser.add_argument("--level", default="40 0:02 0", help="XBoard level: moves, minutes[:seconds], increment")
    parser.add_argument("--moves", type=int, default=60, help="move limit of a game, in full moves")
    parser.add_argument("--ponder", action="store_true", help="let the engine ponder in every game")
    args = parser.parse_args()
    ponder = range(args.games) if args.ponder else ()
    games, status = play_match(os.path.abspath(args.engine), args.games, args.level, args.moves,
                               tuple(args.opponent.split()), tuple(ponder))
    for n, game in enumerate(games, 1):
        print("game %d: %s" % (n, game))
    print("engine score %.1f of %d; exit status %r" % (score_of(games), len(games), status))


if __name__ == "__main__":
    main()
