"""The console's position commands: setting up, printing and reading positions."""
import os
import pty
import re
import select
import tempfile
import time

from harness import Engine, bitboard_text, board_text, check, check_equal, run_engine, run_tests

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def console(engine, cwd=None):
    """An engine with the board print off, read up to its prompt."""
    e = Engine(engine, cwd=cwd)
    e.read_until_prompt()
    e.send("board off")
    e.read_until_prompt()
    return e


def fen_of(e):
    e.send("fen")
    return e.read_until_prompt()


def test_board_prints_in_three_forms(engine):
    fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
    with console(engine) as e:
        e.send("force setboard " + fen)
        e.read_until_prompt()
        for switches, colour, unicode in (([], False, False), (["colour on"], True, False),
                                          (["unicode on"], True, True), (["colour off"], False, True),
                                          (["unicode off"], False, False)):
            for line in switches:
                e.send(line)
                e.read_until_prompt()
            e.send("board")
            check_equal(e.read_until_prompt(), bitboard_text(fen) + board_text(fen, colour, unicode) + "#0w (f)>",
                        "board with colour %s, unicode %s" % (colour, unicode))


def test_board_before_each_prompt_until_board_off(engine):
    out, _, _ = run_engine(engine, ["force", "e4", "board off", "e5", "board on"])
    after = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"
    final = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1"
    expected = (board_text(START) + "#0w>" + board_text(START) + "#0w (f)>" + board_text(after) + "#1b (f)>"
                + "#1b (f)>" + "#2w (f)>" + board_text(final) + "#2w (f)>\n")
    check(out.endswith(expected), "boards printed while on:\n" + out[-1200:])


