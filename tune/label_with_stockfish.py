#!/usr/bin/env python3
"""Adds a strong engine's judgement to the tuner's positions: Debian's
Stockfish searches each quiet leaf for a fixed number of nodes, and its
score (centipawns, White's point of view) becomes a fourth field of the
line. Lines where it sees a mate are left out. The tuner blends this
label with the game result (--eval-weight).

  tune/label_with_stockfish.py DATA.txt OUT.txt [--nodes N] [--jobs J]

The work is split into J parts written side by side (OUT.txt.partN); a run
that stops resumes after the last line each part finished, and the parts
are joined into OUT.txt at the end.
"""
import argparse
import os
import subprocess
import sys
import threading


def label_part(lines, out_name, nodes, engine):
    done = 0
    if os.path.exists(out_name):
        with open(out_name) as f:
            done = sum(1 for _ in f)
    # The part's file holds one line per input line, mates included (as
    # lines ending in "|mate"), so that the count tells where to resume.
    with open(out_name, "a") as out:
        sf = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

        def send(text):
            sf.stdin.write(text + "\n")
            sf.stdin.flush()

        send("uci")
        send("setoption name Threads value 1")
        send("setoption name Hash value 16")
        send("isready")
        while sf.stdout.readline().strip() != "readyok":
            pass
        for line in lines[done:]:
            root, moves, _result = line.rstrip("\n").split("|")
            send("position fen " + root + (" moves " + moves if moves else ""))
            send("go nodes %d" % nodes)
            score = None
            while True:
                reply = sf.stdout.readline()
                if not reply:
                    sys.exit("stockfish stopped")
                words = reply.split()
                if words and words[0] == "info" and "score" in words:
                    i = words.index("score")
                    score = (words[i + 1], int(words[i + 2]))
                if words and words[0] == "bestmove":
                    break
            # Side to move of the leaf: the root's, flipped once per move.
            white_to_move = (root.split()[1] == "w") == (len(moves.split()) % 2 == 0)
            if score is None or score[0] != "cp":
                out.write(line.rstrip("\n") + "|mate\n")
            else:
                cp = score[1] if white_to_move else -score[1]
                out.write(line.rstrip("\n") + "|%d\n" % cp)
            out.flush()
        send("quit")
        sf.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("data")
    parser.add_argument("out")
    parser.add_argument("--nodes", type=int, default=10000)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--engine", default="/usr/games/stockfish")
    args = parser.parse_args()
    with open(args.data) as f:
        lines = f.readlines()
    parts = [lines[i::args.jobs] for i in range(args.jobs)]
    threads = [threading.Thread(target=label_part, args=(parts[i], "%s.part%d" % (args.out, i), args.nodes, args.engine))
               for i in range(args.jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    kept = 0
    with open(args.out, "w") as out:
        for i in range(args.jobs):
            with open("%s.part%d" % (args.out, i)) as f:
                for line in f:
                    if not line.rstrip("\n").endswith("|mate"):
                        out.write(line)
                        kept += 1
    print("%d of %d positions labelled" % (kept, len(lines)))


if __name__ == "__main__":
    main()
