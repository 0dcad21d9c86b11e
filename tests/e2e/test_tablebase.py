"""Syzygy endgame tables through the three dialects: the path forms and the
lines that tell what was found, a directory that cannot be read, the root
move that keeps the tables' result (judged by fathom), the score and tbhits
of the thinking lines, and analysis, pondering, several lines and threads
with tables in use.

The tables are the three- and four-men set kept beside the repository
(shared/syzygy); the tests that need them, or fathom, pass with a note where
they are missing, and so do they on a build without libfathom."""
import os
import re
import subprocess
import sys
import tempfile

from harness import Engine, check, check_equal, run_tests, xboard_engine

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
FATHOM = "/usr/games/fathom"


def tables_directory():
    for up in ("..", os.path.join("..", "..")):
        d = os.path.normpath(os.path.join(REPO, up, "shared", "syzygy"))
        if os.path.exists(os.path.join(d, "KQvK.rtbw")):
            return d
    return None


TABLES = tables_directory()
AVAILABLE = ["All 3 piece tablebases available", "All 4 piece tablebases available",
             "No 5 piece tablebases available"]
# Rook against a pawn on the seventh: Ka2, Rf1, Rg1 and Rh1 win, the other
# moves do not.
KRKP = "8/8/8/8/8/2k5/2p5/K1R5 w - - 0 1"
KRKP_WINS = {"a1a2", "c1f1", "c1g1", "c1h1"}
# Rook against bishop, drawn: five moves keep the draw, four lose.
KRKB = "8/8/3k1K2/7b/8/8/2R5/8 b - - 0 1"
KRKB_DRAWS = {"d6d5", "d6d7", "h5f3", "h5g4", "h5e8"}


def uci(engine):
    e = Engine(engine, timeout=30)
    e.read_until_prompt()
    e.send("uci")
    e.read_until("uciok\n")
    return e


def ready(e):
    e.send("isready")
    return e.read_until("readyok\n")[:-len("readyok\n")]


def search(e, position, go):
    e.send(position)
    e.send(go)
    return e.read_until(re.compile(r"bestmove [^\n]*\n"), timeout=60)


def built_with_tables(engine):
    """Whether this build reads the tables: it announces them to XBoard."""
    with xboard_engine(engine, "protover 2") as e:
        return 'feature egt="syzygy"' in e.read_until("feature done=1\n")


def skip(why):
    print("note: skipped, " + why)


def needs_tables(engine):
    if TABLES is None:
        skip("no Syzygy tables beside the repository")
        return False
    if not built_with_tables(engine):
        skip("built without libfathom")
        return False
    return True


def test_uci_path_forms_tell_what_was_found(engine):
    if not needs_tables(engine):
        return
    empty = tempfile.mkdtemp()
    cases = [
        (TABLES, AVAILABLE),
        (TABLES + ":/nonexistent/syzygy", ["Cannot read the tablebase directory /nonexistent/syzygy"] + AVAILABLE),
        ("/nonexistent/syzygy", ["Cannot read the tablebase directory /nonexistent/syzygy",
                                 "No endgame tablebases available"]),
        (empty, ["No endgame tablebases available"]),
        ("<empty>", []),
        (" " + TABLES + "/ ", AVAILABLE),
    ]
    with uci(engine) as e:
        for path, lines in cases:
            e.send("setoption name SyzygyPath value " + path)
            check_equal(ready(e), "".join("info string %s\n" % l for l in lines), "SyzygyPath " + path)
    os.rmdir(empty)


def test_console_egtbpath_adds_directories(engine):
    if not needs_tables(engine):
        return
    with Engine(engine) as e:
        e.read_until_prompt()
        e.send("egtbpath /nonexistent/syzygy")
        check_equal(e.read_until_prompt().split("\n")[:2],
                    ["Cannot read the tablebase directory /nonexistent/syzygy", "No endgame tablebases available."],
                    "a directory that is not there")
        e.send("egtbpath " + TABLES)
        lines = e.read_until_prompt().split("\n")
        check_equal(lines[:3], [l + "." for l in AVAILABLE], "egtbpath with the tables")


def test_xboard_egtpath_syzygy(engine):
    if not needs_tables(engine):
        return
    with xboard_engine(engine, "protover 2") as e:
        e.read_until("feature done=1\n")
        e.send("egtpath syzygy /nonexistent/syzygy")
        e.send("ping 1")
        check_equal(e.read_until("pong 1\n"), "telluser Cannot read the tablebase directory /nonexistent/syzygy\n"
                    "pong 1\n", "a directory that is not there")
        e.send("egtpath syzygy " + TABLES)
        e.send("ping 2")
        check_equal(e.read_until("pong 2\n"), "pong 2\n", "tables found, told nothing in XBoard mode")
        e.send("new")
        e.send("setboard " + KRKP)
        e.send("st 1")
        e.send("go")
        move = re.search(r"move (\S+)\n", e.read_until(re.compile(r"move \S+\n"), timeout=30)).group(1)
        check(move in KRKP_WINS, "XBoard move %s keeps the win" % move)


