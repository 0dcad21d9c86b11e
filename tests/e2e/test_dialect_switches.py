"""Switching between the console, XBoard and UCI dialects, and the simple
replies of both protocols."""
import re

from harness import UCI_IDENTIFICATION, XBOARD_FEATURES, Engine, check, check_equal, run_engine, run_tests

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def xboard(engine, args=()):
    e = Engine(engine, args=args)
    e.read_until_prompt()
    e.send("xboard")
    check_equal(e.read_line(), "", "the empty line of xboard")
    return e


def test_xboard_mode_hides_board_and_prompt(engine):
    with xboard(engine) as e:
        e.send("force")
        e.send("e4")
        e.send("fen")
        check_equal(e.read_line(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
                    "no board and no prompt")
        e.read_line()
        e.send("xboard off")
        check(e.read_until_prompt().endswith("\n" + "+--+--+--+--+--+--+--+--+\n#1b (f)>"),
              "the console's board and prompt are back")


def test_protover_features(engine):
    with xboard(engine) as e:
        e.send("protover 2")
        text = e.read_until("feature done=1\n")
        check(re.fullmatch(XBOARD_FEATURES % "", text) is not None, "features without a book:\n" + text)
    with xboard(engine, args=["-book", "/books/x.bin"]) as e:
        e.send("protover 2")
        text = e.read_until("feature done=1\n")
        check(re.fullmatch(XBOARD_FEATURES % "/books/x.bin", text) is not None, "features with a book:\n" + text)


def test_book_option_is_echoed_and_kept(engine):
    with xboard(engine) as e:
        e.send("option Opening book (polyglot)=/books/x.bin  ")
        check_equal(e.read_line(), "# option Opening book (polyglot)=/books/x.bin  ", "the line")
        check_equal(e.read_line(), "# /books/x.bin", "the value")
        check_equal(e.read_line(), "telluser Cannot open opening book /books/x.bin", "a book that is not there")
        e.send("option Unknown=3")
        check_equal(e.read_line(), "# option Unknown=3", "an unknown option is echoed")
        check_equal(e.read_line(), "Error (unknown option): option Unknown=3", "and refused")
        e.send("option GaviotaTbPath=/tb")
        check_equal(e.read_line(), "# option GaviotaTbPath=/tb", "tablebase path")
        e.send("protover 2")
        check('-file /books/x.bin"' in e.read_until("feature done=1\n"), "the book name is kept")


def test_simple_replies_and_ignored_lines(engine):
    with xboard(engine) as e:
        for line in ("accepted setboard", "rejected nps", "computer", "name Someone", "rating 2000 1800",
                     "otim 1000", "result 1-0 {White mates}", "?", "egtpath gaviota /tb", "easy", "hard",
                     "post", "nopost", "random", "hint"):
            e.send(line)
        e.send("ping 7")
        check_equal(e.read_line(), "pong 7", "ping answered, the other lines silent")
        e.send("ping")
        check_equal(e.read_line(), "pong ", "ping without a number")


def test_analyse_enters_force_mode(engine):
    # Whether or not the analysis waits for the "exit", the prompt that
    # follows shows that the engine plays neither side.
    with Engine(engine) as e:
        e.read_until_prompt()
        e.send("board off")
        e.read_until_prompt()
        e.send("analyze")
        e.send("exit")
        # The analysis reports its iterations before the prompt.
        text = e.read_until_prompt()
        check(re.fullmatch(r"( *\d+ +-?\d+ +\d+ +\d+ [^\n]*\n)*#0w \(f\)>", text) is not None,
              "force mode after analyze:\n" + text)


def test_uci_identification_and_commands(engine):
    with Engine(engine) as e:
        e.read_until_prompt()
        e.send("isready")
        check(e.read_until_prompt().startswith("Error (unknown command): isready\n"), "isready outside UCI mode")
        e.send("uci")
        check_equal(e.read_until("uciok\n"), UCI_IDENTIFICATION, "identification")
        for line in ("debug on", "setoption name Hash value 64", "setoption name Ponder value true",
                     "setoption name Cores value 1", "ucinewgame", "stop", "ponderhit"):
            e.send(line)
        e.send("isready")
        check_equal(e.read_line(), "readyok", "the other lines are silent")
        e.send("uci off")
        e.send("isready")
        check_equal(e.read_line(), "Error (unknown command): isready", "after uci off")


def test_lines_ending_in_carriage_return_and_line_feed(engine):
    # As a client on another system sends them: every command is the same
    # with "\r\n" at its end, "quit" included.
    sessions = [
        (["xboard", "protover 2", "new", "force", "e2e4", "ping 1", "fen"],
         re.compile(r"^\n" + XBOARD_FEATURES % "" + r"pong 1\n"
                    r"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n\n$")),
        (["uci", "isready", "ucinewgame", "position startpos moves e2e4", "go depth 2"],
         re.compile(r"^\n(id|option) .*\nuciok\nreadyok\n.*\nbestmove \S+( ponder \S+)?\n$", re.S)),
        (["board off", "prompt off", "force", "setboard " + START, "e4", "fen"],
         re.compile(r"^#0w>\nrnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n\n$")),
    ]
    for lines, expected in sessions:
        with Engine(engine) as e:
            e.read_until_prompt()
            for line in lines:
                e.process.stdin.write((line + "\r\n").encode())
            e.process.stdin.flush()
            text = e.read_until(re.compile(r"(bestmove [^\n]*|/\S+ [wb] [^\n]*\n)\n"))
            check(expected.search(text) is not None, "the session %r:\n%s" % (lines, text))
            check_equal(e.quit("quit\r"), 0, "exit status after quit")
            check_equal(e.last_output, "", "nothing after quit")


def test_thread_count_is_reported_with_the_board(engine):
    with Engine(engine) as e:
        e.read_until_prompt()
        e.send("cores 1")
        check(re.match(r"Started \d+ threads\n\+--", e.read_until_prompt()) is not None,
              "reported while the board is shown")
        e.send("board off")
        e.read_until_prompt()
        e.send("cores 1")
        check_equal(e.read_until_prompt(), "#0w>", "no report without the board")
        e.send("xboard")
        e.read_line()
        e.send("threads 1")
        e.send("ping 1")
        check_equal(e.read_line(), "pong 1", "no report without the board print")


if __name__ == "__main__":
    run_tests(globals())
