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
# Black's only move is gxf6, and then Bxf7 mates.
LONE_MOVE = "r2qkb1r/pp2nppp/3p1N2/2p1N1B1/2BnP3/3P4/PPP2PPP/R2bK2R b KQkq - 2 1"
ANSWER = re.compile(r"bestmove \S+.*")
# Every line a GUI reads is a UCI line.
UCI_LINE = re.compile(r"(?:info|bestmove|readyok)(?: .*)?")

CASES = [
    # A refused move is answered in UCI lines, with the moves the GUI could
    # have sent.
    ("a refused move", ["position startpos moves e1e3"],
     [r"^info string Illegal move: e1e3$",
      r"^info string Legal moves: (?:[a-h][1-8][a-h][1-8] ){19}[a-h][1-8][a-h][1-8]$"],
     []),

    # The time for the move holds whatever clocks come with it; "infinite"
    # searches on (currmove lines come only after a second, and only as a
    # root move begins: the wait leaves room for a long first move) until "stop".
    ("movetime beside clocks", ["position fen " + MIDDLE_GAME, "go wtime 200000 btime 200000 movetime 1000", 3.0],
     [r"^bestmove "], [ILLEGAL]),
    # A large increment on a low clock: the move is made before the clock runs out.
    ("a low clock with a large increment",
     ["position fen " + MIDDLE_GAME, "go wtime 500 btime 500 winc 5000 binc 5000", 1.5], [r"^bestmove "], []),
    ("infinite beside clocks", ["position fen " + MIDDLE_GAME, "go infinite wtime 2000 btime 2000", 4.0],
     [r"^info currmove "], [r"^bestmove"]),
    ("ponder beside a time for the move", ["position fen " + MIDDLE_GAME, "go ponder movetime 300", 4.0],
     [r"^info currmove "], [r"^bestmove"]),
    ("ponderhit starts the time for the move",
     ["position fen " + MIDDLE_GAME, "go ponder movetime 300", 0.5, "ponderhit", 1.0], [r"^bestmove "], []),

    # The GUI owns the game: a search does not play its move on it.
    ("a second go searches the same position",
     ["position startpos", "go movetime 300", ANSWER, "go depth 3", ANSWER],
     [r"^info depth 3 .* pv [a-h][12][a-h][34] "], [r" pv [a-h][78]"]),

    # A lone legal move is played at once under a clock alone; a depth, a
    # node count or "infinite" asks for its search and its true score.
    ("a lone move under a depth", ["position fen " + LONE_MOVE, "go depth 6"],
     [r"^info depth [2-6] score mate -1 .* pv g7f6 c4f7 ", r"^bestmove g7f6"], []),
    ("a lone move under a node count", ["position fen " + LONE_MOVE, "go nodes 2000"],
     [r"^info depth [2-6] score mate -1 ", r"^bestmove g7f6"], []),
    ("a lone move under infinite", ["position fen " + LONE_MOVE, "go infinite", 0.5, "stop", ANSWER],
     [r"^info depth [2-6] score mate -1 ", r"^bestmove g7f6"], []),
    ("a lone move under a clock", ["position fen " + LONE_MOVE, "go wtime 600000 btime 600000", 1.0],
     [r"^info depth 1 score .* pv g7f6 $", r"^bestmove g7f6$"], [r"^info depth 2"]),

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

    # A node limit holds for all threads together.
    ("a node limit with helper threads",
     ["setoption name Threads value 4", "position fen " + MIDDLE_GAME, "go nodes 1000"],
     [r"^bestmove "], [r"nodes (?:1[1-9]\d\d|[2-9]\d{3}|\d{5,}) "]),

    # The deepest position searched, at least as deep as the iteration.
    ("seldepth", ["position fen " + MIDDLE_GAME, "go depth 6"],
     [r"^info depth 1 .* seldepth [1-9]\d* pv ", r"^info depth 6 .* seldepth (?:[6-9]|\d\d) pv "], []),
    ("seldepth where the rules end every line", ["position fen 4k3/8/8/8/8/8/8/R3K3 w - - 102 80", "go depth 3"],
     [r"^info depth 3 .* seldepth 1 pv "], [r"seldepth 0"]),
    ("seldepth of several lines", ["setoption name MultiPV value 2", "position fen " + MIDDLE_GAME, "go depth 4"],
     [r"^info depth 4 multipv 2 .* seldepth (?:[4-9]|\d\d) pv "], []),

    # A search stopped after its last line still tells what it cost in all.
    ("a stopped search ends with its totals", ["position fen " + MIDDLE_GAME, "go infinite", 1.5, "stop", ANSWER],
     [r"^info (?:depth .* )?nodes \d+ time \d+ [^\n]*\nbestmove "], []),

    # Lines sent before the answer came are carried out after it, in their
    # turn; "isready" is answered at once, the search going on.
    ("a position and go sent during a search follow its answer",
     ["position fen " + MIDDLE_GAME, "go infinite", "position startpos", "go depth 2", "isready", 0.5, "stop",
      ANSWER, ANSWER],
     [r"^readyok\n(?:.*\n)*bestmove (?:.*\n)*info depth 2 .* pv [a-h][12][a-h][34] [^\n]*\n(?:info [^\n]*\n)*"
      r"bestmove [a-h][12][a-h][34]\b"], []),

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
        unwanted += ["not UCI: " + line for line in text.splitlines() if not UCI_LINE.fullmatch(line)]
        if missing or unwanted:
            failures.append("%s: missing %s, unwanted %s in:\n%s" % (what, missing, unwanted, text))
    check(not failures, "\n\n".join(failures))


if __name__ == "__main__":
    run_tests(globals())
