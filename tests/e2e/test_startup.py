"""Start-up lines, command-line options, the prompt and the ways to leave."""
import os
import re
import subprocess
import tempfile

from harness import (START_UP, Engine, check, check_equal, check_match, run_engine,
                     run_tests)

START_BOARD = (
    "+--+--+--+--+--+--+--+--+\n"
    "|r |n |b |q |k |b |n |r |\n"
    "+--+--+--+--+--+--+--+--+\n"
    "|p |p |p |p |p |p |p |p |\n"
    "+--+--+--+--+--+--+--+--+\n"
    "|  |+ |  |+ |  |+ |  |+ |\n"
    "+--+--+--+--+--+--+--+--+\n"
    "|+ |  |+ |  |+ |  |+ |  |\n"
    "+--+--+--+--+--+--+--+--+\n"
    "|  |+ |  |+ |  |+ |  |+ |\n"
    "+--+--+--+--+--+--+--+--+\n"
    "|+ |  |+ |  |+ |  |+ |  |\n"
    "+--+--+--+--+--+--+--+--+\n"
    "|P |P |P |P |P |P |P |P |\n"
    "+--+--+--+--+--+--+--+--+\n"
    "|R |N |B |Q |K |B |N |R |\n"
    "+--+--+--+--+--+--+--+--+\n")


def test_start_up_lines_then_board_and_prompt(engine):
    out, err, status = run_engine(engine, [])
    check_match(START_UP.pattern + re.escape(START_BOARD + "#0w>\n"), out, "start-up output")
    check_equal(err, "", "standard error")
    check_equal(status, 0, "exit status")


def test_core_count_is_plural_from_two(engine):
    out, _, _ = run_engine(engine, [])
    count = int(re.search(r"Machine has (\d+) core", out).group(1))
    check(("Machine has %d core%s\n" % (count, "s" if count >= 2 else "")) in out, "core line: " + out)


def test_core_count_is_the_processors_the_process_may_use(engine):
    # Bound to fewer processors than it could use (as under taskset), the
    # engine counts those it is allowed, not the machine's.
    allowed = sorted(os.sched_getaffinity(0))
    for cores in ({allowed[0]}, set(allowed[:2])):
        done = subprocess.run([engine], input=b"quit\n", capture_output=True, timeout=60,
                              preexec_fn=lambda cores=cores: os.sched_setaffinity(0, cores))
        line = "Machine has %d core%s\n" % (len(cores), "s" if len(cores) >= 2 else "")
        check(line in done.stdout.decode(), "bound to %s: %s" % (sorted(cores), done.stdout.decode()[:300]))


def test_ways_to_leave(engine):
    # Each ends the program with status 0 and nothing after the prompt.
    for word in ("quit", "exit", "bye"):
        out, err, status = run_engine(engine, ["board off", "prompt off", word, "fen"])
        check_equal(status, 0, word + " status")
        check(out.endswith("#0w>#0w>\n"), word + " leaves at once: " + repr(out[-40:]))
        check_equal(err, "", word + " standard error")


def test_end_of_input_prints_line_end_only_with_prompt(engine):
    out, _, status = run_engine(engine, ["board off"])
    check_equal(status, 0, "status")
    check(out.endswith("#0w>#0w>\n"), "line end after the last prompt: " + repr(out[-20:]))
    out, _, status = run_engine(engine, ["board off", "prompt off", "fen"])
    check_equal(status, 0, "status")
    expected = "#0w>#0w>\nrnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n\n"
    check(out.endswith(expected), "nothing after the last output without prompt: " + repr(out[-80:]))


def test_book_option(engine):
    out, err, status = run_engine(engine, ["quit"], args=["-book", "/nonexistent/book.bin"])
    check_equal(status, 0, "status")
    check("Locks are implemented as POSIX spinlock\nCannot open opening book /nonexistent/book.bin\n" in out,
          "book line after the lock line: " + out[:400])
    check_equal(err, "", "nothing on standard error")


def test_bad_options_report_on_standard_error_and_end(engine):
    cases = [
        (["-book"], "error: no book specified\n"),
        (["-x"], "Unknown option: -x\n"),
        (["-log", "-x"], "Unknown option: -x\n"),
        (["-book", "b.bin", "stray"], "Unknown option: stray\n"),
    ]
    with tempfile.TemporaryDirectory() as where:
        for args, message in cases:
            out, err, status = run_engine(engine, ["fen"], args=args, cwd=where)
            check_equal(err, message, "standard error for %s" % args)
            check_equal(status, 0, "status for %s" % args)
            check("#0w>" not in out, "no loop after a bad option %s" % args)