def test_fen_round_trips(engine):
    # The move number is kept; missing fields are written as 0 and 1.
    cases = [
        (START, START),
        ("4k3/8/8/8/8/8/8/4K2R w K - 5 40", "4k3/8/8/8/8/8/8/4K2R w K - 5 40"),
        ("8/8/8/3pP3/8/8/8/k6K w - d6 0 1", "8/8/8/3pP3/8/8/8/k6K w - d6 0 1"),
        ("r3k2r/8/8/8/8/8/8/R3K2R b Qk - 12 30", "r3k2r/8/8/8/8/8/8/R3K2R b Qk - 12 30"),
        ("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"),
        ("4k3/8/8/8/8/8/8/4K3 b", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"),
    ]
    with console(engine) as e:
        e.send("force")
        e.read_until_prompt()
        for fen, written in cases:
            e.send("setboard " + fen)
            side = fen.split()[1]
            check_equal(e.read_until_prompt(), "#0%s (f)>" % side, "prompt after setboard " + fen)
            check_equal(fen_of(e), written + "\n\n#0%s (f)>" % side, "fen of " + fen)


def test_fen_after_moves(engine):
    with console(engine) as e:
        e.send("force")
        e.read_until_prompt()
        expected = [("e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"),
                    ("e5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2"),
                    ("Nf3", "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2")]
        for move, fen in expected:
            e.send(move)
            e.read_until_prompt()
            check(fen_of(e).startswith(fen + "\n\n"), "fen after " + move)


def test_setboard_keeps_play_and_force_setboard_enters_force(engine):
    fen = "4k3/8/8/8/8/8/8/4K2R w K - 0 1"
    with console(engine) as e:
        e.send("setboard " + fen)
        check_equal(e.read_until_prompt(), "#0w>", "setboard keeps the engine playing")
        e.send("force setboard " + fen.replace(" w ", " b "))
        check_equal(e.read_until_prompt(), "#0b (f)>", "force setboard enters force mode")
        check(fen_of(e).startswith("4k3/8/8/8/8/8/8/4K2R b K - 0 1\n"), "force setboard sets the position")


def test_setboard_without_a_fen_says_so_and_changes_nothing(engine):
    with console(engine) as e:
        e.send("force")
        e.read_until_prompt()
        e.send("e4")
        e.read_until_prompt()
        for line in ("setboard", "setboard   ", "force setboard"):
            e.send(line)
            check_equal(e.read_until_prompt(), "Illegal position: no FEN given\n#1b (f)>", line)


def test_unplayable_positions_are_refused(engine):
    cases = [
        ("8/8/8/8/8/8/8/8 w - - 0 1", "White has no king"),
        ("4k3/8/8/8/8/8/8/8 w - - 0 1", "White has no king"),
        ("8/8/8/8/8/8/8/4K3 b - - 0 1", "Black has no king"),
        ("4k3/8/8/8/8/8/8/K3K3 w - - 0 1", "White has more than one king"),
        ("k3k3/8/8/8/8/8/8/4K3 w - - 0 1", "Black has more than one king"),
        ("4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", "the side not to move is in check"),
        ("4k3/8/8/8/8/8/8/4K2P w - - 0 1", "pawns on the first or eighth rank"),
        ("p3k3/8/8/8/8/8/8/4K3 w - - 0 1", "pawns on the first or eighth rank"),
        ("4k3/8/8/8/8/NNNNNNNN/NNNNNNNN/1N2K3 w - - 0 1", "White has more than 16 men"),
        ("rnbqkbnr/pppppppp/n7/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Black has more than 16 men"),
        ("garbage", "fewer than eight ranks"),
        ("4k4/8/8/8/8/8/8/4K3 w - - 0 1", "a rank of more than eight squares"),
        ("4k3/8/8/8/8/8/8/4K3\tb\t-\t-", "a tab between the fields (they are separated by blanks)"),
    ]
    with console(engine) as e:
        e.send("force")
        e.read_until_prompt()
        e.send("e4")
        e.read_until_prompt()
        before = fen_of(e)
        for fen, fault in cases:
            for command in ("setboard ", "force setboard "):
                e.send(command + fen)
                check_equal(e.read_until_prompt(), "Illegal position: %s\n#1b (f)>" % fault, command + fen)
            check_equal(fen_of(e), before, "position kept after " + fen)
        # A position that is only odd, not broken, is accepted.
        e.send("setboard 4k3/8/8/8/8/8/8/4K3 w KQkq e3 0 1")
        check_equal(e.read_until_prompt(), "#0w (f)>", "odd but playable position")
        # An en-passant square no pawn can use is dropped, like castling
        # rights without their king and rook.
        check_equal(fen_of(e), "4k3/8/8/8/8/8/8/4K3 w - - 0 1\n\n#0w (f)>", "rights the pieces do not support")


def test_refused_setboard_does_not_enter_force_mode(engine):
    with console(engine) as e:
        e.send("force setboard 8/8/8/8/8/8/8/8 w - - 0 1")
        check_equal(e.read_until_prompt(), "Illegal position: White has no king\n#0w>", "still in play")


def test_unplayable_position_under_an_interface(engine):
    out, _, _ = run_engine(engine, ["xboard", "setboard 8/8/8/8/8/8/8/8 w - - 0 1", "fen"])
    check("\ntellusererror Illegal position: White has no king\n" + START + "\n\n" in out,
          "an interface is told with tellusererror:\n" + out[-300:])


def test_readfen_and_readepd(engine):
    # The files are named relative to the engine's directory: a line that
    # reaches the file commands and contains "go", "sd" or "st " anywhere
    # belongs to an earlier command, and a random temporary path may.
    fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"
    with tempfile.TemporaryDirectory() as where:
        with open(os.path.join(where, "one.epd"), "w") as f:
            f.write(fen.rsplit(" ", 2)[0] + ' bm O-O; id "castles";\n' + START + "\n")
        open(os.path.join(where, "empty.epd"), "w").close()
        with open(os.path.join(where, "broken.epd"), "w") as f:
            f.write("8/8/8/8/8/8/8/8 w - -\n")
        with console(engine, cwd=where) as e:
            e.send("force")
            e.read_until_prompt()
            for command in ("readfen", "readepd"):
                e.send("new")
                e.read_until_prompt()
                e.send("%s one.epd" % command)
                check_equal(e.read_until_prompt(), board_text(fen) + "#0w>", command + " prints the board")
                check_equal(fen_of(e), fen + "\n\n#0w>", command + " sets the first line's position")
            e.send("readfen missing.epd")
            check_equal(e.read_until_prompt(), "Can't open file: missing.epd\n#0w>", "missing file")
            for line in ("readfen", "readepd  "):
                e.send(line)
                check_equal(e.read_until_prompt(), "No file name given: %s FILE\n#0w>" % line.strip(), line)
            e.send("readfen empty.epd")
            check_equal(e.read_until_prompt(), "No position in file: empty.epd\n#0w>", "empty file")
            e.send("readepd broken.epd")
            check_equal(e.read_until_prompt(), "Illegal position: White has no king\n#0w>", "unplayable file")
            check_equal(fen_of(e), fen + "\n\n#0w>", "position kept")


def test_new_restores_the_start_and_the_engine_plays_black(engine):
    with console(engine) as e:
        e.send("force setboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1")
        e.read_until_prompt()
        e.send("new")
        check_equal(e.read_until_prompt(), "#0w>", "new game, engine plays Black")
        check_equal(fen_of(e), START + "\n\n#0w>", "start position")


def test_shell_escape_only_with_prompt(engine):
    with console(engine) as e:
        e.send("!echo shell says hello")
        check_equal(e.read_until_prompt(), "shell says hello\n#0w>", "shell escape")
        e.send("prompt off")
        check_equal(e.read_line(), "", "line end of prompt off")
        e.send("!echo hello")
        check_equal(e.read_line(), "Error (unknown command): !echo hello", "no shell without the prompt")
        e.send("prompt on")
        check_equal(e.read_until_prompt(), "#0w>", "prompt back")


def test_a_shell_command_reads_the_terminal_itself(engine):
    # A person at a terminal runs a command that reads what they type: the
    # engine leaves the terminal to it until it ends, then reads again.
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(engine, [engine])
    try:
        def read_until(text):
            out, deadline = "", time.monotonic() + 10
            while text not in out:
                check(time.monotonic() < deadline, "no %r within the time; read:\n%s" % (text, out))
                if select.select([fd], [], [], 0.1)[0]:
                    out += os.read(fd, 65536).decode(errors="replace")
            return out

        read_until("#0w>")
        os.write(fd, b"board off\n")
        read_until("#0w>")
        # The terminal echoes what is typed: the mark the command prints is
        # written differently in it.
        os.write(fd, b"!echo re''ady; head -1; echo done\n")
        read_until("ready\r\n")
        os.write(fd, b"for the command\n")
        out = read_until("#0w>")
        check("for the command\r\ndone" in out and "Illegal" not in out and "Error" not in out,
              "the command read the line:\n" + out)
        os.write(fd, b"fen\n")
        check(START in read_until("#0w>"), "the engine reads again")
        os.write(fd, b"quit\n")
        check_equal(os.waitpid(pid, 0)[1], 0, "exit status")
    finally:
        try:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        os.close(fd)


TOO_LONG = "Error (line too long): the characters after the first 65535 are dropped\n"


def test_an_overlong_line_is_one_line_cut_to_the_limit(engine):
    # The rest of the line is dropped: its end never runs as a line of its
    # own, here as the move e2e4 after the first 65535 characters.
    with console(engine) as e:
        e.send("ping " + "y" * 65530 + "e2e4")
        # The answer is cut to 65535 characters, its line end kept.
        check_equal(e.read_until_prompt(), TOO_LONG + "pong " + "y" * 65529 + "\n#0w>", "the cut line's answer")
        e.send("x" * 70000)
        check_equal(e.read_until_prompt(), TOO_LONG + "Error (unknown command): " + "x" * 65509 + "\n#0w>",
                    "a long line that is no move")
        e.send("fen")
        check(e.read_until_prompt().startswith(START), "nothing played, and the loop goes on")


def test_evaluation_commands(engine):
    with console(engine) as e:
        e.send("eval")
        check(re.fullmatch(r"Static evaluation: -?\d+\n#0w>", e.read_until_prompt()) is not None, "eval")
        e.send("seteval NO_SUCH_TERM = 5")
        check_equal(e.read_until_prompt(), "Unknown evaluation parameter: NO_SUCH_TERM\n#0w>", "unknown name")
        for line in ("seteval without an equals sign", "seteval"):
            e.send(line)
            check_equal(e.read_until_prompt(), "No value given: seteval NAME=VALUE\n#0w>", line)
        for line in ("memory", "memory lots"):
            e.send(line)
            check_equal(e.read_until_prompt(), "Error (bad memory size): %s\n#0w>" % line, line)


def test_unclaimed_lines_are_moves_or_unknown_commands(engine):
    with console(engine) as e:
        for line in ("e5", "Qd4", "i2i4"):
            e.send(line)
            check_equal(e.read_until_prompt(), "Illegal move: %s\n#0w>" % line, line)
        for line in ("isready", "stop", "algo 1"):
            e.send(line)
            check_equal(e.read_until_prompt(), "Error (unknown command): %s\n#0w>" % line, line)


def test_exit_and_bye_leave_the_console_but_not_an_interface(engine):
    for word in ("quit", "exit", "bye"):
        with console(engine) as e:
            check_equal(e.quit(word), 0, "status after %s" % word)
            check_equal(e.last_output, "", "nothing after %s" % word)
    with console(engine) as e:
        e.send("xboard")
        e.send("exit")
        e.send("ping 4")
        check(e.read_until("pong 4\n").endswith("pong 4\n"), "exit under XBoard leaves the engine running")


def test_lines_typed_while_the_engine_thinks_are_carried_out_after_its_move(engine):
    with console(engine) as e:
        e.send("st 1")
        e.read_until_prompt()
        e.send("e4")
        time.sleep(0.3)
        e.send("fen")
        e.send("d4")
        text = e.read_until(re.compile(r"^move \S+\n", re.M))
        check("/" not in text.split("move")[-1], "no FEN before the move:\n" + text)
        after = e.read_until_prompt() + e.read_until_prompt()
        check(re.search(r"^rnbqkbnr/\S+ w KQkq - 0 2$|^\S+/\S+ w \S+ - \d+ 2$", after, re.M) is not None,
              "the FEN after the engine's reply:\n" + after)
        # The move typed ahead is played, and the engine answers it.
        e.read_until(re.compile(r"^move \S+\n", re.M))
        e.read_until_prompt()
        fen = fen_of(e)
        # Both of White's centre pawns have left their squares, whatever the reply took.
        check(re.search(r"^\S+/PPP2PPP/\S+ w \S+ - \d+ 3$", fen, re.M) is not None, "d4 and the reply were played:\n" + fen)


def test_lines_typed_during_a_pause_wait_for_the_move(engine):
    with console(engine) as e:
        e.send("st 1")
        e.read_until_prompt()
        e.send("e4")
        time.sleep(0.2)
        e.send_lines(["pause", "fen", "resume"])
        text = e.read_until(re.compile(r"^move \S+\n", re.M))
        check("/" not in text, "no FEN before the move:\n" + text)
        after = e.read_until_prompt() + e.read_until_prompt()
        check(re.search(r"^\S+/\S+ w KQkq - 0 2$", after, re.M) is not None, "the FEN after the move:\n" + after)


def test_commands_that_steer_the_search_act_at_once(engine):
    with console(engine) as e:
        e.send("st 30")
        e.read_until_prompt()
        e.send("e4")
        time.sleep(0.3)
        began = time.monotonic()
        e.send("?")
        e.read_until(re.compile(r"^move \S+\n", re.M))
        check(time.monotonic() - began < 5, "? makes the engine move at once")


if __name__ == "__main__":
    run_tests(globals())
