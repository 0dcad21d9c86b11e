#!/usr/bin/env python3
"""Memory use of the engine: resident and peak memory after start-up, after
a search at the default settings, and after searches with more threads.

    python3 bench/memory_use.py [ENGINE] [SECONDS]

Each figure comes from /proc/PID/status (VmRSS, VmHWM, VmSize) of a fresh
engine process that is given the commands and then a search of SECONDS
(default 5) on a middlegame position.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
POSITION = "r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16"


def status(pid):
    values = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM", "VmSize"):
                values[key] = int(rest.split()[0]) / 1024
    return values


def measure(engine, commands, seconds):
    p = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    p.stdin.write("xboard\n")
    for command in commands:
        p.stdin.write(command + "\n")
    p.stdin.flush()
    time.sleep(0.5)
    idle = status(p.pid)
    if seconds:
        p.stdin.write("force\nsetboard %s\nst %g\ngo\n" % (POSITION, seconds))
        p.stdin.flush()
        time.sleep(seconds + 1)
    busy = status(p.pid)
    p.stdin.write("quit\n")
    p.stdin.flush()
    p.wait()
    return idle, busy


def main():
    engine = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "vesk-popcnt")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5
    print("| setting | resident after start-up (MB) | resident after a %gs search (MB) | peak (MB) | "
          "address space (MB) |" % seconds)
    print("|---|---|---|---|---|")
    for name, commands in [("default (16 MB table, 1 thread)", []),
                           ("memory 64", ["memory 64"]),
                           ("cores 2", ["cores 2"]),
                           ("cores 4", ["cores 4"]),
                           ("cores 8", ["cores 8"]),
                           ("cores 16", ["cores 16"])]:
        idle, busy = measure(engine, commands, seconds)
        print("| %s | %.0f | %.0f | %.0f | %.0f |" % (name, idle["VmRSS"], busy["VmRSS"], busy["VmHWM"],
                                                      busy["VmSize"]))


if __name__ == "__main__":
    main()
