#!/usr/bin/env python3
"""Compares two builds' parallel search position by position.

Each argument is a pair of outputs of bench-smp_scaling (one thread count
beside the one thread), the first of build A and the second of build B, run
on the same positions at the same time:

    smp_compare.py a.0:b.0 a.1:b.1 ...

The node ratio of a single position swings by a factor of 1.7 either way
from run to run (which iteration finds a gain decides it), so two geometric
means over a few positions tell little. Pairing the positions and pooling
many of them gives B's nodes and time against A's with an error bar: twice
the standard error of the mean of the logarithms. One thread's search is
the same in both builds, so the node ratios compare the nodes directly; the
times are B's own seconds against A's, leaving out the one-thread runs,
which vary with the load alone.
"""
import math
import re
import sys

POSITION = re.compile(r'\s*\d+:')
RESULT = re.compile(r'([\d.]+) \(([\d.]+), nodes ([\d.]+)\)')


def per_position(path):
    """(seconds, node ratio) of the second thread count, per position."""
    rows = []
    with open(path) as f:
        for line in f:
            if not POSITION.match(line):
                continue
            results = RESULT.findall(line)
            if len(results) >= 2:
                rows.append((float(results[1][0]), float(results[1][2])))
    return rows


def mean_and_error(values):
    n = len(values)
    mean = sum(values) / n
    sd = math.sqrt(sum((v - mean) ** 2 for v in values) / (n - 1)) if n > 1 else 0.0
    return mean, 2 * sd / math.sqrt(n)


def main(pairs):
    if not pairs:
        print(__doc__)
        return 1
    a_nodes, b_nodes, log_nodes, log_time = [], [], [], []
    for pair in pairs:
        path_a, _, path_b = pair.partition(':')
        a, b = per_position(path_a), per_position(path_b)
        if not a or len(a) != len(b):
            print(f'{pair}: not two runs on the same positions')
            return 1
        for (seconds_a, nodes_a), (seconds_b, nodes_b) in zip(a, b):
            if min(seconds_a, seconds_b, nodes_a, nodes_b) <= 0:
                continue
            a_nodes.append(math.log(nodes_a))
            b_nodes.append(math.log(nodes_b))
            log_nodes.append(math.log(nodes_b / nodes_a))
            log_time.append(math.log(seconds_b / seconds_a))
    if len(log_nodes) < 2:
        print('too few positions')
        return 1
    for name, values in (('node ratio A', a_nodes), ('node ratio B', b_nodes),
                         ('B/A nodes', log_nodes), ('B/A time', log_time)):
        mean, error = mean_and_error(values)
        print(f'{name}: {math.exp(mean):.3f} ± {100 * error:.1f}%')
    print(f'{len(log_nodes)} positions')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