def test_root_move_keeps_the_win_with_its_score_and_tbhits(engine):
    if not needs_tables(engine):
        return
    with uci(engine) as e:
        e.send("setoption name SyzygyPath value " + TABLES)
        ready(e)
        text = search(e, "position fen " + KRKP, "go movetime 200")
        move = text.split("bestmove ")[1].split()[0]
        check(move in KRKP_WINS, "bestmove %s keeps the win" % move)
        infos = [l for l in text.splitlines() if l.startswith("info depth")]
        check(infos and all(" tbhits " in l for l in infos), "tbhits in every line:\n" + text)
        score = re.search(r"score (cp|mate) (-?\d+)", infos[-1])
        check(score.group(1) == "mate" and int(score.group(2)) > 0 or int(score.group(2)) > 13000,
              "a tablebase win is shown: " + infos[-1])
        # A drawn position: Kxd2 draws, Ke2 loses.
        text = search(e, "position fen 8/8/8/8/8/8/1k1p4/3K4 w - - 0 1", "go movetime 200")
        check_equal(text.split("bestmove ")[1].split()[0], "d1d2", "the only drawing move")


def test_without_tables_no_tbhits(engine):
    with uci(engine) as e:
        text = search(e, "position fen " + KRKP, "go depth 6")
        check(" tbhits " not in text, "no tbhits without tables:\n" + text)
        e.send("setoption name SyzygyPath value <empty>")
        check_equal(ready(e), "", "an empty path says nothing")


def test_random_positions_keep_the_result(engine):
    """A small fixed sample of the random positions of bench/tablebase_check.py,
    and cases where a search without tables goes wrong at this speed."""
    if not needs_tables(engine):
        return
    if not os.path.exists(FATHOM):
        return skip("no fathom")
    script = os.path.join(REPO, "bench", "tablebase_check.py")
    hard = ["K7/8/4k3/8/8/8/3Q4/8 w - - 84 1", "8/8/8/8/8/8/1k1p4/3K4 w - - 0 1",
            "8/8/8/8/8/2k5/2p5/K1R5 w - - 97 1"]
    args = [sys.executable, script, engine, "--tables", TABLES, "--positions", "30", "--seed", "35",
            "--movetime", "100"]
    for fen in hard:
        args += ["--fen", fen]
    done = subprocess.run(args, capture_output=True, text=True, timeout=300)
    check(done.returncode == 0, "every move keeps the result:\n" + done.stdout + done.stderr)


def test_analysis_ponder_lines_and_threads_with_tables(engine):
    if not needs_tables(engine):
        return
    with uci(engine) as e:
        for line in ("setoption name SyzygyPath value " + TABLES, "setoption name Threads value 4",
                     "setoption name MultiPV value 3"):
            e.send(line)
        ready(e)
        text = search(e, "position fen " + KRKB, "go depth 10")
        last = {}
        for number, move in re.findall(r" multipv (\d+) .* pv (\S+)", text):
            last[number] = move
        check(len(last) == 3 and set(last.values()) <= KRKB_DRAWS,
              "three lines, each keeps the draw: %s\n%s" % (last, text))
        check(text.split("bestmove ")[1].split()[0] in KRKB_DRAWS, "bestmove keeps the draw")
        e.send("setoption name MultiPV value 1")
        e.send("position fen " + KRKB)
        e.send("go infinite")
        e.read_until(re.compile(r"info depth 4 "), timeout=30)
        e.send("stop")
        move = e.read_until(re.compile(r"bestmove [^\n]*\n")).split("bestmove ")[1].split()[0]
        check(move in KRKB_DRAWS, "analysis stopped on a drawing move, not %s" % move)
        # Pondering on the expected reply, then the reply is played.
        e.send("position fen " + KRKB + " moves d6d5")
        e.send("go ponder wtime 5000 btime 5000")
        e.read_until(re.compile(r"info depth 3 "), timeout=30)
        e.send("ponderhit")
        text = e.read_until(re.compile(r"bestmove [^\n]*\n"), timeout=30)
        check("bestmove " in text, "pondering ends with a move")


if __name__ == "__main__":
    run_tests(globals())
