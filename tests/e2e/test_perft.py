"""Perft and lperft reports, the move-generator self-tests, the checking-move
test, the benchmark and parallel-search reports, and the move lists."""
import re

from harness import Engine, board_text, check, check_equal, check_match, run_tests

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
FEN_LINE = re.compile(r"^\S+/\S+ [wb] [^\n]*\n", re.M)
# "%2d %10lld %5.2f %12.2fnps": depth, nodes, seconds of this depth, rate.
DEPTH_LINE = re.compile(r"([ \d]\d) ([ \d]{9}\d) ( *\d+\.\d\d) ( *\d+\.\d\d)nps")


def quiet(engine):
    e = Engine(engine, timeout=60)
    e.send_lines(["board off", "prompt off", "force"])
    e.read_until("#0w>#0w>\n")
    return e


def report(e, command, last=None):
    """The lines a command prints, read up to a marker sent after it. A
    long command stops at the next line: its marker waits for the last line
    it prints (a pattern)."""
    e.send(command)
    text = e.read_until(last) if last else ""
    e.send("echo-marker")
    text += e.read_until("Error (unknown command): echo-marker\n")
    return text[:-len("Error (unknown command): echo-marker\n")].split("\n")[:-1]


def last_depth(n):
    return re.compile(r"^%2d .*nps\n" % n, re.M)


def depth_lines(lines, counts):
    check_equal(len(lines), len(counts), "number of depth lines")
    for n, (line, count) in enumerate(zip(lines, counts), 1):
        match = DEPTH_LINE.fullmatch(line)
        check(match is not None, "depth line shape: %r" % line)
        check_equal(int(match.group(1)), n, "depth in " + line)
        check_equal(int(match.group(2)), count, "nodes at depth %d" % n)
        check(len(match.group(3)) >= 5 and len(match.group(4)) >= 12, "widths in %r" % line)


def test_perft_and_lperft_count_each_depth(engine):
    with quiet(engine) as e:
        for command in ("perft", "lperft"):
            depth_lines(report(e, command + " 4", last_depth(4)), [20, 400, 8902, 197281])
        # Without a depth: six depths, here from a small pawn ending.
        e.send("setboard K1k5/8/P7/8/8/8/8/8 w - - 0 1")
        for command in ("perft", "lperft"):
            lines = report(e, command, last_depth(6))
            check_equal(len(lines), 6, command + " without depth")
            check_equal(int(DEPTH_LINE.fullmatch(lines[5]).group(2)), 2217, command + " depth 6")


def test_perft_print_depth_subdivides_per_move(engine):
    moves = ["Ng1-h3", "Ng1-f3", "Nb1-c3", "Nb1-a3"] + ["%s2-%s3" % (f, f) for f in "hgfedcba"] + \
            ["%s2-%s4" % (f, f) for f in "hgfedcba"]
    with quiet(engine) as e:
        for command in ("perft", "lperft"):
            lines = report(e, command + " 2 1", last_depth(2))
            expected = ["%8s %10d %10d" % (m, 1, n) for n, m in enumerate(moves, 1)]
            check_equal("\n".join(lines[:20]), "\n".join(expected), command + " depth 1 subtotals")
            expected = ["%8s %10d %10d" % (m, 20, 20 * n) for n, m in enumerate(moves, 1)]
            check_equal("\n".join(lines[21:41]), "\n".join(expected), command + " depth 2 subtotals")
            depth_lines([lines[20], lines[41]], [20, 400])


def test_long_commands_stop_at_the_next_line(engine):
    # Each would run for minutes; a line typed meanwhile stops it, it says
    # what it finished, and the line is carried out.
    depths = r"( \d .*nps\n)+\*\*\* Aborted at depth \d\n"
    cases = [("perft 9", " 1 ", depths),
             ("lperft 9", " 1 ", depths),
             ("test movegen", ".", r"\.*\n\*\*\* Aborted: \d+ positions passed\n"),
             ("test benchmark 40", ".", r"\.*\n\*\*\* Aborted\n\d+ nodes searched\nElapsed time \d+ ms\n\S+ nodes / s\n"),
             ("test smp 2 40", "Single core analysis:\n",
              r".*\n\*\*\* Aborted in the single-core search: \d+ nodes searched\n")]
    with quiet(engine) as e:
        for command, started, finished in cases:
            e.send(command)
            text = e.read_until(started)
            e.send("fen")
            text += e.read_until(FEN_LINE)
            check_match(finished + re.escape(START) + "\n", text, command + " stopped by a line")
            check_equal(e.read_line(), "", "the line end after the FEN")


