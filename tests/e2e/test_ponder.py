"""Thinking on the opponent's time: after its move the engine names the
reply it expects and searches the position after it until the opponent's
move arrives; that move is then read and played as usual."""
import re

from harness import FEN, check, check_equal, run_tests, xboard_engine

MOVE = re.compile(r"^move (\S+)\n", re.M)
HINT = re.compile(r"^Hint: (\S+)\n", re.M)
# The engine's PV starts with its only moves, all of which run into Rd1 mate.
LOST = "8/8/8/8/8/1k6/3r3P/K7 w - - 0 1"


def xboard(engine, *lines):
    return xboard_engine(engine, "new", *lines)


def fen_of(e):
    e.send("force")
    e.send("fen")
    return FEN.search(e.read_until(FEN)).group(0)


def test_ponders_on_the_expected_reply_until_the_opponent_moves(engine):
    with xboard(engine, "hard", "st 0.3") as e:
        e.send("e2e4")
        text = e.read_until(HINT)
        check(MOVE.search(text) is not None and text.endswith(MOVE.search(text).group(0) + HINT.search(text).group(0)),
              "the hint follows the move:\n" + text)
        hint = HINT.search(text).group(1)
        # The ponder search runs in the position after the hint: Black (the
        # engine) is to move at move 2.
        first = e.read_line()
        check(first.startswith("  1 ") and "   2. ... " in first, "the ponder search's first line: %r" % first)
        # The opponent plays the expected move: the engine searches afresh
        # and answers it.
        e.send(hint)
        text = e.read_until(HINT)
        check(MOVE.search(text) is not None, "an answer to the reply:\n" + text)
        check_equal(fen_of(e).split()[1::4], ["w", "3"], "both replies were played")


def test_the_opponents_move_is_left_for_the_command_loop(engine):
    # Whatever the opponent plays, it is read after the ponder search and
    # played; nothing of it is lost to the search.
    with xboard(engine, "hard", "st 0.3", "force", "setboard 4k3/8/8/8/8/8/P7/4K2R b K - 0 1", "go") as e:
        e.read_until(HINT)
        e.send("a2a3")
        e.read_until(HINT)
        fen = fen_of(e)
        check_equal(fen.split()[0].split("/")[5:7], ["P7", "8"], "the pawn move was played: " + fen)
        check_equal(fen.split()[1::4], ["w", "3"], "the engine answered it: " + fen)


def test_a_game_ended_while_the_engine_ponders(engine):
    # XBoard ends a game with "result", "force" and "ping", and waits for
    # the pong before "new": each line stops the ponder search and is
    # carried out, and no move is sent.
    with xboard(engine, "hard", "st 0.3") as e:
        e.send("e2e4")
        e.read_until(HINT)
        e.read_line()  # the ponder search has started
        e.send_lines(["result 0-1 {White resigns}", "force", "ping 5"])
        text = e.read_until("pong 5\n", timeout=3)
        check(MOVE.search(text) is None, "no move after the game's end:\n" + text)
        e.send_lines(["new", "ping 6"])
        text = e.read_until("pong 6\n", timeout=3)
        check(MOVE.search(text) is None and HINT.search(text) is None, "nothing thought about:\n" + text)
        check_equal(fen_of(e), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "the new game")


def test_easy_thinks_only_on_its_own_time(engine):
    with xboard(engine, "easy", "st 0.3") as e:
        e.send("e2e4")
        e.read_until(MOVE)
        check_equal(e.read_available(1.0), "", "nothing on the opponent's time")
        e.send("hint")
        check(re.fullmatch(r"Hint: ([KQRBN][a-h1-8]?x?[a-h][1-8]|[a-h](x[a-h])?[1-8](=[QRBN])?|O-O(-O)?)",
                           e.read_line()) is not None, "hint names the expected reply in SAN")
        # Pondering allowed again: it starts at once.
        e.send("hard")
        e.read_until(HINT)
        e.read_line()


def test_a_ponder_search_that_ends_by_itself_is_not_started_again(engine):
    with xboard(engine, "hard", "force", "setboard " + LOST, "sd 6", "go") as e:
        text = e.read_until(HINT)
        check_equal(HINT.search(text).group(1), "Rd1", "the mate the engine expects")
        # After Rd1 the engine has no move: the ponder search ends at once,
        # the expected reply is forgotten and the engine waits.
        check_equal(e.read_available(1.0), "", "no second ponder search")
        e.send("hint")
        e.send("ping 1")
        check_equal(e.read_line(), "pong 1", "no reply is expected any more")
        e.send("d2d1")
        check_equal(e.read_line(), "0-1 {Black mates}", "the game ends")


def test_pause_holds_the_ponder_search_and_resume_goes_on_with_it(engine):
    with xboard(engine, "hard", "st 0.3", "post") as e:
        e.send("e2e4")
        hint = HINT.search(e.read_until(HINT)).group(1)
        e.read_until(re.compile(r"^  5 [^\n]*\n", re.M))
        e.send("pause")
        e.read_available(0.3)  # a line may have been on its way
        check_equal(e.read_available(0.7), "", "nothing while paused")
        e.send("resume")
        e.send("hint")
        e.send("bk")
        e.send("ping 4")
        text = e.read_until("pong 4\n") + e.read_available(0.5)
        check(" no book moves\n\n" in text, "bk answered:\n" + text)
        check(re.search(r"^  1 ", text, re.M) is None, "the ponder search goes on:\n" + text)
        check_equal(HINT.findall(text), [hint], "hint answered by the same search:\n" + text)
        check(MOVE.search(text) is None, "no move:\n" + text)
        e.send(hint)
        check(MOVE.search(e.read_until(MOVE)) is not None, "an answer to the reply")


if __name__ == "__main__":
    run_tests(globals())
