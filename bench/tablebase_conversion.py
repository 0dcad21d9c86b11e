#!/usr/bin/env python3
"""Are the tables' wins turned into mate? The engine, with the tables, plays
the winning side of random won positions against Stockfish defending
without them, until mate or a draw by the rules.

Usage:
  python3 bench/tablebase_conversion.py ENGINE --tables DIR
      [--endings KBNvK,KQvKR,KRvKP] [--games 4] [--movetime 100]
      [--defender /usr/games/stockfish] [--min-dtz 30] [--tight] [--seed 1]
      [--out FILE]

For each ending, --games positions are drawn at random with the stronger side
to move, won by fathom's verdict within the fifty-move rule and with a
distance to zero of at least --min-dtz plies (the hard ones). Both sides
think --movetime milliseconds a move. A game ends in mate, stalemate, a
threefold repetition, the fifty-move rule (100 half-moves without a capture
or pawn move) or bare kings. With --tight each game starts with the largest
fifty-move count at which the win is certain (distance to zero plus count at
most 99: the tables' distance may be one short of the truth), so that the
win must be taken by the shortest way to the next capture or pawn move. Prints one line per game and a summary; exit status 1 when any win was
not converted.
"""
import argparse
import json
import random
import subprocess
import sys

import tablebase_check as tc


def random_won_position(rng, tables, strong, weak, min_dtz, tries=20000):
    for _ in range(tries):
        board = {}
        strong_white = rng.random() < 0.5
        men = [("K", True), ("K", False)] + [(m, strong_white) for m in strong] + [(m, not strong_white) for m in weak]
        for (m, white) in men:
            squares = [(f, r) for f in range(8) for r in range(8) if (f, r) not in board and (m != "P" or 1 <= r <= 6)]
            board[rng.choice(squares)] = m if white else m.lower()
        kings = {p: s for s, p in board.items() if p in "Kk"}
        (wf, wr), (bf, br) = kings["K"], kings["k"]
        if abs(wf - bf) <= 1 and abs(wr - br) <= 1:
            continue
        white_to_move = strong_white
        if tc.attacked(board, kings["k" if white_to_move else "K"], white_to_move):
            continue
        fen = tc.fen_of(board, white_to_move, 0)
        out = subprocess.run([tc.FATHOM, "--path=" + tables, fen], capture_output=True, text=True).stdout
        wdl = dtz = None
        for line in out.splitlines():
            if line.startswith("[WDL "):
                wdl = line.split('"')[1]
            if line.startswith("[DTZ "):
                dtz = int(line.split('"')[1])
        if wdl == "Win" and dtz is not None and dtz >= min_dtz:
            return fen, dtz
    sys.exit("no won K%svK%s position with a distance to zero of %d or more in %d tries (are its tables there?)"
             % (strong, weak, min_dtz, tries))


class Player(tc.Engine):
    def __init__(self, path, tables=None):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        if tables:
            self.send("setoption name SyzygyPath value " + tables)
        self.send("isready")
        self.wait("readyok")
        self.send("ucinewgame")

    def move(self, start, moves, movetime):
        self.send("position fen %s%s" % (start, " moves " + " ".join(moves) if moves else ""))
        self.send("go movetime %d" % movetime)
        lines = self.wait("bestmove")
        info = [l for l in lines if l.startswith("info depth")]
        return lines[-1].split()[1], info[-1] if info else ""


def bare_kings(fen):
    return all(c in "Kk/12345678" for c in fen.split()[0])


def play_game(engine, defender, tables, start, movetime):
    """('mate', plies) when the engine mated, or (how it was drawn or lost, plies)."""
    fen, moves, seen = start, [], {}
    engine_white = start.split()[1] == "w"
    while True:
        key = " ".join(fen.split()[:2])
        seen[key] = seen.get(key, 0) + 1
        if seen[key] >= 3:
            return "repetition", len(moves)
        if bare_kings(fen):
            return "bare kings", len(moves)
        wdl, legal = tc.fathom(tables, fen)
        if legal == 0:
            return ("mate" if wdl == "Loss" else "stalemate"), len(moves)
        if int(fen.split()[4]) >= 100:
            return "fifty-move rule", len(moves)
        white = fen.split()[1] == "w"
        player = engine if white == engine_white else defender
        move, _ = player.move(start, moves, movetime)
        moves.append(move)
        fen = tc.play(fen, move)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("engine")
    ap.add_argument("--tables", required=True)
    ap.add_argument("--endings", default="KBNvK,KQvKR,KRvKP")
    ap.add_argument("--games", type=int, default=4)
    ap.add_argument("--movetime", type=int, default=100)
    ap.add_argument("--defender", default="/usr/games/stockfish")
    ap.add_argument("--min-dtz", type=int, default=30)
    ap.add_argument("--tight", action="store_true")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    out = open(args.out, "w") if args.out else None
    converted = total = 0
    for ending in args.endings.split(","):
        strong, weak = (side[1:] for side in ending.split("v"))
        for _ in range(args.games):
            start, dtz = random_won_position(rng, args.tables, strong, weak, args.min_dtz)
            if args.tight:
                fields = start.split()
                for clock in range(99 - dtz, -1, -1):
                    fields[4] = str(clock)
                    if tc.fathom(args.tables, " ".join(fields))[0] == "Win":
                        start = " ".join(fields)
                        break
            engine, defender = Player(args.engine, args.tables), Player(args.defender)
            result, plies = play_game(engine, defender, args.tables, start, args.movetime)
            engine.quit()
            defender.quit()
            total += 1
            converted += result == "mate"
            print("%-6s %-40s DTZ %3d: %s after %d half-moves" % (ending, start, dtz, result, plies))
            sys.stdout.flush()
            if out:
                out.write(json.dumps({"ending": ending, "start": start, "dtz": dtz, "result": result,
                                      "plies": plies}) + "\n")
                out.flush()
    print("%d of %d wins converted to mate" % (converted, total))
    return 0 if converted == total else 1


if __name__ == "__main__":
    sys.exit(main())
