"""The engine under an XBoard interface: the start of a session as an
interface makes it, the moves and thinking lines it sends back, and the
lines it reads while it thinks."""
import re
import time

from harness import FEN, XBOARD_FEATURES, Engine, check, check_equal, check_match, run_tests, xboard_engine

MOVE = re.compile(r"^move (\S+)\n", re.M)
COORDINATES = re.compile(r"[a-h][1-8][a-h][1-8][nbrq]?")
MIDDLEGAME = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"


def xboard(engine, *lines):
    """An engine in XBoard mode after the handshake, with a game started."""
    e = xboard_engine(engine, "protover 2")
    e.read_until("feature done=1\n")
    for line in ("new",) + lines:
        e.send(line)
    return e


def sync(e, n):
    """Waits until every line sent so far has been read."""
    e.send("ping %d" % n)
    return e.read_until("pong %d\n" % n)[:-len("pong %d\n" % n)]


def check_thinking_line(line, move_number, black_to_move):
    """A thinking line: four right-aligned numbers, then the variation with
    its move numbers, Black's first move after "N. ... " when Black is to
    move. The first line of a search (depth 1) shows one move, padded to
    five columns. Move numbers are the game's, from move_number at the root
    on."""
    fields = line.split()
    check(len(fields) >= 5, "thinking line %r" % line)
    ply, score, centiseconds, nodes = (int(x) for x in fields[:4])
    head = "% 3d % 4d %5d %9d " % (ply, score, centiseconds, nodes)
    check(line.startswith(head), "numbers of %r laid out as %r" % (line, head))
    variation = line[len(head):]
    f = 1 if black_to_move else 0
    if ply == 1:
        check_equal(variation, "   %d. %s%-5s" % (move_number, "... " if f else "", fields[-1]), "depth-1 line")
        return
    moves = [word for word in variation.split() if word != "..." and not re.fullmatch(r"\d+\.", word)]
    expected = "   %d. ... " % move_number if f else ""
    for i, move in enumerate(moves):
        if (i + f) % 2 == 0:
            expected += "%d. " % (move_number + (i + f) // 2)
        expected += move + " "
    check_equal(variation, expected, "variation of %r" % line)


def test_an_interface_starts_a_game_and_the_engine_answers(engine):
    e = Engine(engine, timeout=10)
    with e:
        e.read_until_prompt()
        e.send("xboard")
        e.send("protover 2")
        check_match("\n" + XBOARD_FEATURES % "", e.read_until("feature done=1\n"), "handshake")
        # What XBoard sends before the first move; none of it is answered.
        for line in ("accepted setboard", "accepted ping", "rejected colors", "new", "random", "level 40 5 0",
                     "post", "easy", "computer", "name Someone", "rating 2100 1800", "time 300", "otim 300"):
            e.send(line)
        check_equal(sync(e, 1), "", "the set-up is silent")
        e.send("e2e4")
        text = e.read_until(MOVE)
        move = MOVE.search(text).group(1)
        check(COORDINATES.fullmatch(move) is not None, "the move in coordinates: %r" % move)
        lines = text[:MOVE.search(text).start()].splitlines()
        check(len(lines) >= 1, "thinking lines while posting:\n" + text)
        for line in lines:
            check_thinking_line(line, 1, True)
        e.send("force")
        e.send("fen")
        fen = e.read_line()
        check_equal(fen.split()[1::4], ["w", "2"], "White to move after the engine's answer: " + fen)


def test_thinking_lines_number_the_moves_from_the_root(engine):
    # The middlegame has White to move at move 4: after White's move the
    # engine thinks for Black at move 4, and its lines go on from there.
    with xboard(engine, "force", "setboard " + MIDDLEGAME, "e1g1", "sd 5") as e:
        e.send("go")
        text = e.read_until(MOVE)
        lines = text[:MOVE.search(text).start()].splitlines()
        check(len(lines) >= 4, "a line per iteration:\n" + text)
        for line in lines:
            check_thinking_line(line, 4, True)
        check_equal([int(line.split()[0]) for line in lines], list(range(1, len(lines) + 1)),
                    "iterations in order")


def test_nopost_leaves_only_the_move(engine):
    with Engine(engine, timeout=10) as e:
        e.read_until_prompt()
        for line in ("xboard", "nopost", "new", "sd 4", "e2e4"):
            e.send(line)
        check_match(r"\nmove \S+\n", e.read_until(MOVE), "no thinking lines after nopost and new")


def test_promotion_is_announced_with_its_piece(engine):
    with xboard(engine, "force", "setboard 7k/4P3/8/8/8/8/8/K7 w - - 0 1", "sd 4") as e:
        e.send("go")
        check_equal(MOVE.search(e.read_until(MOVE)).group(1), "e7e8q", "promotion")


def test_lines_read_while_thinking_do_not_stop_it(engine):
    # Everything but "?" and "stop" and the lines that call the move off
    # leaves the search running; a move typed meanwhile waits for the move
    # and is tried after it (White's move h2h4 is then illegal, Black being
    # to move), and a ping is answered after the move and the lines before
    # it. The typed move is one the engine never chooses here, at any depth
    # it may have reached when it is stopped.
    for stopper in ("?", "stop"):
        with xboard(engine, "force", "setboard " + MIDDLEGAME, "st 30") as e:
            e.send("go")
            e.read_line()  # the search has started
            for line in ("h2h4", "otim 500", "time 500", "easy", "hard", "nopost", "post",
                         "random", "something else", "ping 2"):
                e.send(line)
            text = e.read_available(0.5)
            check("move" not in text and "pong" not in text, "still thinking:\n" + text)
            began = time.monotonic()
            e.send(stopper)
            text = e.read_until("pong 2\n")
            move = MOVE.search(text).group(1)
            check(re.search(r"^move \S+\nIllegal move: h2h4\nError \(unknown command\): something else\npong 2\n",
                            text, re.M) is not None, "the lines after the move, in their order:\n" + text)
            check(time.monotonic() - began < 5, "moves at once on %r" % stopper)
            # "hard" has made it ponder since; "force" ends that.
            e.send("force")
            e.send("fen")
            fen = FEN.search(e.read_until(FEN)).group(0)
            check_equal(fen.split()[1], "b", "only the engine's move was played: " + fen)
            check(move != "h2h4", "the typed move is not the engine's")


START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"
AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2"


def test_lines_that_end_or_change_the_game_call_the_move_off(engine):
    # While the engine thinks about White's move after 1.e4 e5, each line
    # stops the search without a move and is then carried out; the ping
    # that follows is answered at once. XBoard ends a game with "result",
    # "force", "ping" and waits for the pong before "new": a move sent
    # meanwhile would land in the next game.
    cases = [("force", AFTER_E4_E5),
             ("new", START),
             ("setboard " + MIDDLEGAME, MIDDLEGAME),
             ("undo", AFTER_E4),
             ("remove", START),
             ("result 1-0 {White resigns}", AFTER_E4_E5)]
    for n, (line, fen) in enumerate(cases):
        with xboard(engine, "force", "e2e4", "e7e5", "st 30") as e:
            e.send("go")
            e.read_line()  # the search has started
            e.send(line)
            e.send("force")
            began = time.monotonic()
            text = sync(e, n)
            check(time.monotonic() - began < 5, "stopped at once by %r" % line)
            check("move" not in text, "no move after %r:\n%s" % (line, text))
            e.send("fen")
            # Placement, side, castling and en passant: the move number of
            # a set-up position is not the point here.
            check_equal(FEN.search(e.read_until(FEN)).group(0).split()[:4], fen.split()[:4],
                        "the position after " + line)
    # The next game starts from the start position, and the engine plays in it.
    with xboard(engine, "force", "e2e4", "e7e5", "st 1") as e:
        e.send("go")
        e.read_line()
        e.send_lines(["result 1-0 {White resigns}", "force", "ping 1"])
        check("move" not in e.read_until("pong 1\n"), "no move into the old game")
        e.send_lines(["new", "st 1", "d2d4"])
        move = MOVE.search(e.read_until(MOVE)).group(1)
        e.send_lines(["force", "undo", "fen"])
        check_equal(FEN.search(e.read_until(FEN)).group(0),
                    "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1", "the new game, %s undone" % move)


def test_lines_right_after_move_now_reach_the_command_loop(engine):
    # The search unwinds after "?"; what follows at once is not its to read.
    for trial in range(5):
        with xboard(engine, "force", "setboard " + MIDDLEGAME, "st 30") as e:
            e.send("go")
            e.read_line()
            time.sleep(0.02 * trial)
            e.process.stdin.write(b"?\nfen\n")
            e.read_until(MOVE)
            check(FEN.fullmatch(e.read_line()) is not None, "the FEN after the move (trial %d)" % trial)


def test_pause_stops_the_clock_until_resume(engine):
    with xboard(engine, "force", "setboard " + MIDDLEGAME, "st 2") as e:
        # Outside a search the engine only stops thinking until "resume".
        e.send("pause")
        check_equal(sync(e, 0), "", "pause outside a search is silent")
        e.send("resume")
        e.send("go")
        e.read_line()  # the search has started
        e.send("pause")
        text = e.read_available(2.5)
        check("move" not in text, "no move while paused:\n" + text)
        e.send("ping 1")
        e.send("resume")
        resumed = time.monotonic()
        # The move still gets most of its two seconds: had the pause counted,
        # the time would be up at once.
        text = e.read_until(MOVE)
        check(time.monotonic() - resumed > 0.5, "thinking went on after resume")
        check("pong 1" not in text and "Illegal" not in text, "lines read during the pause wait for the move:\n" + text)


def test_a_pause_while_thinking_is_not_thinking_time(engine):
    # One second per move and a pause of two and a half: the move still
    # gets its second, and the thinking lines count only the thinking.
    with xboard(engine, "post", "st 1") as e:
        e.send("e2e4")
        text = e.read_until(re.compile(r"^  4 [^\n]*\n", re.M))
        e.send("pause")
        time.sleep(2.5)
        e.send("resume")
        text += e.read_until(MOVE)
        times = [int(line.split()[2]) for line in text.splitlines() if re.match(r" *\d+ +-?\d+ +\d+ +\d+ ", line)]
        check(times and max(times) < 200, "thinking time without the pause:\n" + text)


if __name__ == "__main__":
    run_tests(globals())
