#!/usr/bin/env python3
"""Search speed in real play against the benchmark's: the nodes per second
of UCI "go movetime" searches on some of the benchmark positions, next to
the figure of "test benchmark". A search in real play asks for input at
every node; the two figures should be close.

    python3 bench/real_play_speed.py [ENGINE] [SECONDS] [ROWS]

ENGINE defaults to build/vesk-popcnt, SECONDS (per position) to 10, ROWS
(benchmark rows, comma-separated) to 1,3,5,9. Each search runs in a fresh
process with one thread; its rate is that of its last finished iteration
("info nps"). The line "real play / benchmark" is the ratio of the total
rates.
"""
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROWS = {
    1: "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    3: "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
    5: "r1bq1r1k/1pp1n1pp/1p1p4/4p2Q/4Pp2/1BNP4/PPP2PPP/3R1RK1 w - - 2 14",
    9: "4r1k1/r1q2ppp/ppp2n2/4P3/5Rb1/1N1BQ3/PPP3PP/R5K1 w - - 1 17",
    11: "r1bq1r1k/b1p1npp1/p2p3p/1p6/3PP3/1B2NN2/PP3PPP/R2Q1RK1 w - - 1 16",
    14: "4k2r/1pb2ppp/1p2p3/1R1p4/3P4/2r1PN2/P4PPP/1R4K1 b - - 3 22",
}


def benchmark(engine):
    # A line sent while the benchmark runs would stop it: "quit" waits for
    # the summary.
    p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    p.stdin.write(b"test benchmark\n")
    out = b""
    while b"nodes / s" not in out:
        chunk = p.stdout.read(65536)
        if not chunk:
            break
        out += chunk
    p.stdin.write(b"quit\n")
    p.stdin.close()
    p.wait(30)
    out = out.decode()
    nodes = int(re.search(r"^(\d+) nodes searched", out, re.M).group(1))
    ms = int(re.search(r"^Elapsed time (\d+) ms", out, re.M).group(1))
    return nodes, ms


def movetime_search(engine, fen, seconds):
    p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    p.stdin.write(("uci\nucinewgame\nposition fen %s\ngo movetime %d\n" % (fen, seconds * 1000)).encode())
    out = b""
    while b"bestmove" not in out:
        chunk = p.stdout.read(65536)
        if not chunk:
            break
        out += chunk
    p.stdin.write(b"quit\n")
    p.stdin.close()
    p.wait(30)
    text = out.decode()
    rates = re.findall(r"^info nps (\d+)", text, re.M)
    last = re.findall(r"^info depth (\d+) .*?nodes (\d+) time (\d+)", text, re.M)
    depth, nodes, ms = last[-1]
    return int(depth), int(nodes), int(ms), int(rates[-1])


def main():
    engine = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "vesk-popcnt")
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    rows = [int(r) for r in sys.argv[3].split(",")] if len(sys.argv) > 3 else [1, 3, 5, 9]
    print("load average: %.2f %.2f %.2f" % os.getloadavg())
    nodes, ms = benchmark(engine)
    bench_rate = nodes * 1000.0 / max(ms, 1)
    print("test benchmark: %d nodes in %d ms, %.0f nodes/s" % (nodes, ms, bench_rate))
    total_nodes = total_ms = 0
    for row in rows:
        depth, n, t, rate = movetime_search(engine, ROWS[row], seconds)
        total_nodes += n
        total_ms += t
        print("row %2d: go movetime %d s, depth %d, %d nodes in %d ms, %d nodes/s" % (row, seconds, depth, n, t, rate))
    play_rate = total_nodes * 1000.0 / max(total_ms, 1)
    print("real play: %.0f nodes/s" % play_rate)
    print("real play / benchmark: %.3f" % (play_rate / bench_rate))
    print("load average: %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