def test_move_generator_self_tests(engine):
    with quiet(engine) as e:
        for command in ("test movegen", "test legal movegen"):
            e.send(command)
            check_equal(e.read_until("Ok.\n", timeout=240), "." * 37 + "\nOk.\n", command)


def test_checking_moves(engine):
    board = board_text("1B5N/8/3P4/R1N1k3/1Q6/4K3/3P4/4R3 w - - 0 1")
    # Knight and queen checks, then the checks discovered by the rook on a5
    # (every knight move from c5), by the bishop on b8 (d6-d7) and by the rook
    # on e1 (king moves off the file); a move both direct and discovered is
    # listed twice.
    moves = ("Nh8-f7 Nh8-g6 Nc5-d7 Nc5-d3 Qb4-e4 Qb4-f4 Qb4-d4 Qb4-c3 Qb4-b2 d6-d7 Nc5-d7 Nc5-b7 "
             "Nc5-e6 Nc5-a6 Nc5-e4 Nc5-a4 Nc5-d3 Nc5-b3 Ke3-f4 Ke3-d4 Ke3-f3 Ke3-d3 Ke3-f2 \n")
    with quiet(engine) as e:
        e.send("e4")
        e.send("test checkmovegen")
        e.send("fen")
        out = e.read_until("\n\n")
        check_equal(out, board + moves + "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n\n",
                    "checking moves, the game untouched")


def test_move_lists(engine):
    start = ("Ng1-h3 Ng1-f3 Nb1-c3 Nb1-a3 h2-h3 g2-g3 f2-f3 e2-e3 d2-d3 c2-c3 b2-b3 a2-a3 "
             "h2-h4 g2-g4 f2-f4 e2-e4 d2-d4 c2-c4 b2-b4 a2-a4 ")
    with quiet(engine) as e:
        check_equal(report(e, "moves"), ["20 moves", start], "legal moves at the start")
        check_equal(report(e, "pseudomoves"), ["20 moves", start], "pseudo-legal moves at the start")
        # The bishop on e2 is pinned: it has pseudo-legal moves only.
        e.send("setboard 4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1")
        legal = report(e, "moves")
        pseudo = report(e, "pseudomoves")
        check_equal(legal[0], "%d moves" % len(legal[1].split()), "count of legal moves")
        check_equal(pseudo[0], "%d moves" % len(pseudo[1].split()), "count of pseudo-legal moves")
        check(all(m.startswith("K") for m in legal[1].split()), "only king moves are legal: " + legal[1])
        check(set(legal[1].split()) < set(pseudo[1].split()), "legal moves are among the pseudo-legal ones")
        check(any(m.startswith("Be2") for m in pseudo[1].split()), "the pinned bishop's moves are pseudo-legal")


def test_unknown_tests(engine):
    with quiet(engine) as e:
        check_equal(report(e, "test foo"), ["Unknown test:  foo"], "test foo")
        check_equal(report(e, "testing"), ["Error (unknown command): testing"], "testing is no test")


def test_benchmark_report(engine):
    with quiet(engine) as e:
        lines = report(e, "test benchmark 2", " nodes / s\n")
        check_equal(len(lines), 4, "benchmark lines: %s" % lines)
        check_equal(lines[0], "." * 16, "sixteen progress marks")
        check(re.fullmatch(r"\d+ nodes searched", lines[1]) is not None, lines[1])
        check(re.fullmatch(r"Elapsed time \d+ ms", lines[2]) is not None, lines[2])
        check(re.fullmatch(r"\S+ nodes / s", lines[3]) is not None, lines[3])


def test_parallel_search_report(engine):
    summary = (r"\nSingle core:     \d+ *  nodes searched\n"
               r"Multi-core:      \d+ * nodes searched\n"
               r"Single core time \d+ ms\n"
               r"Multi-core time  \d+ ms\n"
               r"Relative node counts \(multi/single\): \S+\n"
               r"Parallel speed-up \(time-to-depth\):   \S+\n")
    with quiet(engine) as e:
        for command, cores in (("test smp 2 3", 2), ("test smp - 3", None)):
            e.send(command)
            out = e.read_until("Parallel speed-up (time-to-depth):")
            out += e.read_line() + "\n"
            check(out.startswith("+--+"), "the position's board first")
            check("\nSingle core analysis:\n" in out, "single-core part")
            check(re.search(r"\nAnalysis using %s cores:\n" % (cores or r"\d+"), out) is not None,
                  "multi-core part: " + out)
            check(re.search(summary.replace(r"\d+ *  nodes", r"\d+ * nodes"), out) is not None,
                  "summary: " + out)


if __name__ == "__main__":
    run_tests(globals())
