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

Games may start from an opening position instead of the initial one: a
player that announces setboard=1 gets "setboard FEN", any other (fairymax)
the moves that lead there from the initial position, which the referee
finds. In a match over openings (play_openings) each opening is played
twice, the engine White first; a fault then ends only its game, which the
side at fault loses, and all programs start afresh for the next game.

Use from a test::

    from xboard_match import play_match
    games = play_match(engine_path, games=2, moves=40)

or as a script, which prints one line per game and the total score::

    python3 tests/e2e/xboard_match.py ENGINE [--opponent CMD] [--games N]
        [--level "40 0:02 0"] [--moves N] [--ponder]

or, over openings of an EPD file (each line number given plays two games),
appending each game to a PGN file and a JSON-lines record::

    python3 tests/e2e/xboard_match.py ENGINE --opponent CMD --level "0 0:10 0.1"
        --openings book8.epd --opening-lines 17 934 [--pgn FILE] [--record FILE]
"""

import argparse
import datetime
import json
import os
import re
import select
import shutil
import subprocess
import sys
import time

FAIRYMAX = shutil.which("fairymax") or "/usr/games/fairymax"
STOCKFISH = shutil.which("stockfish") or "/usr/games/stockfish"

INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

MOVE = re.compile(r"move ([a-h][1-8][a-h][1-8][nbrq]?)")
# Phalanx castles as "move O-O"; XBoard accepts that from an opponent.
CASTLING = re.compile(r"move (O-O(?:-O)?)")
RESULT = re.compile(r"(1-0|0-1|1/2-1/2) \{[^}]*\}")
# What the engine may say besides its moves: thinking lines, hints, the
# reply to ping, warnings for the user, and the empty line of "xboard".
ENGINE_CHATTER = re.compile(r" *\d+ +-?\d+ +\d+ +\d+ .*|Hint: \S+|pong \d+|telluser .*|")


class EngineFault(Exception):
    """The engine did something no interface should have to put up with.
    `who` names the player at fault (a crash or silence of the opponent is
    reported the same way), `kind` is one of time, illegal, crash, hang and
    protocol."""

    def __init__(self, message, kind="protocol", who="the engine"):
        super().__init__(message)
        self.kind = kind
        self.who = who


class OpponentFault(RuntimeError):
    """The opponent refused a move or played an illegal one."""

    def __init__(self, message, kind="illegal"):
        super().__init__(message)
        self.kind = kind


class Player:
    """One program on the other end of two pipes."""

    def __init__(self, name, command, env=None, cwd=None):
        self.name = name
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, bufsize=0, env=env, cwd=cwd)
        self.buffer = b""
        self.heard = []  # the last lines, for the report of a fault
        self.features = {}  # what it announced in the handshake

    def send(self, line):
        try:
            self.process.stdin.write((line + "\n").encode())
        except BrokenPipeError:
            raise EngineFault("%s has ended (status %r)" % (self.name, self.process.poll()), "crash", self.name)

    def read_line(self, seconds):
        deadline = time.monotonic() + seconds
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            ready = select.select([self.process.stdout], [], [], max(left, 0))[0]
            if not ready:
                raise EngineFault("%s said nothing for %.1f s; last lines:\n%s"
                                  % (self.name, seconds, "\n".join(self.heard)), "hang", self.name)
            data = os.read(self.process.stdout.fileno(), 65536)
            if not data:
                raise EngineFault("%s has ended (status %r); last lines:\n%s"
                                  % (self.name, self.process.wait(), "\n".join(self.heard)), "crash", self.name)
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

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


class Referee:
    """Stockfish, asked for the legal moves and the state of each position."""

    def __init__(self):
        self.player = Player("stockfish", [STOCKFISH])
        self.player.send("uci")
        self.player.read_until("uciok")

    def _position(self, moves, start=None):
        """`start` is the FEN the moves are played from, None for the initial position."""
        base = "position fen " + start if start else "position startpos"
        self.player.send(base + " moves " + " ".join(moves) if moves else base)

    def legal_moves(self, moves, start=None):
        self._position(moves, start)
        self.player.send("go perft 1")
        legal = set()
        while True:
            line = self.player.read_line(10)
            if line.startswith("Nodes searched"):
                return legal
            if ":" in line:
                legal.add(line.split(":")[0])

    def state(self, moves, start=None):
        """(FEN, side to move in check) of the position after the moves."""
        self._position(moves, start)
        self.player.send("d")
        fen = None
        while True:
            line = self.player.read_line(10)
            if line.startswith("Fen: "):
                fen = line[5:]
            elif line.startswith("Checkers:"):
                return fen, bool(line[len("Checkers:"):].strip())

    def line_to(self, fen, plies=8):
        """The moves that lead from the initial position to the FEN's
        position (placement, side to move, castling rights) in exactly
        `plies` half-moves, or None. A depth-first search over the legal
        moves that drops a line as soon as a side has fewer moves left than
        it still needs, or has lost a castling right the goal keeps."""
        fields = fen.split()
        goal = placement(fields[0])
        goal_rights = set(fields[2]) - {"-"}
        failed = set()

        def moves_needed(board, white):
            """At least this many moves of one side: each brings at most one
            piece to its square, takes away one of its pieces that the other
            side does not capture, or captures one."""
            def mine(piece):
                return piece is not None and piece.isupper() == white
            fill = sum(1 for sq, piece in goal.items() if mine(piece) and board.get(sq) != piece)
            leave = sum(1 for sq, piece in board.items() if mine(piece) and goal.get(sq) != piece)
            lost = sum(1 for p in board.values() if mine(p)) - sum(1 for p in goal.values() if mine(p))
            taken = sum(1 for p in board.values() if not mine(p)) - sum(1 for p in goal.values() if not mine(p))
            if lost < 0 or taken < 0:
                return plies + 1  # pieces never come back
            king = "K" if white else "k"
            castle = 1 if board.get("e1" if white else "e8") == king and goal.get("e1" if white else "e8") != king else 0
            return max(fill - castle, leave - lost - castle, taken)

        def search(moves, board, white, rights, left):
            if left == 0:
                return moves if board == goal and rights == goal_rights else None
            key = (tuple(sorted(board.items())), white, tuple(sorted(rights)), left)
            if key in failed:
                return None
            if (goal_rights <= rights and moves_needed(board, white) <= (left + 1) // 2
                    and moves_needed(board, not white) <= left // 2):
                legal = self.legal_moves(moves)
                # moves that put a piece on its square first
                for move in sorted(legal, key=lambda m: goal.get(m[2:4]) != board[m[:2]]):
                    after, after_rights = after_move(board, rights, move)
                    line = search(moves + [move], after, not white, after_rights, left - 1)
                    if line:
                        return line
            failed.add(key)
            return None

        start = placement(INITIAL.split()[0])
        return search([], start, True, set("KQkq"), plies)

    def quit(self):
        self.player.quit()


def placement(board_field):
    """{square: piece letter} of a FEN's first field."""
    squares = {}
    for rank, row in zip("87654321", board_field.split("/")):
        file = 0
        for c in row:
            if c.isdigit():
                file += int(c)
            else:
                squares["abcdefgh"[file] + rank] = c
                file += 1
    return squares


