#!/usr/bin/env python3
"""Time to depth as a user measures it: UCI "go depth DEPTH" on six of the
benchmark's middlegame positions, with each thread count.

    python3 bench/uci_time_to_depth.py [--engine ENGINE] [--depth D]
                                       [--repeats R] [THREADS ...]

ENGINE defaults to build/vesk-popcnt, D to 14, R (rounds) to 3, THREADS to
1 2 4 8; the first count is the baseline. Each search runs in a fresh
process, timed from "go" to "bestmove", after a short search of another
position and "ucinewgame": the first search of a process also pays for
touching its tables, tens of milliseconds with eight threads. So every
timed search starts from the same state, the opening noise of the root's
move order included.

A round searches every position once with each thread count in turn, the
baseline included, and each search is set against the baseline's search of
the same position in the same round: the speed of a virtual machine drifts
by a fifth over minutes, which would otherwise count for or against
whichever thread count ran at the time. Speed-up and node ratio are
geometric means over the searches; "nodes/s per thread" is their product
divided by the thread count. The scaling benchmark (bench-smp_scaling)
measures more positions in less time; this is the figure a GUI user sees.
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

    print("depth %d, %d rounds, positions %s, %d processors" %
          (args.depth, args.repeats, ",".join(map(str, ROWS)), len(os.sched_getaffinity(0))))
    # Per thread count: the sums of the logarithms and the searches, each
    # shown with its time and its speed-up in its round.
    log_time = {n: 0.0 for n in args.threads}
    log_nodes = {n: 0.0 for n in args.threads}
    cells = {n: [] for n in args.threads}
    for _ in range(args.repeats):
        for row, fen in ROWS.items():
            base_seconds = base_nodes = None
            for n in args.threads:
                seconds, nodes = search(args.engine, fen, n, args.depth)
                if base_seconds is None:
                    base_seconds, base_nodes = seconds, nodes
                log_time[n] += math.log(base_seconds / seconds)
                log_nodes[n] += math.log(max(nodes, 1) / max(base_nodes, 1))
                cells[n].append("%d: %.2fs %.2f" % (row, seconds, base_seconds / seconds))
    count = args.repeats * len(ROWS)
    for n in args.threads:
        speed_up = math.exp(log_time[n] / count)
        node_ratio = math.exp(log_nodes[n] / count)
        print("%2d threads: speed-up %.2f, node ratio %.2f, nodes/s per thread %.2f" %
              (n, speed_up, node_ratio, speed_up * node_ratio * args.threads[0] / n))
        print("    " + ", ".join(cells[n]), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
