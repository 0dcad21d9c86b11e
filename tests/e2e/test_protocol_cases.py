"""One table of protocol cases as interfaces meet them: for each, the lines
sent after the dialect is chosen, and patterns that must and must not come
back. Each case runs on a fresh engine; the answer is read up to a fence
("isready" for UCI, "ping" for XBoard) sent after the case's own lines, and
for a search first up to its "bestmove" or "move".

A row: (dialect, what it shows, lines sent, must match, must not match).
Patterns are regular expressions matched line by line (re.M)."""
import re

from harness import Engine, check, run_tests

MATE_IN_ONE = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"  # Rd8#
MATED_IN_ONE = "7k/8/6K1/p7/8/8/8/1R6 b - - 0 1"  # Kg8 or a4, then Rb8#
PROMOTION = "4k3/P7/8/8/8/8/8/4K3 w - - 0 1"
XBOARD_COLUMNS = r"^ *\d+ +-?\d+ +\d+ +\d+ "
ILLEGAL = r"Illegal move"

CASES = [
    # Thinking output in UCI form from "uci" on, without "ucinewgame".
    ("uci", "info lines at once", ["position startpos", "go depth 3"],
     [r"^info depth 1 score cp -?\d+ .* pv [a-h][1-8][a-h][1-8] $", r"^info depth 3 score cp -?\d+ nodes \d+ .* pv ",
      r"^bestmove "], [XBOARD_COLUMNS, ILLEGAL]),

    # Options.
    ("uci", "options GUIs set are taken silently",
     ["setoption name Threads value 2", "setoption name Cores value 1", "setoption name MultiPV value 2",
      "setoption name Clear Hash", "setoption name Hash value 32", "setoption name Ponder value false",
      "setoption name threads value 1"],
     [r"\Areadyok\n\Z"], [ILLEGAL]),
    ("uci", "an unknown option", ["setoption name Style value Risky", "setoption name UCI_Elo value 1500"],
     [r"^info string Unknown option: Style$", r"^info string Unknown option: UCI_Elo$"], [ILLEGAL]),
    ("uci", "several lines", ["setoption name MultiPV value 3", "position startpos", "go depth 4"],
     [r"^info depth 4 multipv 1 score cp -?\d+ .* pv ", r"^info depth 4 multipv 2 ", r"^info depth 4 multipv 3 "],
     [r"multipv 4", r"^info depth 4 score", ILLEGAL]),
    ("uci", "more lines than moves", ["setoption name MultiPV value 8", "position fen " + MATED_IN_ONE, "go depth 3"],
     [r"^info depth 2 multipv 2 score mate -1 "], [r"multipv 3", ILLEGAL]),

    # go parameters.
    ("uci", "a node limit without a clock", ["position startpos", "go nodes 3000"],
     [r"^bestmove [a-h][1-8][a-h][1-8]"], [r"nodes (?:[4-9]\d{3}|\d{5,}) ", ILLEGAL]),
    ("uci", "searchmoves", ["position startpos", "go depth 5 searchmoves a2a3 h2h3"],
     [r"^bestmove (a2a3|h2h3)"], [r"currmove (?!a2a3|h2h3)", r" pv (?!a2a3|h2h3)", ILLEGAL]),
    ("uci", "searchmoves with one move", ["position startpos", "go infinite searchmoves g1f3", "stop"],
     [r"^info depth 1 score cp -?\d+ .* pv g1f3 $", r"^bestmove g1f3"], [ILLEGAL]),
    ("uci", "mate in", ["position fen " + MATE_IN_ONE, "go mate 1"], [r"^bestmove d1d8"], [ILLEGAL]),
    ("uci", "clocks below zero", ["position startpos", "go wtime -500 btime -500 winc -10 binc -10"],
     [r"^bestmove [a-h][1-8][a-h][1-8]"], [ILLEGAL]),
    ("uci", "numbers beyond every range",
     ["position startpos", "go depth 99999999999999999999 nodes 99999999999999999999999 movestogo -7 "
      "wtime 99999999999 btime 99999999999 winc 99999999999 binc 99999999999 infinite", "stop"],
     [r"^bestmove [a-h][1-8][a-h][1-8]"], [ILLEGAL]),

    # Mate scores in moves; the promotion letter of the move searched.
    ("uci", "a mate for the side to move", ["position fen " + MATE_IN_ONE, "go depth 3"],
     [r"^info depth 2 score mate 1 .* pv d1d8 ", r"^bestmove d1d8"], [r"score cp 1\d{4}"]),
    ("uci", "a mate against the side to move", ["position fen " + MATED_IN_ONE, "go depth 3"],
     [r"^info depth 2 score mate -1 "], [r"score cp -1\d{4}"]),
    ("uci", "currmove of a promotion", ["position fen " + PROMOTION, "go depth 2"],
     [r"^info currmove a7a8q$", r"^info currmove a7a8n$"], [r"^info currmove a7a8$"]),

    # A refused position is answered, and not searched.
    ("uci", "a refused FEN", ["position startpos moves e2e4", "position fen 8/8/8/8/8/8/8/8 w - - 0 1", "go depth 3"],
     [r"^info string Illegal position: White has no king$", r"^bestmove 0000$"], [ILLEGAL]),
    ("uci", "a refused move", ["position startpos moves e2e4 e7e5 e1e3", "go depth 3"],
     [r"^info string Illegal move: e1e3$", r"^bestmove 0000$"], [r"^info depth"]),
    ("uci", "a good position after a refused one",
     ["position startpos moves e2e5", "position startpos moves e2e4", "go depth 3"],
     [r"^info string Illegal move: e2e5$", r"^bestmove [a-h][1-8][a-h][1-8]"], [r"bestmove 0000"]),
]

DIALECTS = {
    # The line that chooses the dialect, what ends its answer, and the fence.
    "uci": ("uci", "uciok\n", "isready", "readyok\n", re.compile(r"^bestmove [^\n]*\n", re.M)),
    "xboard": ("xboard\nprotover 2", "done=1", "ping 999", "pong 999\n", re.compile(r"^move [^\n]*\n", re.M)),
}
SEARCHES = re.compile(r"^(go|analyze|analyse)\b")


def run_case(engine, dialect, lines):
    choose, chosen, fence, fenced, answer = DIALECTS[dialect]
    with Engine(engine, timeout=30) as e:
        e.read_until_prompt()
        e.send(choose)
        e.read_until(chosen)
        e.read_available(0.2 if dialect == "xboard" else 0)
        text = ""
        e.send_lines(lines)
        if any(SEARCHES.match(line) for line in lines):
            text += e.read_until(answer)
        e.send(fence)
        return text + e.read_until(fenced)


def test_protocol_cases(engine):
    failures = []
    for dialect, what, lines, must, must_not in CASES:
        text = run_case(engine, dialect, lines)
        missing = [p for p in must if not re.search(p, text, re.M)]
        unwanted = [p for p in must_not if re.search(p, text, re.M)]
        if missing or unwanted:
            failures.append("%s (%s): missing %s, unwanted %s in:\n%s" % (what, dialect, missing, unwanted, text))
    check(not failures, "\n\n".join(failures))


if __name__ == "__main__":
    run_tests(globals())