def after_move(board, rights, move):
    """The placement and castling rights after a legal move."""
    board = dict(board)
    origin, target = move[:2], move[2:4]
    piece = board.pop(origin)
    if piece in "Pp" and origin[0] != target[0] and target not in board:
        del board[target[0] + origin[1]]  # en passant
    if piece in "Kk" and abs(ord(origin[0]) - ord(target[0])) == 2:
        rook_from, rook_to = ("h", "f") if target[0] == "g" else ("a", "d")
        board[rook_to + origin[1]] = board.pop(rook_from + origin[1])
    if len(move) > 4:
        piece = move[4].upper() if piece.isupper() else move[4]
    board[target] = piece
    touched = {origin, target}
    gone = {"e1": "KQ", "h1": "K", "a1": "Q", "e8": "kq", "h8": "k", "a8": "q"}
    rights = set(rights) - set("".join(gone.get(sq, "") for sq in touched))
    return board, rights


class Opening:
    """The position a game starts from, and the moves from the initial
    position that lead there, for a player that cannot set up a position
    (None until someone needs them)."""

    def __init__(self, fen, moves=None, label=None):
        fields = fen.split()
        self.fen = " ".join(fields + ["0", "1"][len(fields) - 4:]) if len(fields) < 6 else fen
        self.moves = moves
        self.label = label  # e.g. the line of the EPD file


