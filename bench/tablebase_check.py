#!/usr/bin/env python3
"""Does the engine keep the tablebase result? Random positions of three and
four men, each judged by Debian's fathom before and after the engine's move.

Usage:
  python3 bench/tablebase_check.py ENGINE --tables DIR [--positions 300]
      [--movetime 100] [--seed 1] [--clocks 0.25] [--threads 1]
      [--fen FEN ...] [--out FILE]

For every position the engine (over UCI, with SyzygyPath=DIR) plays its move
at "go movetime MS"; fathom tells the result before and after the move, the
fifty-move count included. A won position must stay won within the
fifty-move rule (the opponent left in a loss that is not saved by the rule),
a drawn one drawn; a win that the rule already spoils (cursed) must not
become a loss. A share of the positions (--clocks) starts with a fifty-move
count of 1 to 90. Prints one line per failure and a summary; --out writes
every case as a line of JSON. Positions given with --fen are checked first,
then the random ones. Exit status 1 when any move gave up the result.
"""
import argparse
import json
import random
import subprocess
import sys

FATHOM = "/usr/games/fathom"

# Every table of three and four men: the men besides the kings, the side
# with the first set moving first in the name.
MATERIALS = [("Q", ""), ("R", ""), ("B", ""), ("N", ""), ("P", "")]
for a in "QRBNP":
    for b in "QRBNP":
        if "QRBNP".index(a) <= "QRBNP".index(b):
            MATERIALS.append((a + b, ""))
        MATERIALS.append((a, b))

KNIGHT_STEPS = [(1, 2), (2, 1), (-1, 2), (-2, 1), (1, -2), (2, -1), (-1, -2), (-2, -1)]
KING_STEPS = [(1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)]


def attacked(board, square, by_white):
    """True when a man of the given colour attacks square ((file, rank))."""
    f, r = square
    for (df, dr) in KNIGHT_STEPS:
        p = board.get((f + df, r + dr))
        if p == ("N" if by_white else "n"):
            return True
    for (df, dr) in KING_STEPS:
        p = board.get((f + df, r + dr))
        if p == ("K" if by_white else "k"):
            return True
    pawn_rank = r - 1 if by_white else r + 1
    for df in (-1, 1):
        if board.get((f + df, pawn_rank)) == ("P" if by_white else "p"):
            return True
    for steps, movers in ((KING_STEPS[:4], "RQ"), (KING_STEPS[4:], "BQ")):
        for (df, dr) in steps:
            x, y = f + df, r + dr
            while 0 <= x < 8 and 0 <= y < 8:
                p = board.get((x, y))
                if p:
                    if p.isupper() == by_white and p.upper() in movers:
                        return True
                    break
                x, y = x + df, y + dr
    return False


def fen_of(board, white_to_move, clock):
    rows = []
    for r in range(7, -1, -1):
        row, empty = "", 0
        for f in range(8):
            p = board.get((f, r))
            if p:
                row += (str(empty) if empty else "") + p
                empty = 0
            else:
                empty += 1
        rows.append(row + (str(empty) if empty else ""))
    return "%s %s - - %d 1" % ("/".join(rows), "w" if white_to_move else "b", clock)


def random_position(rng, clocks):
    while True:
        strong, weak = rng.choice(MATERIALS)
        strong_white = rng.random() < 0.5
        men = [("K", True), ("K", False)]
        men += [(m, strong_white) for m in strong] + [(m, not strong_white) for m in weak]
        board = {}
        for (m, white) in men:
            squares = [(f, r) for f in range(8) for r in range(8) if (f, r) not in board
                       and (m != "P" or 1 <= r <= 6)]
            board[rng.choice(squares)] = m if white else m.lower()
        kings = {p: s for s, p in board.items() if p in "Kk"}
        (wf, wr), (bf, br) = kings["K"], kings["k"]
        if abs(wf - bf) <= 1 and abs(wr - br) <= 1:
            continue
        white_to_move = rng.random() < 0.5
        # The side that has just moved cannot stand in check.
        if attacked(board, kings["k" if white_to_move else "K"], white_to_move):
            continue
        clock = rng.randint(1, 90) if rng.random() < clocks else 0
        return board, white_to_move, clock


