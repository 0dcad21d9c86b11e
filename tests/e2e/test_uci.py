"""The UCI dialect as a graphical interface meets it: the handshake, options,
"isready" between commands, setting up positions with their moves, the
thinking lines and the "bestmove" answer of positions that have no move.

Positions are checked with the engine's own "fen" command, against the FEN
that stockfish (the referee) gives for the same "position" line."""
import os
import re
import tempfile

from harness import UCI_IDENTIFICATION, Engine, check, check_equal, run_tests
from uci_match import Referee

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def uci(engine, newgame=True):
    e = Engine(engine, timeout=20)
    e.read_until_prompt()
    e.send("uci")
    e.read_until("uciok\n")
    if newgame:
        e.send("ucinewgame")
    return e


def ready(e):
    """Asks "isready" and returns what came before "readyok"."""
    e.send("isready")
    return e.read_until("readyok\n")[:-len("readyok\n")]


def fen_of(e):
    e.send("fen")
    return ready(e).strip()


def search(e, position, go):
    """The whole answer to a "position" and "go": thinking lines and bestmove."""
    e.send(position)
    e.send(go)
    return e.read_until(re.compile(r"bestmove [^\n]*\n"), timeout=30)


def test_uci_on_identifies_in_order_and_hides_the_console(engine):
    with Engine(engine) as e:
        e.read_until_prompt()
        e.send("uci on")
        check_equal(e.read_until("uciok\n"), UCI_IDENTIFICATION, "identification")
        check_equal(ready(e), "", "no board and no prompt after the handshake")


def test_isready_between_commands_and_silent_set_up(engine):
    with uci(engine) as e:
        for line in ("debug on", "setoption name Hash value 1", "setoption name Cores value 1",
                     "setoption name Threads value 1", "setoption name MultiPV value 2", "setoption name Clear Hash",
                     "setoption name Ponder value false", "setoption name Hash", "ucinewgame",
                     "position startpos", "position startpos moves e2e4 e7e5", "stop", "ponderhit",
                     "position fen " + START, "debug off"):
            e.send(line)
            check_equal(ready(e), "", "output of %r" % line)


def test_positions_with_castling_en_passant_and_promotions(engine):
    lines = [
        "startpos",
        "startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1 f8c5 d2d3 e8g8",
        "startpos moves e2e4 a7a6 e4e5 d7d5",
        "startpos moves e2e4 a7a6 e4e5 d7d5 e5d6 c7d6",
        "fen r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1 moves e8c8 e1g1 h8h1 g1h1",
        "fen 8/1P6/8/7k/8/8/6p1/K7 w - - 0 1 moves b7b8q g2g1r b8b1 g1b1 a1b1",
        "fen 8/1P6/8/7k/8/8/6p1/K7 w - - 0 1 moves b7b8n g2g1b",
        "fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1 moves e1g1 e8d7",
        # A FEN earlier in the game does not linger: startpos starts afresh.
        "startpos moves d2d4 d7d5 c1f4",
    ]
    with uci(engine) as e, Referee() as referee:
        e.send("position fen 8/8/8/8/8/8/k7/7K w - - 0 1")
        for line in lines:
            e.send("position " + line)
            referee.send("position " + line)
            referee.send("d")
            expected = referee.read_until("Fen: ", timeout=10)[5:]
            actual = fen_of(e)
            check_equal(actual, expected, line)


def test_promotion_letter_or_its_absence(engine):
    # The letter names the piece; without one the move names no piece, and
    # the replay stops there, the position kept as it was before it.
    start = "8/1P6/8/7k/8/8/6p1/K7 w - - 0 1"
    cases = [("b7b8q", "1Q6"), ("b7b8r", "1R6"), ("b7b8b", "1B6"), ("b7b8n", "1N6"), ("b7b8Q", "1Q6"),
             ("b7b8 h5h4", "8"), ("b7b8", "8"), ("b7b8k", "8")]
    with uci(engine) as e:
        for moves, rank in cases:
            e.send("position fen %s moves %s" % (start, moves))
            if rank == "8":
                check_equal(e.read_line(), "info string Illegal move: " + moves.split()[0], moves)
                check_equal(e.read_line(), "info string Legal moves: b7b8n b7b8b b7b8r b7b8q a1b2 a1a2 a1b1", moves)
            check_equal(fen_of(e).split("/")[0], rank, moves)
        e.send("position fen %s moves b7b8 h5h4" % start)
        e.read_line()
        e.read_line()
        check_equal(fen_of(e), start, "nothing played after the bare promotion")


