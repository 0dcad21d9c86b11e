#!/usr/bin/env python3
"""Time to depth as a user measures it: UCI "go depth DEPTH" on six of the
benchmark's middlegame positions, with each thread count.

    python3 bench/uci_time_to_depth.py [--engine ENGINE] [--depth D]
                                       [--repeats R] [THREADS ...]

ENGINE defaults to build/vesk-popcnt, D to 14, R (searches per position
with each thread count after the first) to 3, THREADS to 1 2 4 8; the first
count is the baseline. Each search runs in a fresh process, timed from "go"
to "bestmove", after a short search of another position and "ucinewgame":
the first search of a process also pays for touching its tables, tens of
milliseconds with eight threads. So every timed search starts from the
same state, the opening noise of the root's move order included. Speed-up
and node ratio are geometric means over the searches; "nodes/s per thread"
is their product divided by the thread count. The scaling benchmark (bench-smp_scaling) measures more
positions in less time; this is the figure a GUI user sees.
"""
import argparse
import math
import os
import subprocess
import sys
import time

from real_play_speed import ROWS

HERE = os.path.dirname(os.path.abspath(__file__))
# The position of the warming search: none of the measured ones.
WARM_UP = "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5"
WARM_UP_DEPTH = 8


def wait_for(p, word):
    """Reads up to the line that starts with word; the nodes last reported."""
    nodes = 0
    for line in p.stdout:
        words = line.split()
        if "nodes" in words:
            nodes = int(words[words.index("nodes") + 1])
        if line.startswith(word):
            break
    return nodes


def search(engine, fen, threads, depth):
    """Seconds from "go" to "bestmove" and the nodes of the last report."""
    p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    p.stdin.write("uci\nsetoption name Threads value %d\n" % threads)
    p.stdin.write("position fen %s\ngo depth %d\n" % (WARM_UP, WARM_UP_DEPTH))
    wait_for(p, "bestmove")
    p.stdin.write("ucinewgame\nisready\n")
    wait_for(p, "readyok")
    p.stdin.write("position fen %s\ngo depth %d\n" % (fen, depth))
    start = time.monotonic()
    nodes = wait_for(p, "bestmove")
    seconds = time.monotonic() - start
    p.stdin.write("quit\n")
    p.stdin.close()
    p.wait()
    return seconds, nodes


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--engine", default=os.path.join(HERE, "..", "build", "vesk-popcnt"))
    parser.add_argument("--depth", type=int, default=14)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("threads", type=int, nargs="*", default=[1, 2, 4, 8])
    args = parser.parse_args()

    print("depth %d, %d repeats, positions %s, %d processors" %
          (args.depth, args.repeats, ",".join(map(str, ROWS)), os.cpu_count()))
    baseline = {}
    for n in args.threads:
        repeats = args.repeats if baseline else 1
        log_time = log_nodes = 0.0
        count = 0
        cells = []
        for row, fen in ROWS.items():
            for _ in range(repeats):
                seconds, nodes = search(args.engine, fen, n, args.depth)
                if n == args.threads[0]:
                    baseline[row] = (seconds, nodes)
                base_seconds, base_nodes = baseline[row]
                log_time += math.log(base_seconds / seconds)
                log_nodes += math.log(max(nodes, 1) / max(base_nodes, 1))
                count += 1
                cells.append("%d: %.2fs %.2f" % (row, seconds, base_seconds / seconds))
        speed_up = math.exp(log_time / count)
        node_ratio = math.exp(log_nodes / count)
        print("%2d threads: speed-up %.2f, node ratio %.2f, nodes/s per thread %.2f" %
              (n, speed_up, node_ratio, speed_up * node_ratio * args.threads[0] / n), flush=True)
        print("    " + ", ".join(cells), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