def parse_fen(fen):
    fields = fen.split()
    board = {}
    for i, row in enumerate(fields[0].split("/")):
        f = 0
        for c in row:
            if c.isdigit():
                f += int(c)
            else:
                board[(f, 7 - i)] = c
                f += 1
    return board, fields[1] == "w", int(fields[4])


def play(fen, move):
    """The position after a coordinate move (no castling in these endings)."""
    board, white, clock = parse_fen(fen)
    src = (ord(move[0]) - 97, int(move[1]) - 1)
    dst = (ord(move[2]) - 97, int(move[3]) - 1)
    man = board.pop(src)
    zeroing = man in "Pp" or dst in board
    if man in "Pp" and src[0] != dst[0] and dst not in board:
        board.pop((dst[0], src[1]), None)  # en passant
    if len(move) > 4:
        man = move[4].upper() if white else move[4].lower()
    board[dst] = man
    return fen_of(board, not white, 0 if zeroing else clock + 1)


def fathom(tables, fen):
    """(result for the side to move, legal move count): Win, CursedWin,
    Draw, BlessedLoss or Loss; a checkmated side has lost."""
    out = subprocess.run([FATHOM, "--path=" + tables, fen], capture_output=True, text=True).stdout
    wdl, moves = None, None
    for line in out.splitlines():
        if line.startswith("[WDL "):
            wdl = line.split('"')[1]
        if line.endswith("moves returned from DTZ probe"):
            moves = int(line.split()[0])
    if wdl is None:
        raise RuntimeError("fathom gave no result for " + fen + "\n" + out)
    # fathom reports a checkmated side as winning, with no moves.
    if moves == 0 and wdl == "Win":
        wdl = "Loss"
    return wdl, moves


# What the opponent may be left with after a move that keeps the result.
KEEPS = {
    "Win": {"Loss"},
    "CursedWin": {"Loss", "BlessedLoss"},
    "Draw": {"Draw"},
    "BlessedLoss": {"Draw", "CursedWin", "BlessedLoss", "Loss"},
    "Loss": {"Win", "CursedWin", "Draw", "BlessedLoss", "Loss"},
}


class Engine:
    def __init__(self, path, tables, threads):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send("setoption name SyzygyPath value " + tables)
        self.send("setoption name Threads value %d" % threads)
        self.send("isready")
        self.wait("readyok")

    def send(self, line):
        self.p.stdin.write(line + "\n")

    def wait(self, word):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            lines.append(line.strip())
            if line.split() and line.split()[0] == word:
                return lines

    def best_move(self, fen, movetime):
        self.send("position fen " + fen)
        self.send("go movetime %d" % movetime)
        lines = self.wait("bestmove")
        info = [l for l in lines if l.startswith("info depth")]
        return lines[-1].split()[1], info[-1] if info else ""

    def quit(self):
        self.send("quit")
        self.p.wait(timeout=10)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("engine")
    ap.add_argument("--tables", required=True)
    ap.add_argument("--positions", type=int, default=300)
    ap.add_argument("--movetime", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--clocks", type=float, default=0.25)
    ap.add_argument("--threads", type=int, default=1)
    ap.add_argument("--fen", action="append", default=[])
    ap.add_argument("--out")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    engine = Engine(args.engine, args.tables, args.threads)
    out = open(args.out, "w") if args.out else None
    counts, failures, done = {}, 0, 0
    given = list(args.fen)
    while given or done < args.positions + len(args.fen):
        if given:
            fen = given.pop(0)
        else:
            board, white, clock = random_position(rng, args.clocks)
            fen = fen_of(board, white, clock)
        before, moves = fathom(args.tables, fen)
        if not moves:
            continue  # no legal move: nothing to choose
        move, info = engine.best_move(fen, args.movetime)
        after, _ = fathom(args.tables, play(fen, move))
        ok = after in KEEPS[before]
        counts[before] = counts.get(before, 0) + 1
        done += 1
        if not ok:
            failures += 1
            print("FAIL %s: %s, after %s the opponent has %s (%s)" % (fen, before, move, after, info))
        if out:
            out.write(json.dumps({"fen": fen, "before": before, "move": move, "after": after, "ok": ok,
                                  "info": info}) + "\n")
    engine.quit()
    summary = ", ".join("%s %d" % (k, counts[k]) for k in sorted(counts))
    print("%d positions (%s): %d kept the result, %d did not" % (done, summary, done - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