def test_unmatched_move_ends_the_replay_and_lists_the_moves(engine):
    e = uci(engine)
    # e1e3 is no move; the king walking into the rook's file would be left
    # in check; both end the replay with the moves before them played. The
    # moves the GUI could have sent follow, as a UCI line like every other.
    e.send("position startpos moves e2e4 e7e5 e1e3 g1f3")
    check_equal(e.read_line(), "info string Illegal move: e1e3", "the refusal")
    listed = e.read_line()
    check(listed.startswith("info string Legal moves: "), listed)
    check_equal(sorted(listed.split()[4:]),
                sorted("a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
                       "b1a3 b1c3 g1e2 g1f3 g1h3 f1e2 f1d3 f1c4 f1b5 f1a6 d1e2 d1f3 d1g4 d1h5 e1e2".split()),
                "the legal moves after e4 e5")
    check_equal(fen_of(e), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "after e4 e5")
    e.send("position fen 4k3/8/8/8/8/8/5r2/4K3 w - - 0 1 moves e1f1")
    check_equal(e.read_line(), "info string Illegal move: e1f1", "the refusal")
    check_equal(sorted(e.read_line().split()[4:]), ["e1d1", "e1f2"], "the king's two legal moves")
    check_equal(fen_of(e), "4k3/8/8/8/8/8/5r2/4K3 w - - 0 1", "the king is not left in check")
    check_equal(e.quit(), 0, "exit status")
    check_equal(e.stderr_text, "", "nothing on standard error")


def test_unplayable_fen_is_refused_and_the_position_kept(engine):
    with uci(engine) as e:
        e.send("position startpos moves e2e4")
        for fen, fault in [("8/8/8/8/8/8/8/8 w - - 0 1", "White has no king"),
                           ("4k3/8/8/8/8/8/8/4K2r b - - 0 1", "the side not to move is in check"),
                           ("4k3/8/8/8/8/8/8/3PK3 w - - 0 1 moves e1f1", "pawns on the first or eighth rank")]:
            e.send("position fen " + fen)
            check_equal(e.read_line(), "info string Illegal position: " + fault, fen)
            check_equal(fen_of(e), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "kept")


def test_move_list_longer_than_the_history(engine):
    # Knights back and forth, far beyond the game's 1000 half-moves: the
    # game is drawn, but only the interface may end it; the engine moves.
    moves = ["g1f3", "g8f6", "f3g1", "f6g8"] * 300
    with uci(engine) as e, Referee() as referee:
        e.send("position startpos moves " + " ".join(moves))
        check(fen_of(e).startswith("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - "), "back at the start")
        move = search(e, "position startpos moves " + " ".join(moves), "go depth 3").splitlines()[-1].split()[1]
        check(move in referee.legal_moves([]), "a legal move: " + move)
    check_equal(e.stderr_text, "", "no report")


