"""The command "test benchmark 6" searches the sixteen benchmark positions:
sixteen progress dots, then the summary lines. With one search thread the node
total is the same on every run and in both builds (the other build is
looked for next to the one under test)."""

import os
import re

from harness import Engine, check, check_equal, run_tests

SUMMARY = re.compile(r"\.{16}\n(\d+) nodes searched\nElapsed time \d+ ms\n\S+ nodes / s\n")


def benchmark_total(engine, runs=1):
    totals = []
    with Engine(engine, timeout=120) as e:
        e.read_until_prompt()
        for _ in range(runs):
            e.send("test benchmark 6")
            text = e.read_until_prompt(timeout=120)
            match = SUMMARY.search(text)
            check(match, "benchmark summary in:\n%s" % text)
            totals.append(int(match.group(1)))
    return totals


def other_build(engine):
    name = os.path.basename(engine)
    for a, b in (("generic", "popcnt"), ("popcnt", "generic")):
        if a in name:
            other = os.path.join(os.path.dirname(engine), name.replace(a, b))
            return other if os.path.exists(other) else None
    return None


def test_node_total_is_stable(engine):
    first = benchmark_total(engine, runs=2)
    check_equal(first[0], first[1], "node totals of two runs in one process")
    check(first[0] > 0, "nodes were searched")
    check_equal(benchmark_total(engine), first[:1], "node total of a second process")
    other = other_build(engine)
    if other:
        check_equal(benchmark_total(other), first[:1], "node total of the other build")


if __name__ == "__main__":
    run_tests(globals())
