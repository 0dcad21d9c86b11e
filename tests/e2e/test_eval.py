"""End-to-end tests of the "eval" and "seteval" commands.

Run as ``python3 tests/e2e/test_eval.py ENGINE_PATH``; exit status 0 when
every check passed.

The scores used here are worked out by hand: with a lone king against king
and queen the evaluation is the queen's value + 100, minus the defending
king's centralisation, plus the queen's, minus 8 per step (ranks plus
files) between the kings.
"""

import re
import subprocess
import sys

ENGINE = sys.argv[1] if len(sys.argv) > 1 else "build/vesk-popcnt"
FAILURES = []


def run_session(lines, timeout=60):
    """Send the lines (then "quit"), return the printed evaluations and the exit status."""
    text = "\n".join(["force"] + lines + ["quit"]) + "\n"
    proc = subprocess.run([ENGINE], input=text, capture_output=True, text=True, timeout=timeout)
    values = [int(v) for v in re.findall(r"Static evaluation: (-?\d+)$", proc.stdout, re.M)]
    return values, proc.returncode, proc.stdout


def check(name, got, expected, output=""):
    if got == expected:
        print("PASS", name)
    else:
        print("FAIL", name)
        print("  expected:", expected)
        print("  got:     ", got)
        if output:
            print("  output tail:", output[-1500:])
        FAILURES.append(name)


# King and queen against king, the kings on e1 and e5 (4 steps apart).
def kqk(queen_square, black_to_move=False):
    board = {"b1": "8/8/8/4k3/8/8/8/1Q2K3", "c1": "8/8/8/4k3/8/8/8/2Q1K3",
             "d1": "8/8/8/4k3/8/8/8/3QK3", "f1": "8/8/8/4k3/8/8/8/4KQ2",
             "g1": "8/8/8/4k3/8/8/8/4K1Q1"}[queen_square]
    return "setboard %s %s - - 0 1" % (board, "b" if black_to_move else "w")


def test_eval_prints_the_score_for_the_side_to_move():
    lines = [
        "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "eval",
        kqk("d1"), "eval",                  # 975 + 100 - 10 - 3 - 32
        kqk("d1", black_to_move=True), "eval",
        "setboard 8/8/4k3/4P3/8/8/8/K7 w - - 0 1", "eval",   # king in front of the pawn: drawn
        "setboard 8/8/4k3/4P3/8/8/8/K7 b - - 0 1", "eval",
        "setboard 8/8/8/4k3/8/8/8/2NNK3 w - - 0 1", "eval",  # two knights cannot mate
    ]
    values, status, output = run_session(lines)
    check("eval scores", values, [0, 1030, -1030, 0, 0, 0], output)
    check("eval exit status", status, 0, output)


def test_eval_of_a_position_and_its_mirror():
    lines = [
        "setboard r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", "eval",
        "setboard rnbqk2r/pppp1ppp/5n2/2b1p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R b KQkq - 4 4", "eval",
    ]
    values, status, output = run_session(lines)
    check("mirror: two scores", len(values), 2, output)
    if len(values) == 2:
        check("mirror: same score for the side to move", values[0], values[1], output)


def test_seteval_changes_the_parameter_and_the_tables():
    lines = [
        "seteval QUEEN_BASE=1000", kqk("d1"), "eval",         # 1000 + 100 - 10 - 3 - 32
        "seteval QUEEN_BASE = 900", kqk("c1"), "eval",        # blanks around "="
        "seteval   QUEEN_BASE=800", kqk("f1"), "eval",        # leading blanks
        "seteval QUEEN_BASE=abc", kqk("b1"), "eval",          # no number: 0
    ]
    values, status, output = run_session(lines)
    check("seteval scores", values, [1055, 955, 855, 100 - 10 - 6 - 32], output)
    check("seteval exit status", status, 0, output)


def test_seteval_ignores_unknown_names_and_lines_without_equals():
    lines = [
        "seteval QUEEN_VALUE=5", kqk("d1"), "eval",
        "seteval QUEEN_BASE 5", kqk("c1"), "eval",
        "seteval queen_base=5", kqk("f1"), "eval",
        "seteval", kqk("g1"), "eval",                           # 975 + 100 - 10 - 6 - 32
    ]
    values, status, output = run_session(lines)
    check("ignored seteval lines", values, [1030, 1030, 1030, 1027], output)
    check("ignored seteval exit status", status, 0, output)


def test_seteval_knows_every_parameter():
    names = ["PAWN_BASE", "MINOR_BASE", "ROOK_BASE", "EXCHANGE_BASE", "MEXCHANGE_BASE",
             "EVAL_BISHOP_PAIR", "ROOK_ADVANTAGE_BASE", "MINOR_ADVANTAGE_BASE", "KNIGHT_VALUE_SCALE",
             "ROOK_VALUE_SCALE", "RAZOR_MARGIN_UNIT", "FUTILITY1", "FUTILITY2", "FUTILITY3",
             "FUTILITY4", "FUTILITY5"] + ["PAWN_COUNT_VALUE_ADJUST%d" % i for i in range(9)]
    # None of these enters the king and queen against king score; setting
    # them all (to their defaults) must leave it alone, and QUEEN_BASE last
    # shows the commands were read.
    defaults = [100, 325, 550, 50, 50, 50, 100, 90, 4, 0, 320, 0, 300, 500, 900, 1500] + [0] * 9
    lines = ["seteval %s=%d" % (n, v) for n, v in zip(names, defaults)]
    lines += [kqk("d1"), "eval", "seteval QUEEN_BASE=1001", kqk("c1"), "eval"]
    values, status, output = run_session(lines)
    check("every parameter", values, [1030, 1056], output)


def test_seteval_rook_base_reaches_the_lone_king_score():
    lines = ["seteval ROOK_BASE=600", "setboard 8/8/8/4k3/8/8/8/R3K3 w - - 0 1", "eval"]
    values, status, output = run_session(lines)
    # 600 + 100 - 10 (king on e5) - 32 (4 steps)
    check("rook base", values, [658], output)


if __name__ == "__main__":
    for name, func in sorted(globals().items()):
        if name.startswith("test_") and callable(func):
            try:
                func()
            except Exception as exc:  # a hung or crashed engine fails the test
                print("FAIL", name, repr(exc))
                FAILURES.append(name)
    sys.exit(1 if FAILURES else 0)