def test_positions_without_a_move_answer_bestmove_0000(engine):
    cases = [
        ("fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "mated", "mate 0"),
        ("fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "stalemated", "cp 0"),
    ]
    with uci(engine) as e:
        for position, what, score in cases:
            for go in ("go depth 4", "go movetime 200", "go wtime 1000 btime 1000"):
                check_equal(search(e, "position " + position, go), "info depth 0 score %s\nbestmove 0000\n" % score,
                            "%s, %s" % (what, go))


def test_positions_drawn_by_rule_are_played_on(engine):
    cases = [
        ("startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", "repetition"),
        ("fen 4k3/8/8/8/8/8/8/R3K3 w - - 102 80", "fifty moves"),
    ]
    with uci(engine) as e, Referee() as referee:
        for position, what in cases:
            words = position.split(" moves ")
            fen = words[0][4:] if words[0].startswith("fen ") else None
            legal = referee.legal_moves(words[1].split() if len(words) > 1 else [], fen)
            for go in ("go depth 4", "go movetime 200", "go wtime 1000 btime 1000"):
                move = search(e, "position " + position, go).splitlines()[-1].split()[1]
                check(move in legal, "%s, %s: a legal move, not %s" % (what, go, move))


def test_info_lines_from_uci_on(engine):
    info = re.compile(r"info depth 1 score cp -?\d+ nodes \d+ time \d+ hashfull \d+ seldepth \d+ "
                      r"pv [a-h][1-8][a-h][1-8][nbrq]? \n"
                      r"(?:info currmove [a-h][1-8][a-h][1-8]\n)*"
                      r"(?:info nps \d+\n"
                      r"info depth (\d+) score cp -?\d+ nodes \d+ time \d+ hashfull \d+ seldepth \d+ "
                      r"pv (?:[a-h][1-8][a-h][1-8][nbrq]? )+\n"
                      r"(?:info currmove [a-h][1-8][a-h][1-8]\n)*)+"
                      r"bestmove [a-h][1-8][a-h][1-8] ponder [a-h][1-8][a-h][1-8]\n")
    # The game that was running when "uci" came speaks UCI at once, as do
    # the games made by "ucinewgame".
    with uci(engine, newgame=False) as e:
        for newgame in (False, True):
            if newgame:
                e.send("ucinewgame")
            text = search(e, "position startpos", "go depth 4")
            check(re.fullmatch(info, text) is not None, "info lines (ucinewgame: %s):\n%s" % (newgame, text))
            check_equal(re.findall(r"info depth (\d+)", text), ["1", "2", "3", "4"], "one line per iteration")


def test_log_file_option_opens_the_log_and_holds_refused_positions(engine):
    with tempfile.TemporaryDirectory() as where:
        name = os.path.join(where, "gui.log")
        with uci(engine) as e:
            e.send("setoption name Log File value " + os.path.join(where, "no such directory", "x.log"))
            check_equal(e.read_line(), "info string Cannot open the log file %s/no such directory/x.log" % where,
                        "a log that cannot be opened")
            e.send("setoption name log file value  " + name + "  ")
            check_equal(ready(e), "", "opened silently")
            for line, answer in (("position startpos moves e2e4 e2e4", "info string Illegal move: e2e4"),
                                 ("position fen 8/8/8/8/8/8/8/8 w - - 0 1",
                                  "info string Illegal position: White has no king"),
                                 ("setoption name Log File value " + name + "2", "info string The log is open already")):
                e.send(line)
                check_equal(e.read_line(), answer, line)
                if "Illegal move" in answer:
                    check(e.read_line().startswith("info string Legal moves: "), "the moves listed")
            check(re.fullmatch(r"info string Illegal move: e2e4\ninfo string Legal moves: .*\nbestmove 0000\n",
                               search(e, "position startpos moves e2e4 e2e4", "go depth 3")) is not None,
                  "a refused position is not searched")
        with open(name) as f:
            log = f.read()
        check(not os.path.exists(name + "2"), "one log only")
    check(re.sub(r"(> info string Legal moves:).*", r"\1", log).startswith(
        "< isready\n> readyok\n"
        "< position startpos moves e2e4 e2e4\n> info string Illegal move: e2e4\n> info string Legal moves:\n"
        "< position fen 8/8/8/8/8/8/8/8 w - - 0 1\n"
        "> info string Illegal position: White has no king\n"
        "< setoption name Log File value %s2\n> info string The log is open already\n" % name),
          "the log:\n" + log)


def test_threads_option_and_a_search_with_them(engine):
    with uci(engine) as e, Referee() as referee:
        e.send("setoption name Threads value 2")
        check_equal(ready(e), "", "no thread report without the board")
        text = search(e, "position startpos moves e2e4", "go depth 6")
        move = text.splitlines()[-1].split()[1]
        check(move in referee.legal_moves(["e2e4"]), "a legal move: " + move)
        # The older name of the option still works.
        e.send("setoption name Cores value 1")
        check_equal(ready(e), "", "back to one thread")


if __name__ == "__main__":
    run_tests(globals())