def read_openings(path):
    """The positions of an EPD file, one Opening a line, labelled by line number."""
    openings = []
    with open(path) as book:
        for number, line in enumerate(book, 1):
            fields = line.split()
            if len(fields) >= 4:
                openings.append(Opening(" ".join(fields[:4]), label=number))
    return openings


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
    def __init__(self, engine_white, opening=None):
        self.engine_white = engine_white
        self.opening = opening
        self.start = opening.fen if opening else None  # FEN the moves start from, None for the initial position
        self.moves = []
        # the FEN of each position reached, whether its side to move is in
        # check and its legal moves (for the game's text in algebraic notation)
        self.positions = []
        self.result = None
        self.reason = None
        self.fault = None  # the EngineFault or OpponentFault that ended the game
        self.clock = {}

    def __str__(self):
        colour = "white" if self.engine_white else "black"
        return ("engine %s: %s %s after %d half-moves; clocks %d / %d ms"
                % (colour, self.result, self.reason, len(self.moves), self.clock.get("engine", 0),
                   self.clock.get("opponent", 0)))


def parse_features(line):
    """{name: value} of a "feature" line; quoted values lose their quotes."""
    return {name: value.strip('"') for name, value in re.findall(r'(\w+)=("[^"]*"|\S+)', line)}


def handshake(player):
    player.send("xboard")
    player.send("protover 2")
    while True:
        line = player.read_until(r"feature .*", 10)
        player.features.update(parse_features(line))
        if player.features.get("done") == "1":
            return


def start_game(player, level, ponder, number, opening=None):
    """A new game at the level; from an opening the player is left in force
    mode, to be sent "go" on its first turn."""
    lines = ["new", "level " + level, "post", "hard" if ponder else "easy"]
    if opening:
        lines.append("force")
        if player.features.get("setboard") == "1":
            lines.append("setboard " + opening.fen)
        else:
            lines += opening.moves
    for line in lines + ["ping %d" % number]:
        player.send(line)
    player.read_until("pong %d" % number)


def play_game(engine, opponent, referee, engine_white, level, max_moves, ponder, number, opening=None):
    """One game, from the initial position or from the opening; returns the
    Game, or raises EngineFault or OpponentFault with the Game so far as
    its attribute `game`."""
    game = Game(engine_white, opening)
    try:
        return _play(game, engine, opponent, referee, level, max_moves, ponder, number)
    except (EngineFault, OpponentFault) as fault:
        fault.game = game
        raise


def _play(game, engine, opponent, referee, level, max_moves, ponder, number):
    opening, start = game.opening, game.start
    if opening and opening.moves is None and any(p.features.get("setboard") != "1" for p in (engine, opponent)):
        opening.moves = referee.line_to(opening.fen)
        if opening.moves is None:
            raise ValueError("no line of 8 half-moves leads to the opening %s" % opening.fen)
    per_period, base, inc = parse_level(level)
    clock = {"engine": base, "opponent": base}
    made = {"engine": 0, "opponent": 0}
    start_game(engine, level, ponder, number, opening)
    start_game(opponent, level, False, number, opening)
    first_white = (start or INITIAL).split()[1] == "w"
    side = "engine" if game.engine_white == first_white else "opponent"
    player = {"engine": engine, "opponent": opponent}
    other = {"engine": "opponent", "opponent": "engine"}
    forced = {"engine": bool(opening), "opponent": bool(opening)}  # waiting for "go"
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

    legal = referee.legal_moves(game.moves, start)
    game.positions.append((referee.state(game.moves, start) + (legal,)))
    send_clocks(side)
    player[side].send("go")
    forced[side] = False
    began = time.monotonic()
    while True:
        mover = player[side]
        move = None
        while move is None:
            # A player that overruns its clock by far has hung.
            line = mover.read_line(max(clock[side], 0) / 1000 + 10)
            found = MOVE.fullmatch(line)
            castling = CASTLING.fullmatch(line) if side == "opponent" else None
            if found:
                move = found.group(1)
            elif castling:
                rank = "1" if game.positions[-1][0].split()[1] == "w" else "8"
                move = "e" + rank + ("g" if castling.group(1) == "O-O" else "c") + rank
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
                raise OpponentFault("the opponent refused a move: %r" % line, "protocol")
        spent = int((time.monotonic() - began) * 1000)
        clock[side] -= spent
        if clock[side] < 0:
            if side == "engine":
                raise EngineFault("the engine lost on time: its move %d, %s, took %d ms of the %d on its clock"
                                  % (made[side] + 1, move, spent, spent + clock[side]), "time")
            game.fault = OpponentFault("the opponent lost on time: its move %d took %d ms of the %d on its clock"
                                       % (made[side] + 1, spent, spent + clock[side]), "time")
            return finish("1-0" if game.engine_white else "0-1", "the opponent lost on time")
        made[side] += 1
        clock[side] += inc
        if per_period and made[side] % per_period == 0:
            clock[side] += base
        if move not in legal:
            if side == "engine":
                raise EngineFault("illegal move %s after %s" % (move, " ".join(game.moves) or "the start"),
                                  "illegal")
            raise OpponentFault("the opponent played the illegal move %s" % move)
        game.moves.append(move)

        fen, in_check = referee.state(game.moves, start)
        position = " ".join(fen.split()[:4])
        seen[position] = seen.get(position, 0) + 1
        to_move = other[side]
        legal = referee.legal_moves(game.moves, start)
        game.positions.append((fen, in_check, legal))
        if not legal:
            white_to_move = fen.split()[1] == "w"
            if in_check:
                result, reason = ("0-1 {Black mates}", "mate") if white_to_move else ("1-0 {White mates}", "mate")
            else:
                result, reason = "1/2-1/2 {Stalemate}", "stalemate"
            if to_move == "engine" and not forced["engine"]:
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
        if forced[to_move]:
            player[to_move].send("go")
            forced[to_move] = False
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