def benchmark_total(engine, depth):
    with Engine(engine, timeout=120) as e:
        e.read_until_prompt()
        e.send("test benchmark %d" % depth)
        return int(e.read_until(re.compile(r"(\d+) nodes searched\n")).split()[-3])


# Command lines that do not enter the command loop: (arguments, standard
# output after the start-up lines, standard error). In the output {N:d} is
# the node total of "test benchmark d" in the console.
COMMAND_LINE_CASES = [
    (["bench"], r"\.{16}\nBench: {N:10} nodes \d+ nps\n", ""),
    (["bench", "4"], r"\.{16}\nBench: {N:4} nodes \d+ nps\n", ""),
    (["-log", "bench.log", "bench", "3"], r"\.{16}\nBench: {N:3} nodes \d+ nps\n", ""),
    (["bench", "x"], r"", "Unknown option: x\n"),
    (["bench4"], r"", "Unknown option: bench4\n"),
    (["bench", "0"], r"", "Unknown option: 0\n"),
    (["bench", "-4"], r"", "Unknown option: -4\n"),
    (["bench", "1000"], r"", "Unknown option: 1000\n"),
]


def test_command_line_cases(engine):
    totals = {}
    with tempfile.TemporaryDirectory() as where:
        for args, output, error in COMMAND_LINE_CASES:
            for depth in map(int, re.findall(r"\{N:(\d+)\}", output)):
                if depth not in totals:
                    totals[depth] = benchmark_total(engine, depth)
                output = output.replace("{N:%d}" % depth, str(totals[depth]))
            out, err, status = run_engine(engine, ["fen"], args=args, cwd=where, timeout=120)
            check_match(START_UP.pattern + output, out, "standard output for %s" % args)
            check_equal(err, error, "standard error for %s" % args)
            check_equal(status, 0, "status for %s" % args)


REFUSED = "Error (shell escape refused after xboard or uci; start with -shell to allow it): !echo hi\n"
# The shell escape after an interface has announced itself: (arguments, the
# lines before "!echo hi", what that line gives). It needs the prompt, which
# "xboard" and "uci" switch off; once either has been read it needs -shell.
SHELL_CASES = [
    ([], ["board off"], "hi\n"),
    ([], ["xboard"], "Error (unknown command): !echo hi\n"),
    ([], ["xboard", "prompt on"], REFUSED),
    ([], ["xboard", "xboard off", "board off"], REFUSED),
    ([], ["uci", "prompt on"], REFUSED),
    (["-shell"], ["xboard"], "Error (unknown command): !echo hi\n"),
    (["-shell"], ["uci"], "info string Unknown command: !echo hi\n"),
    (["-shell"], ["xboard", "prompt on"], "hi\n"),
    (["-shell"], ["xboard", "xboard off", "board off"], "hi\n"),
    (["-shell"], ["uci", "prompt on"], "hi\n"),
]


def test_shell_escape_under_an_interface(engine):
    for args, lines, answer in SHELL_CASES:
        out, err, status = run_engine(engine, lines + ["!echo hi", "prompt off", "quit"], args=args)
        # The command's own output stands on a line of its own or after a prompt.
        ran = re.search(r"(^|>)hi\n", out, re.M) is not None
        what = "%s %s: %r" % (args, lines, out[-300:])
        if answer == "hi\n":
            check(ran, "the shell ran for " + what)
        else:
            check(answer in out and not ran, "no shell for " + what)
        check_equal((err, status), ("", 0), "standard error and status for %s %s" % (args, lines))


def test_prompt_shows_moves_side_force_and_check(engine):
    with Engine(engine) as e:
        e.read_until_prompt()
        e.send("board off")
        check_equal(e.read_until_prompt(), "#0w>", "first prompt")
        e.send("force")
        check_equal(e.read_until_prompt(), "#0w (f)>", "force mode")
        # Fool's mate: White stands in check after four half-moves.
        for move, expected in (("f3", "#1b (f)>"), ("e5", "#2w (f)>"), ("g4", "#3b (f)>"),
                               ("Qh4", "#4w (f)+>"), ("undo", "#3b (f)>")):
            e.send(move)
            check_equal(e.read_until_prompt(), expected, "prompt after " + move)


def test_blank_line_is_not_a_move(engine):
    out, _, _ = run_engine(engine, ["board off", "   ", "\t", ""])
    check("Illegal move" not in out, "blank lines are ignored: " + out)
    check(out.endswith("#0w>#0w>#0w>#0w>#0w>\n"), "one prompt per line: " + repr(out[-30:]))


if __name__ == "__main__":
    run_tests(globals())
