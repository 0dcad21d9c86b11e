#!/usr/bin/env python3
"""Perft speed beside Debian's stockfish, in the same run.

For the start position (depth 6) and a tactical middlegame position
(depth 5) it times this engine's perft and lperft and stockfish's
`go perft`, and prints nodes per second and the ratio to stockfish.
Each measurement is the best of several runs, so that a busy machine
disturbs the figures as little as possible.

    python3 bench/perft_vs_stockfish.py [BUILD_DIR] [RUNS]
"""
import subprocess
import sys
import time

POSITIONS = [
    ("start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6),
    ("perft table row 32", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5),
]


def stockfish_perft(fen, depth):
    engine = subprocess.Popen(["/usr/games/stockfish"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    engine.stdin.write("uci\nisready\n")
    engine.stdin.flush()
    while "readyok" not in engine.stdout.readline():
        pass
    start = time.perf_counter()
    engine.stdin.write(f"position fen {fen}\ngo perft {depth}\n")
    engine.stdin.flush()
    while True:
        line = engine.stdout.readline()
        if line.startswith("Nodes searched"):
            break
    elapsed = time.perf_counter() - start
    engine.stdin.write("quit\n")
    engine.stdin.flush()
    engine.wait()
    return int(line.split()[-1]), elapsed


def own_perft(build, variant, kind, fen, depth):
    out = subprocess.run([f"{build}/bench/bench-perft_speed-{variant}", kind, str(depth), fen],
                         capture_output=True, text=True, check=True).stdout.split()
    return int(out[1]), float(out[3])


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    print(f"{'position':20} {'counter':18} {'nodes':>10} {'Mnps':>8} {'stockfish':>10} {'ratio':>6}")
    for name, fen, depth in POSITIONS:
        sf_nodes, sf_time = min((stockfish_perft(fen, depth) for _ in range(runs)), key=lambda r: r[1])
        sf_speed = sf_nodes / sf_time / 1e6
        for variant in ("generic", "popcnt"):
            for kind in ("perft", "lperft"):
                nodes, seconds = min((own_perft(build, variant, kind, fen, depth) for _ in range(runs)),
                                     key=lambda r: r[1])
                assert nodes == sf_nodes, (name, kind, nodes, sf_nodes)
                speed = nodes / seconds / 1e6
                print(f"{name:20} {kind + ' ' + variant:18} {nodes:10} {speed:8.1f} {sf_speed:10.1f} "
                      f"{speed / sf_speed:6.2f}")


if __name__ == "__main__":
    main()
