"""A table of UCI cases: the limits of "go", the scores and lines a search
reports, and what a GUI may send between searches. Each row runs on a fresh
engine, driven as a GUI drives it, with the runner of the protocol cases
(test_protocol_cases.py): the lines sent after "uci", patterns that must
come back and patterns that must not."""
import re

from harness import check, run_tests
from test_protocol_cases import run_case

MATE_IN_ONE = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"  # Rd8#
STALEMATE = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"
CHECKMATE = "3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1"
MIDDLE_GAME = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8"
ILLEGAL = r"Illegal move"

CASES = [
    # The depth-1 line reports the score of the move it names, whatever
    # noise or table bonus chose the order.
    ("depth 1 of a mate in one", ["position fen " + MATE_IN_ONE, "go depth 1"],
     [r"^info depth 1 score mate 1 .* pv d1d8 $", r"^bestmove d1d8$"], [r"score mate -"]),
    ("depth 1 of the start position", ["position startpos", "go depth 1"],
     [r"^info depth 1 score cp -?\d{1,2} ", r"^bestmove "], [r"score cp -?\d{3}"]),

    # A game that is over still gets a score line before its answer.
    ("a stalemated root", ["position fen " + STALEMATE, "go depth 3"],
     [r"^info depth 0 score cp 0\nbestmove 0000$"], [r"^info depth [1-9]"]),
    ("a mated root", ["position fen " + CHECKMATE, "go movetime 500"],
     [r"^info depth 0 score mate 0\nbestmove 0000$"], [r"^info depth [1-9]"]),

    # The move being searched is shown only once a search has run a second.
    ("no currmove in a short search", ["position fen " + MIDDLE_GAME, "go movetime 400"],
     [r"^info depth \d+ ", r"^bestmove "], [r"^info currmove"]),
    ("currmove in a long search", ["position fen " + MIDDLE_GAME, "go movetime 2500"],
     [r"^info currmove [a-h][1-8][a-h][1-8]$", r"^bestmove "], [ILLEGAL]),
]


def test_uci_cases(engine):
    failures = []
    for what, lines, must, must_not in CASES:
        text = run_case(engine, "uci", lines)
        missing = [p for p in must if not re.search(p, text, re.M)]
        unwanted = [p for p in must_not if re.search(p, text, re.M)]
        if missing or unwanted:
            failures.append("%s: missing %s, unwanted %s in:\n%s" % (what, missing, unwanted, text))
    check(not failures, "\n\n".join(failures))


if __name__ == "__main__":
    run_tests(globals())
