"""One table of protocol cases as interfaces and people meet them: for each,
the lines sent after the dialect is chosen, and patterns that must and must
not come back. Each case runs on a fresh engine; the answer is read up to a
fence ("isready" for UCI, "ping" for XBoard, the prompt after each line at
the console) sent after the case's own lines, and for a search first up to
its "bestmove" or "move".

A row: (dialect, what it shows, lines sent, must match, must not match),
and optionally a dict with "once" (patterns that may match at most once)
and "args" (the engine's command line). Patterns are regular expressions
matched line by line (re.M). Among the lines sent, a number is a pause of
that many seconds and a compiled pattern waits for a line that matches it;
a row that pauses or waits is not also read up to its search's answer."""
import os
import re
import tempfile

from harness import Engine, check, run_tests

MATE_IN_ONE = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"  # Rd8#
MATED_IN_ONE = "7k/8/6K1/p7/8/8/8/1R6 b - - 0 1"  # Kg8 or a4, then Rb8#
PROMOTION = "4k3/P7/8/8/8/8/8/4K3 w - - 0 1"
XBOARD_COLUMNS = r"^ *\d+ +-?\d+ +\d+ +\d+ "
ILLEGAL = r"Illegal move"
ERROR = r"^Error"
MOVE = re.compile(r"move \S+")
HINT = r"^Hint: "
MATED_IN_ONE_XBOARD = "7k/5K2/8/6Q1/8/8/8/8 b - - 0 1"  # Kh7, then Qg7# or Qh5#
BLACK_MATES_IN_ONE = "3r2k1/8/8/8/8/8/5PPP/6K1 b - - 0 1"  # Rd1#
WHITE_IS_MATED = "6k1/8/8/8/8/8/5PPP/3r2K1 w - - 0 1"
EPD_NAME = "go-hard-random-remove.epd"  # a file named with command words
FIFTY_MOVES_NEAR = "8/8/4k3/8/8/3K4/3R4/8 b - - 99 80"  # the next move is the hundredth half-move
CHECK_NOT_TO_MOVE = "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1"  # the side not to move is in check
SHELL_REFUSED = r"^Error \(shell escape refused after xboard or uci; start with -shell to allow it\): !echo shell-ran$"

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
    ("uci", "an option value that cannot be taken is refused and the setting kept",
     ["setoption name MultiPV value 2", "setoption name MultiPV value x", "setoption name Threads value x",
      "position startpos", "go depth 3"],
     [r"^info string Error \(bad option value\): setoption name MultiPV value x$",
      r"^info string Error \(bad option value\): setoption name Threads value x$", r"^info depth 3 multipv 2 "],
     [ILLEGAL]),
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

    # Mate scores in moves; the promotion letter in a line.
    ("uci", "a mate for the side to move", ["position fen " + MATE_IN_ONE, "go depth 3"],
     [r"^info depth 2 score mate 1 .* pv d1d8 ", r"^bestmove d1d8"], [r"score cp 1\d{4}"]),
    ("uci", "a mate against the side to move", ["position fen " + MATED_IN_ONE, "go depth 3"],
     [r"^info depth 2 score mate -1 "], [r"score cp -1\d{4}"]),
    ("uci", "a line that begins with a promotion", ["position fen " + PROMOTION, "go depth 2"],
     [r"^info depth 2 .* pv a7a8q "], [r" a7a8 "]),

    # A refused position is answered, and not searched.
    ("uci", "a refused FEN", ["position startpos moves e2e4", "position fen 8/8/8/8/8/8/8/8 w - - 0 1", "go depth 3"],
     [r"^info string Illegal position: White has no king$", r"^bestmove 0000$"], [ILLEGAL]),
    ("uci", "a refused move", ["position startpos moves e2e4 e7e5 e1e3", "go depth 3"],
     [r"^info string Illegal move: e1e3$", r"^bestmove 0000$"], [r"^info depth"]),
    ("uci", "a good position after a refused one",
     ["position startpos moves e2e5", "position startpos moves e2e4", "go depth 3"],
     [r"^info string Illegal move: e2e5$", r"^bestmove [a-h][1-8][a-h][1-8]"], [r"bestmove 0000"]),

    # No move of a position the interface no longer shows.
    ("xboard", "no move after a refused setboard", ["sd 2", "setboard " + CHECK_NOT_TO_MOVE, "go", 0.5],
     [r"^tellusererror Illegal position: the side not to move is in check$"], [r"^move"]),
    ("xboard", "a move again after an accepted setboard",
     ["sd 2", "setboard " + CHECK_NOT_TO_MOVE, "go", 0.3, "setboard 4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", "go", MOVE],
     [r"^move e8[df][78]$"], [r"^move [^e]"]),
    ("xboard", "a move again after new", ["sd 2", "setboard " + CHECK_NOT_TO_MOVE, "go", 0.3, "new", "sd 2", "go", MOVE],
     [r"^move "], []),
    ("console", "no move after a refused setboard at the console", ["sd 2", "setboard " + CHECK_NOT_TO_MOVE, "go"],
     [r"^Illegal position: the side not to move is in check$"], [r"^move"]),
    ("xboard", "a side to move other than w or b", ["setboard 4k3/8/8/8/8/8/4R3/4K3 x - - 0 1"],
     [r"^tellusererror Illegal position: a side to move other than w or b$"], []),
    ("uci", "a side to move other than w or b in a UCI position",
     ["position fen 4k3/8/8/8/8/8/4R3/4K3 white - - 0 1", "go depth 2"],
     [r"^info string Illegal position: a side to move other than w or b$", r"^bestmove 0000$"], []),

    # XBoard and the console: a command is a word at the start of its line.
    ("xboard", "a name holding go starts no search", ["name Komodo Dragon"], [], [r"^move", ILLEGAL, ERROR]),
    ("xboard", "a book path holding help and go is a book path", ["option Opening book (polyglot)=/help/go.bin"],
     [r"^# option Opening book \(polyglot\)=/help/go\.bin$", r"^# /help/go\.bin$",
      r"^telluser Cannot open opening book /help/go\.bin$"], [r"Help topics", r"^move"]),
    ("console", "a position file named with command words is read", ["readepd " + EPD_NAME, "fen"],
     [r"^4k3/8/8/8/8/8/8/R3K3 w Q - 0 1$"], [r"^move", ILLEGAL, ERROR]),
    ("console", "a book that cannot be opened says so", ["book /nonexistent.bin"],
     [r"^Cannot open opening book /nonexistent\.bin$"], []),
    ("console", "a book named with command words is a book name", ["book go-hard-remove.bin"],
     [r"^Cannot open opening book go-hard-remove\.bin$"], [r"^move"]),
    ("console", "a word inside a line is no command", ["algo 1"], [r"^Error \(unknown command\): algo 1$"],
     [r"^move"]),
    ("console", "a perft depth or test argument that is no number is refused",
     ["perft x", "lperft 2 y", "test benchmark x", "test smp x", "test smp - y"],
     [r"^Error \(bad depth\): perft x$", r"^Error \(bad depth\): lperft 2 y$",
      r"^Error \(bad depth\): test benchmark x$", r"^Error \(bad thread count or depth\): test smp x$",
      r"^Error \(bad thread count or depth\): test smp - y$"],
     [r"^ 1 +20 ", r"nodes searched", r"analysis"]),

    # Lines that are no moves are never illegal moves.
    ("xboard", "pause and resume outside a search", ["pause", "resume"], [], [ILLEGAL, ERROR]),
    ("xboard", "a paused engine does not answer until resume", ["pause", "e2e4", 0.5], [], [r"^move", ILLEGAL]),
    ("xboard", "resume lets the engine answer", ["sd 2", "pause", "e2e4", "resume", MOVE], [r"^move "], [ILLEGAL]),
    ("xboard", "a draw offer at the start is declined in silence", ["draw"], [], [ILLEGAL, ERROR, r"offer draw"]),
    ("xboard", "a draw offer in a dead draw is accepted",
     ["force", "setboard 8/8/4k3/8/8/3NK3/8/8 w - - 0 1", "sd 2", "go", MOVE, "draw"], [r"^offer draw$"], []),
    ("xboard", "the interface's own notes are silent",
     ["ics -", "computer", "rating 2100 1800", "accepted ping", "rejected san", "name Someone"], [],
     [ILLEGAL, ERROR]),
    ("xboard", "a variant is refused", ["variant crazyhouse"],
     [r"^Error \(variant not supported\): variant crazyhouse$"], [ILLEGAL]),
    ("xboard", "bk without a book", ["bk"], [r"^ no book moves\n\n"], [ILLEGAL]),
    ("xboard", "hint without a ponder move is silent", ["hint"], [], [ILLEGAL, ERROR, HINT]),
    ("xboard", "playother: the engine answers the opponent's move", ["sd 2", "force", "playother", "e2e4", MOVE],
     [r"^move "], [ILLEGAL]),
    ("xboard", "after result the engine plays no more", ["sd 2", "result 1-0 {White resigns}", "e2e4"], [],
     [r"^move"]),
    ("xboard", "an unknown command", ["usermove e2e4"], [r"^Error \(unknown command\): usermove e2e4$"], []),
    ("console", "an unknown UCI word outside UCI mode", ["isready"], [r"^Error \(unknown command\): isready$"],
     [ILLEGAL]),
    ("xboard", "a move-like line that is no legal move", ["e2e5"], [r"^Illegal move: e2e5$"], []),
    ("xboard", "a move to no square", ["i2i4"], [r"^Illegal move: i2i4$"], []),

    # Leaving analysis never leaves the engine under XBoard; at the console exit quits.
    ("xboard", "exit outside analysis leaves the engine running", ["force", "exit", "ping 3"], [r"^pong 3$"],
     [ILLEGAL, ERROR]),
    ("xboard", "exit after an analysis that ended by itself",
     ["force", "setboard " + MATE_IN_ONE, "post", "analyze", re.compile(r" *\d+ +100001 .*"), "exit", "exit", "ping 3"],
     [r"^pong 3$"], [ILLEGAL, ERROR]),

    # Analysis, and mates as XBoard reads them: 100000 + N, -100000 - N.
    ("xboard", "a status request after the analysis found a mate",
     ["force", "setboard " + MATE_IN_ONE, "post", "analyze", re.compile(r" *\d+ +100001 .*"), 0.3, ".", "exit"],
     [r"^ *\d+ +100001 +\d+ +\d+ +1\. Rd8 "], [ILLEGAL]),
    ("xboard", "a mated side scores -100000 - N",
     ["force", "setboard " + MATED_IN_ONE_XBOARD, "post", "analyze", re.compile(r" *\d+ +-100001 .*"), "exit"],
     [r"^ *\d+ +-100001 "], [ILLEGAL]),
    ("xboard", "a node limit left from nps and st does not restart the analysis",
     ["nps 1000", "st 1", "post", "analyze", 1.0, "exit"], [r"^  2 "], [ILLEGAL], {"once": [r"^  2 "]}),
    ("xboard", "lines during the analysis are commands like any other",
     ["post", "analyze", 0.2, "ping 5", 0.2, "bk", "usermove e2e4", "pause", "resume", "e2e4", 0.2, "exit"],
     [r"^pong 5$", r"^ no book moves$", r"^Error \(unknown command\): usermove e2e4$", r"^ *\d+ .* 1\. \.\.\. "],
     [ILLEGAL]),
    ("xboard", "nopost takes effect at once", ["nopost", "sd 3", "go", MOVE], [r"^move "], [XBOARD_COLUMNS]),
    ("xboard", "post takes effect at once", ["nopost", "new", "post", "sd 3", "go", MOVE],
     [XBOARD_COLUMNS, r"^move "], []),
    ("xboard", "the hint is sent once while pondering",
     ["hard", "sd 4", "e2e4", MOVE, re.compile("Hint: .*"), "time 1000", "otim 1000", "time 900", "otim 900"],
     [r"^move ", HINT], [], {"once": [HINT]}),

    # The shell escape is for a person at the console.
    ("console", "the shell escape at the console", ["!echo shell-ran"], [r"^shell-ran$"], []),
    ("xboard", "no shell escape after xboard", ["prompt on", "!echo shell-ran", "prompt off"], [SHELL_REFUSED],
     [r"^shell-ran"]),
    ("uci", "no shell escape after uci", ["prompt on", "!echo shell-ran", "prompt off"], [SHELL_REFUSED],
     [r"^shell-ran"]),
    ("xboard", "the shell escape after xboard with -shell", ["prompt on", "!echo shell-ran", "prompt off"],
     [r"^shell-ran$"], [], {"args": ["-shell"]}),

    # Numbers from outside.
    ("console", "an evaluation parameter out of its range", ["seteval PAWN_BASE=99999999999", "seteval PAWN_BASE = -5"],
     [r"^Value out of range for PAWN_BASE: 99999999999 \(it takes \d+ to \d+\)$",
      r"^Value out of range for PAWN_BASE: -5 \(it takes \d+ to \d+\)$"], []),
    ("xboard", "hostile clock numbers",
     ["time 99999999999", "otim -99999999999", "level 2147483647 99999999999 99999999999", "nps -1",
      "memory 99999999999999999999", "cores -5", "sd 2", "go", MOVE], [r"^move "], [ILLEGAL, ERROR]),
    ("xboard", "settings that cannot be taken are refused and the old ones kept",
     ["level 40 5 0", "level -2147483648 1 0", "level x y z", "level 40 0 0", "st 1", "st -5", "st -1", "st x",
      "sd -2147483648", "sd 0", "time x", "memory x", "nps x", "maxnodes x", "post", "go", MOVE],
     [r"^Error \(bad time control\): level -2147483648 1 0$", r"^Error \(bad time control\): level x y z$",
      r"^Error \(bad time control\): level 40 0 0$", r"^Error \(bad time per move\): st -5$",
      r"^Error \(bad time per move\): st -1$", r"^Error \(bad time per move\): st x$",
      r"^Error \(bad depth\): sd -2147483648$", r"^Error \(bad depth\): sd 0$",
      r"^Error \(bad clock time\): time x$", r"^Error \(bad memory size\): memory x$",
      r"^Error \(bad node rate\): nps x$", r"^Error \(bad node count\): maxnodes x$",
      # a search on "st 1", not an unsearched move
      r"^  5 "], [ILLEGAL]),
    ("xboard", "the clocks sent before a move leave st in force",
     ["st 1", "post", "time 100000", "otim 100000", "go", MOVE], [r"^move "], [r"^ *\d+ +-?\d+ +(?:[3-9]\d\d|\d{4,}) "]),
    ("xboard", "a later control announced after the time of level is not read", ["level 40 25+5 0", "sd 2", "go", MOVE],
     [r"^move "], [ERROR]),
    ("xboard", "an unknown option", ["option NoSuchOption=3"],
     [r"^# option NoSuchOption=3$", r"^Error \(unknown option\): option NoSuchOption=3$"], [ILLEGAL]),
    ("xboard", "an empty book file turns the book off",
     ["option Opening book (polyglot)=/nonexistent.bin", "option Opening book (polyglot)=", "protover 2"],
     [r'^feature option="Opening book \(polyglot\) -file "$'],
     [r"^telluser Cannot open opening book $", ILLEGAL, ERROR], {"once": [r"^telluser Cannot open"]}),

    # Draws by rule are claimed, not played on.
    ("xboard", "a threefold repetition is claimed instead of a move",
     ["force"] + ["g1f3", "g8f6", "f3g1", "f6g8"] * 2 + ["go", 0.5], [r"^1/2-1/2 \{Draw by repetition rule\}$"],
     [r"^move", ILLEGAL], {"once": [r"^1/2-1/2"]}),
    ("xboard", "the fifty-move rule is claimed instead of a move",
     ["setboard " + FIFTY_MOVES_NEAR.replace(" b ", " w "), "d2d1", 0.5], [r"^1/2-1/2 \{Draw by 50 move rule\}$"],
     [r"^move", ILLEGAL]),
    ("xboard", "the engine's own move that makes the fifty-move rule is followed by the claim",
     ["sd 2", "setboard " + FIFTY_MOVES_NEAR, "go", MOVE, 0.3], [r"^move e6\w\w\n1/2-1/2 \{Draw by 50 move rule\}$"],
     [ILLEGAL], {"once": [r"^1/2-1/2"]}),
    ("xboard", "two occurrences are no claim", ["sd 2", "force", "g1f3", "g8f6", "f3g1", "f6g8", "go", MOVE],
     [r"^move "], [r"^1/2-1/2"]),

    # Game ends.
    ("console", "a finished game's result is announced once", ["setboard " + WHITE_IS_MATED, "go", "fen", "board off"],
     [r"^0-1 \{Black mates\}$"], [], {"once": [r"^0-1 "]}),
    ("console", "the engine's mating move is followed by the result", ["setboard " + BLACK_MATES_IN_ONE],
     [r"^move Rd1\n0-1 \{Black mates\}$"], []),
    ("console", "the fifty-move count counts past 127",
     ["force", "setboard 4k3/8/8/8/8/8/8/R3K3 w - - 126 1", "Ra2", "Kd7", "Ra1", "fen"],
     [r"^8/3k4/8/8/8/8/8/R3K3 b - - 129 2$"], []),
]

