#!/usr/bin/env python3
"""Nodes to a fixed depth through UCI, one thread, and the effective
branching factor, for each position of an EPD file.

    python3 bench/nodes_to_depth.py ENGINE POSITIONS.epd [--depth 12] [--hash 16]

Each position is searched from a new game ("ucinewgame") with `go depth D`.
The nodes of the last "info depth" line at or below D are taken; the
branching factor is (nodes at D / nodes at D - 4) ** (1/4) from the same
search's lines. Prints one line per position and the means (geometric for
nodes and branching factor).
"""
import argparse
import math
import re
import subprocess


def search(engine, fen, depth, hash_mb):
    proc = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    send = lambda line: (proc.stdin.write(line + "\n"), proc.stdin.flush())
    send("uci")
    send(f"setoption name Hash value {hash_mb}")
    send("setoption name Threads value 1")
    send("ucinewgame")
    send("isready")
    for line in proc.stdout:
        if line.startswith("readyok"):
            break
    send(f"position fen {fen}")
    send(f"go depth {depth}")
    nodes_at = {}
    for line in proc.stdout:
        m = re.search(r"\bdepth (\d+)\b.*\bnodes (\d+)", line)
        if m and " pv " in line and "lowerbound" not in line and "upperbound" not in line:
            nodes_at[int(m.group(1))] = int(m.group(2))
        if line.startswith("bestmove"):
            break
    send("quit")
    proc.wait(timeout=10)
    return nodes_at


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("engine")
    ap.add_argument("positions")
    ap.add_argument("--depth", type=int, default=12)
    ap.add_argument("--hash", type=int, default=16)
    args = ap.parse_args()
    logs_nodes, logs_bf = [], []
    for raw in open(args.positions):
        fields = raw.split()
        if len(fields) < 4:
            continue
        fen = " ".join(fields[:4]) + (" " + " ".join(fields[4:6]) if len(fields) >= 6 and fields[4].isdigit() else " 0 1")
        nodes_at = search(args.engine, fen, args.depth, args.hash)
        reached = max((d for d in nodes_at if d <= args.depth), default=0)
        nodes = nodes_at.get(reached, 0)
        base = nodes_at.get(reached - 4)
        bf = (nodes / base) ** 0.25 if base else float("nan")
        print(f"{fen:80s} depth {reached:2d} nodes {nodes:10d} bf {bf:.2f}")
        if nodes:
            logs_nodes.append(math.log(nodes))
        if base:
            logs_bf.append(math.log(bf))
    print(f"geometric mean nodes {math.exp(sum(logs_nodes) / len(logs_nodes)):.0f}, "
          f"branching factor {math.exp(sum(logs_bf) / len(logs_bf)):.2f} over {len(logs_nodes)} positions")


if __name__ == "__main__":
    main()