def play_openings(engine_command, opponent_command, openings, level, moves=1000, env=None, cwd=None,
                  report=None, engine_init=()):
    """Plays each opening twice, the engine White first, one engine, one
    opponent and one referee for the pair. A fault ends only its game: the
    side at fault loses it, and all three programs start afresh. Returns the
    Games (each with `fault` set or None); `report` is called with each
    finished Game. The lines of `engine_init` (e.g. "cores 1") go to the
    engine after the handshake."""
    played = []
    programs = None
    for opening in openings:
        for engine_white in (True, False):
            game = Game(engine_white, opening)
            try:
                if programs is None:
                    programs = (Player("the engine", list(engine_command), cwd=cwd),
                                Player(os.path.basename(opponent_command[0]), list(opponent_command), env, cwd),
                                Referee())
                    handshake(programs[0])
                    handshake(programs[1])
                    for line in engine_init:
                        programs[0].send(line)
                game = play_game(programs[0], programs[1], programs[2], engine_white, level, moves, False,
                                 len(played) + 1, opening)
            except (EngineFault, OpponentFault) as fault:
                game = getattr(fault, "game", game)
                engine_at_fault = isinstance(fault, EngineFault) and fault.who == "the engine"
                game.fault = fault
                game.result = "0-1" if engine_at_fault == engine_white else "1-0"
                game.reason = str(fault).split("\n")[0]
                if programs:
                    for program in programs[:2] + (programs[2].player,):
                        program.kill()
                programs = None
            played.append(game)
            if report:
                report(game)
    if programs:
        programs[0].quit()
        programs[1].quit()
        programs[2].quit()
    return played


def score_of(games):
    points = {"1-0": (1, 0), "0-1": (0, 1), "1/2-1/2": (0.5, 0.5)}
    total = 0.0
    for game in games:
        white, black = points.get(game.result, (0.5, 0.5))
        total += white if game.engine_white else black
    return total


def fault_of(game):
    """(who, kind) of the fault that ended the game: who is "engine" or
    "opponent"; None for a game without a fault."""
    fault = game.fault
    if fault is None:
        return None
    who = "engine" if isinstance(fault, EngineFault) and fault.who == "the engine" else "opponent"
    return who, fault.kind


def san(fen, move, legal, check, mate):
    """The move in standard algebraic notation, in the position of the FEN."""
    board = placement(fen.split()[0])
    origin, target = move[:2], move[2:4]
    piece = board[origin].upper()
    if piece == "K" and abs(ord(origin[0]) - ord(target[0])) == 2:
        text = "O-O" if target[0] == "g" else "O-O-O"
    elif piece == "P":
        text = (origin[0] + "x" if origin[0] != target[0] else "") + target
        text += "=" + move[4].upper() if len(move) > 4 else ""
    else:
        rivals = [m[:2] for m in legal if m[2:4] == target and m[:2] != origin and board[m[:2]].upper() == piece]
        if not rivals:
            which = ""
        elif all(sq[0] != origin[0] for sq in rivals):
            which = origin[0]
        elif all(sq[1] != origin[1] for sq in rivals):
            which = origin[1]
        else:
            which = origin
        text = piece + which + ("x" if target in board else "") + target
    return text + ("#" if mate else "+" if check else "")