DIALECTS = {
    # The lines that choose the dialect, what ends their answer, and the fence.
    "uci": ("uci", "uciok\n", "isready", "readyok\n", re.compile(r"^bestmove [^\n]*\n", re.M)),
    "xboard": ("xboard\nprotover 2\nnew", "done=1", "ping 999", "pong 999\n", re.compile(r"^move [^\n]*\n", re.M)),
    "console": ("board off", "", None, None, re.compile(r"^move [^\n]*\n", re.M)),
}
SEARCHES = re.compile(r"^(go|analyze|analyse)\b")
PROMPT = re.compile(r"#\d+[wb](?: \(f\))?\+?>")


def run_case(engine, dialect, lines, args=(), cwd=None):
    choose, chosen, fence, fenced, answer = DIALECTS[dialect]
    with Engine(engine, args=args, cwd=cwd, timeout=30) as e:
        e.read_until_prompt()
        e.send(choose)
        if dialect == "console":
            e.read_until_prompt()
        else:
            e.read_until(chosen)
            e.read_available(0.2 if dialect == "xboard" else 0)
        text = ""
        for line in lines:
            if isinstance(line, str):
                e.send(line)
                if dialect == "console":
                    text += e.read_until_prompt()
            elif isinstance(line, re.Pattern):
                text += e.read_until(re.compile(r"^" + line.pattern + r"\n", re.M))
            else:
                text += e.read_available(line)
        # At the console each line is read up to the prompt that follows it.
        waits = dialect == "console" or any(not isinstance(line, str) for line in lines)
        if not waits and any(isinstance(line, str) and SEARCHES.match(line) for line in lines):
            text += e.read_until(answer)
        if fence:
            e.send(fence)
            text += e.read_until(fenced)
        # Time for whatever a line should not have started to show.
        text += e.read_available(0.2) if dialect != "uci" else ""
        e.send("force")
        return PROMPT.sub("", text)


def test_protocol_cases(engine):
    failures = []
    with tempfile.TemporaryDirectory() as directory:
        with open(os.path.join(directory, EPD_NAME), "w") as f:
            f.write("4k3/8/8/8/8/8/8/R3K3 w Q - bm Ra8+;\n")
        for dialect, what, lines, must, must_not, *extra in CASES:
            options = extra[0] if extra else {}
            text = run_case(engine, dialect, lines, options.get("args", ()), directory)
            missing = [p for p in must if not re.search(p, text, re.M)]
            unwanted = [p for p in must_not if re.search(p, text, re.M)]
            repeated = [p for p in options.get("once", ()) if len(re.findall(p, text, re.M)) > 1]
            if missing or unwanted or repeated:
                failures.append("%s (%s): missing %s, unwanted %s, repeated %s in:\n%s"
                                % (what, dialect, missing, unwanted, repeated, text))
    check(not failures, "\n\n".join(failures))


if __name__ == "__main__":
    run_tests(globals())
