"""The "eval" and "seteval" commands, through the program.

The scores are worked out by hand from the lone-king rule: king and queen
(or rook) against king scores the piece's value + 100, minus the defending
king's centralisation, plus the queen's, minus 8 per step (ranks plus files)
between the kings. With the kings on e1 and e5 that is value + 100 - 10 -
32, plus -3 for a queen on c1, d1 or f1 and -6 on b1 or g1.
"""
import re

from harness import check_equal, run_engine, run_tests

QUEEN_AT = {"b1": "1Q2K3", "c1": "2Q1K3", "d1": "3QK3", "f1": "4KQ2", "g1": "4K1Q1"}


def kqk(queen_square, side="w"):
    return "setboard 8/8/8/4k3/8/8/8/%s %s - - 0 1" % (QUEEN_AT[queen_square], side)


# The parameters these scores read, at their hand-set values (the engine
# plays with tuned ones); the side-to-move bonus off, so that a symmetric
# position scores 0.
HAND_SET = ["seteval QUEEN_BASE=975", "seteval ROOK_BASE=550", "seteval PAWN_COUNT_VALUE_ADJUST0=0",
            "seteval SIDE_TO_MOVE=0"]


def evaluations(engine, lines):
    """The scores printed by a console session of the lines (board print off,
    engine in force mode, the hand-set material values), and the exit
    status."""
    out, _, status = run_engine(engine, ["board off", "force"] + HAND_SET + lines + ["quit"])
    # The console prompt stands in front of each answer on its line.
    return [int(v) for v in re.findall(r"Static evaluation: (-?\d+)\n", out)], status


def test_eval_prints_the_score_for_the_side_to_move(engine):
    values, status = evaluations(engine, [
        "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "eval",
        kqk("d1"), "eval",
        kqk("d1", "b"), "eval",
        "setboard 8/8/4k3/4P3/8/8/8/K7 w - - 0 1", "eval",   # king in front of the pawn: a draw
        "setboard 8/8/4k3/4P3/8/8/8/K7 b - - 0 1", "eval",
        "setboard 8/8/8/4k3/8/8/8/2NNK3 w - - 0 1", "eval",  # two knights cannot mate
        "setboard 8/8/8/4k3/8/8/8/R3K3 w - - 0 1", "eval",
    ])
    check_equal(values, [0, 1030, -1030, 0, 0, 0, 550 + 100 - 10 - 32], "scores")
    check_equal(status, 0, "exit status")


def test_eval_of_a_position_and_its_mirror(engine):
    values, _ = evaluations(engine, [
        "setboard r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", "eval",
        "setboard rnbqk2r/pppp1ppp/5n2/2b1p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R b KQkq - 4 4", "eval",
    ])
    check_equal(len(values), 2, "number of scores")
    check_equal(values[0], values[1], "score of the mirrored position")


def test_seteval_sets_the_parameter_and_rebuilds_the_tables(engine):
    values, status = evaluations(engine, [
        "seteval QUEEN_BASE=1000", kqk("d1"), "eval",
        "seteval QUEEN_BASE = 900", kqk("c1"), "eval",   # blanks around "="
        "seteval   QUEEN_BASE=800", kqk("f1"), "eval",    # blanks before the name
        "seteval QUEEN_BASE=abc", kqk("b1"), "eval",      # no number: 0
        "seteval ROOK_BASE=600", "setboard 8/8/8/4k3/8/8/8/R3K3 w - - 0 1", "eval",
    ])
    check_equal(values, [1000 + 55, 900 + 55, 800 + 55, 0 + 52, 600 + 58], "scores")
    check_equal(status, 0, "exit status")


def test_seteval_ignores_unknown_names_and_lines_without_equals(engine):
    values, status = evaluations(engine, [
        "seteval QUEEN_VALUE=5", kqk("d1"), "eval",
        "seteval QUEEN_BASE 5", kqk("c1"), "eval",
        "seteval queen_base=5", kqk("f1"), "eval",
        "seteval", kqk("g1"), "eval",
    ])
    check_equal(values, [1030, 1030, 1030, 1027], "scores")
    check_equal(status, 0, "exit status")


def test_seteval_knows_every_parameter(engine):
    # None of these enters the king and queen against king score: setting
    # them all to their defaults leaves it alone, and QUEEN_BASE afterwards
    # shows the lines before it were read.
    settings = [("PAWN_BASE", 100), ("MINOR_BASE", 325), ("ROOK_BASE", 550), ("EXCHANGE_BASE", 50),
                ("MEXCHANGE_BASE", 50), ("EVAL_BISHOP_PAIR", 50), ("ROOK_ADVANTAGE_BASE", 100),
                ("MINOR_ADVANTAGE_BASE", 90), ("KNIGHT_VALUE_SCALE", 4), ("ROOK_VALUE_SCALE", 0),
                ("RAZOR_MARGIN_UNIT", 320), ("FUTILITY1", 0), ("FUTILITY2", 300), ("FUTILITY3", 500),
                ("FUTILITY4", 900), ("FUTILITY5", 1500)]
    settings += [("PAWN_COUNT_VALUE_ADJUST%d" % i, 0) for i in range(9)]
    lines = ["seteval %s=%d" % s for s in settings]
    values, _ = evaluations(engine, lines + [kqk("d1"), "eval", "seteval QUEEN_BASE=1001", kqk("c1"), "eval"])
    check_equal(values, [1030, 1056], "scores")


def test_seteval_sets_each_half_of_a_weight(engine):
    # King and queen against king has a phase of 4 (of 24): the queen's
    # value is (4 x middlegame + 20 x endgame) / 24, and the lone-king score
    # adds 55 to it.
    values, _ = evaluations(engine, [
        "seteval QUEEN_BASE_EG=1075", kqk("d1"), "eval",
        "seteval QUEEN_BASE_MG=1075", kqk("d1"), "eval",
        "seteval QUEEN_BASE=975", kqk("d1"), "eval",
        "seteval QUEEN_BASE_XG=1075", kqk("d1"), "eval",
    ])
    check_equal(values, [(4 * 975 + 20 * 1075) // 24 + 55, 1075 + 55, 975 + 55, 975 + 55], "scores")


# A tunable changed between two evaluations of the same position, its
# old and new value, and how much the second score must differ from the
# first: each cache that holds scores (the evaluation cache, the rook
# table, the pawn structure) must follow the change.
SETEVAL_BETWEEN_EVALUATIONS = [
    ("ROOK_BEHIND_PASSER", 10, 0, -10),  # the rook a1 stands behind the a-pawn
    ("PAWN_ROOK_FILE", 15, 25, -10),     # the a-pawn, on a rook file
    ("PSQ_ROOK_A1", 10, 0, -10),         # a tapered weight, both halves
    ("PSQ_ROOK_A1_EG", 24, 0, -22),      # its endgame half, at phase 2 of 24
]


def test_seteval_applies_to_a_position_evaluated_before(engine):
    for name, old, new, change in SETEVAL_BETWEEN_EVALUATIONS:
        values, _ = evaluations(engine, [
            "setboard 6k1/8/8/8/P7/8/8/R5K1 w - - 0 1",
            "seteval %s=%d" % (name, old), "eval",
            "seteval %s=%d" % (name, new), "eval",
            "seteval %s=%d" % (name, old), "eval",
        ])
        check_equal(len(values), 3, "number of scores (%s)" % name)
        check_equal(values[1] - values[0], change, "change of the score (%s)" % name)
        check_equal(values[2], values[0], "score with the first value again (%s)" % name)


if __name__ == "__main__":
    run_tests(globals())