def pgn_of(game, engine_name, opponent_name, event="?", round_label="?"):
    """The game as PGN text, its moves in standard algebraic notation."""
    white, black = (engine_name, opponent_name) if game.engine_white else (opponent_name, engine_name)
    fault = fault_of(game)
    termination = "normal"
    if fault:
        termination = {"time": "time forfeit", "illegal": "illegal move"}.get(fault[1], "abandoned")
    elif game.result == "*":
        termination = "unterminated"
    tags = [("Event", event), ("Site", "?"), ("Date", datetime.date.today().strftime("%Y.%m.%d")),
            ("Round", str(round_label)), ("White", white), ("Black", black), ("Result", game.result or "*")]
    if game.start:
        tags += [("SetUp", "1"), ("FEN", game.start)]
    tags += [("PlyCount", str(len(game.moves))), ("Termination", termination)]
    words = []
    for ply, move in enumerate(game.moves):
        fen, _, legal = game.positions[ply]
        after = game.positions[ply + 1] if ply + 1 < len(game.positions) else (None, False, [move])
        number, white_to_move = int(fen.split()[5]), fen.split()[1] == "w"
        if white_to_move:
            words.append("%d." % number)
        elif ply == 0:
            words.append("%d..." % number)
        words.append(san(fen, move, legal, after[1], after[1] and not after[2]))
    words.append("{%s}" % (game.reason or "").replace("}", ")"))
    words.append(game.result or "*")
    lines, line = [], ""
    for word in words:
        if line and len(line) + 1 + len(word) > 79:
            lines.append(line)
            line = word
        else:
            line = line + " " + word if line else word
    lines.append(line)
    return "".join('[%s "%s"]\n' % (name, value.replace('"', "'")) for name, value in tags) + "\n" + \
        "\n".join(lines) + "\n\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("engine")
    parser.add_argument("--opponent", default=FAIRYMAX, help="command of the XBoard opponent")
    parser.add_argument("--games", type=int, default=2)
    parser.add_argument("--level", default="40 0:02 0", help="XBoard level: moves, minutes[:seconds], increment")
    parser.add_argument("--moves", type=int, default=60, help="move limit of a game, in full moves")
    parser.add_argument("--ponder", action="store_true", help="let the engine ponder in every game")
    parser.add_argument("--openings", help="EPD file of openings; each of --opening-lines plays two games, "
                        "and a fault ends only its game")
    parser.add_argument("--opening-lines", type=int, nargs="+", default=[1], help="line numbers in --openings")
    parser.add_argument("--pgn", help="append each game to this PGN file")
    parser.add_argument("--record", help="append one JSON line per game to this file")
    parser.add_argument("--names", nargs=2, default=("engine", "opponent"), metavar=("ENGINE", "OPPONENT"),
                        help="player names in the PGN and the record")
    parser.add_argument("--event", default="?", help="event name in the PGN")
    parser.add_argument("--engine-init", action="append", default=[], metavar="LINE",
                        help="a line sent to the engine after the handshake, e.g. \"cores 1\"")
    args = parser.parse_args()
    if args.openings:
        return match_over_openings(args)
    ponder = range(args.games) if args.ponder else ()
    games, status = play_match(os.path.abspath(args.engine), args.games, args.level, args.moves,
                               tuple(args.opponent.split()), tuple(ponder))
    for n, game in enumerate(games, 1):
        print("game %d: %s" % (n, game))
    print("engine score %.1f of %d; exit status %r" % (score_of(games), len(games), status))


def match_over_openings(args):
    book = {opening.label: opening for opening in read_openings(args.openings)}
    openings = [book[n] for n in args.opening_lines]
    played = []

    def report(game):
        number = len(played) + 1
        played.append(game)
        fault = fault_of(game)
        print("game %d (opening line %d): %s" % (number, game.opening.label, game), flush=True)
        if args.pgn:
            with open(args.pgn, "a") as pgn:
                pgn.write(pgn_of(game, args.names[0], args.names[1], args.event,
                                 "%d.%d" % (game.opening.label, 1 if game.engine_white else 2)))
        if args.record:
            with open(args.record, "a") as record:
                record.write(json.dumps({
                    "opening": game.opening.label, "engine_white": game.engine_white, "result": game.result,
                    "score": score_of([game]), "reason": game.reason, "plies": len(game.moves),
                    "fault": None if fault is None else {"who": fault[0], "kind": fault[1],
                                                         "message": str(game.fault)}}) + "\n")

    play_openings([os.path.abspath(args.engine)], args.opponent.split(), openings, args.level,
                  args.moves, report=report, engine_init=args.engine_init)
    faults = [fault_of(game) for game in played if game.fault]
    print("engine score %.1f of %d; faults: %d of the engine, %d of the opponent"
          % (score_of(played), len(played), sum(1 for f in faults if f[0] == "engine"),
             sum(1 for f in faults if f[0] == "opponent")))


if __name__ == "__main__":
    main()
