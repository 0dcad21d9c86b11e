"""Moves in every notation, their errors, taking moves back, the engine's
announcement of its own moves and of the game's end, and games longer than
the game history holds."""
import re

from harness import Engine, check, check_equal, run_engine, run_tests

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
# Black to move has exactly one legal move, Ka8-a7.
ONE_REPLY = "k7/8/2K5/8/8/8/8/1R6 b - - 0 1"


def quiet_console(engine):
    """A console without board print and prompt, and without thinking lines."""
    e = Engine(engine)
    e.send_lines(["board off", "prompt off", "nopost", "new", "force"])
    e.read_until("#0w>#0w>\n")
    return e


def fen_after(e, lines):
    e.send_lines(lines)
    e.send("fen")
    return e.read_until("\n\n")[:-2]


def test_moves_in_every_notation(engine):
    promotion = "8/4P3/8/8/8/8/k7/4K3 w - - 0 1"
    castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"
    cases = [
        (START, "e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"),
        (START, "e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"),
        (START, "e2-e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"),
        (START, "g1f3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1"),
        (START, "Ng1-f3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1"),
        (START, "Nf3+", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1"),
        (castling, "O-O", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1"),
        (castling, "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1"),
        (castling, "O-O-O", "r3k2r/8/8/8/8/8/8/2KR3R b kq - 1 1"),
        (castling, "e1c1", "r3k2r/8/8/8/8/8/8/2KR3R b kq - 1 1"),
        (promotion, "e7e8q", "4Q3/8/8/8/8/8/k7/4K3 b - - 0 1"),
        (promotion, "e8=Q", "4Q3/8/8/8/8/8/k7/4K3 b - - 0 1"),
        (promotion, "e8Q", "4Q3/8/8/8/8/8/k7/4K3 b - - 0 1"),
        (promotion, "e7-e8=Q", "4Q3/8/8/8/8/8/k7/4K3 b - - 0 1"),
        (promotion, "e8=R", "4R3/8/8/8/8/8/k7/4K3 b - - 0 1"),
        (promotion, "e7e8Q", "4Q3/8/8/8/8/8/k7/4K3 b - - 0 1"),
        (promotion, "e7e8=N", "4N3/8/8/8/8/8/k7/4K3 b - - 0 1"),
        ("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1"),
        ("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5xd6", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1"),
        ("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nbd2", "4k3/8/8/8/8/5N2/3N4/4K3 b - - 1 1"),
        ("7k/8/8/8/8/4R3/8/K3R3 w - - 0 1", "R1e2", "7k/8/8/8/8/4R3/4R3/K7 b - - 1 1"),
        ("7k/8/8/8/8/4R3/8/K3R3 w - - 0 1", "R3e2", "7k/8/8/8/8/8/4R3/K3R3 b - - 1 1"),
        ("7k/8/8/8/8/4R3/4p3/K3R3 w - - 0 1", "R1xe2", "7k/8/8/8/8/4R3/4R3/K7 b - - 0 1"),
        ("7k/8/8/8/8/4R3/4p3/K3R3 w - - 0 1", "R3xe2", "7k/8/8/8/8/8/4R3/K3R3 b - - 0 1"),
    ]
    with quiet_console(engine) as e:
        for fen, move, expected in cases:
            check_equal(fen_after(e, ["setboard " + fen, move]), expected, "%s in %s" % (move, fen))


def test_illegal_moves_are_answered_and_change_nothing(engine):
    knights = "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1"
    promotion = "8/4P3/8/8/8/8/k7/4K3 w - - 0 1"
    # A move that would be legal with a promotion piece is told what it lacks.
    missing = "Illegal move (promotion piece missing: add Q, R, B or N): %s"
    cases = [
        (START, ("e2e5", "e5", "Qa5", "0-0", "O-O", "Ke2", "i2i4", "Bxe5", "e1", "Nc3d5")),
        # Ambiguous, or a promotion to a king or pawn.
        (knights, ("Nd2", "N1d2")),
        (promotion, ("e8=K", "e7e8p", "e7e8k", "d8", "e7d8")),
        (promotion, [(move, missing) for move in ("e7e8", "e8", "e8+", "e7-e8", "e8=")]),
        ("3r4/4P3/8/8/8/8/k7/4K3 w - - 0 1", [(move, missing) for move in ("exd8", "e7d8", "e8")]),
    ]
    with quiet_console(engine) as e:
        for fen, moves in cases:
            e.send("setboard " + fen)
            for move in moves:
                move, answer = move if isinstance(move, tuple) else (move, "Illegal move: %s")
                e.send(move)
                check_equal(e.read_line(), answer % move, move)
            check_equal(fen_after(e, []), fen, "position unchanged")


def test_undo_and_remove(engine):
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"
    with quiet_console(engine) as e:
        check_equal(fen_after(e, ["e4", "e5", "undo"]), after_e4, "undo takes back one half-move")
        check_equal(fen_after(e, ["e5", "Nf3", "remove"]), after_e4, "remove takes back two")
        check_equal(fen_after(e, ["e5", "Nf3", "takeback"]), after_e4, "takeback takes back two")
        check_equal(fen_after(e, ["remove"]), START, "remove after one half-move takes back that one")
        check_equal(fen_after(e, ["undo", "remove", "takeback"]), START, "nothing to take back")


def test_engine_announces_its_move_in_san_and_in_coordinates(engine):
    with quiet_console(engine) as e:
        e.send("setboard " + ONE_REPLY)
        e.send("go")
        check_equal(e.read_line(), "move Ka7", "SAN at the console")
    out, _, _ = run_engine(engine, ["xboard", "nopost", "new", "force", "setboard " + ONE_REPLY, "go"])
    check(out.endswith("#0w>\nmove a8a7\n"), "coordinates under XBoard:\n" + out[-200:])


def test_only_the_word_go_starts_the_engine(engine):
    with quiet_console(engine) as e:
        e.send("setboard " + ONE_REPLY)
        e.send("algo 1")
        check_equal(e.read_line(), "Error (unknown command): algo 1", "go inside a longer line")
        e.send("go")
        check_equal(e.read_line(), "move Ka7", "go")


def test_engine_answers_as_black_and_force_stops_it(engine):
    with quiet_console(engine) as e:
        e.send_lines(["new", "sd 3", "e4"])
        line = e.read_line()
        check(re.fullmatch(r"move [NBRQK]?[a-h]?x?[a-h][1-8]", line) is not None, "the engine replies: " + line)
        e.send_lines(["force", "undo", "e5", "Nf3", "fen"])
        check_equal(e.read_line(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
                    "in force mode both sides are the user's")


def test_game_end_is_announced(engine):
    cases = [
        ("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "1-0 {White mates}"),
        ("8/8/8/8/8/1k6/1q6/K7 w - - 0 1", "0-1 {Black mates}"),
        ("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", "1/2-1/2 {Stalemate}"),
    ]
    with quiet_console(engine) as e:
        for fen, result in cases:
            e.send("force setboard " + fen)
            e.send("go")
            check_equal(e.read_line(), result, "result in " + fen)


def test_node_rate_without_time_per_move_is_warned(engine):
    warning = "telluser Warning: specifying NPS without fixed time per move is not implemented"
    with quiet_console(engine) as e:
        e.send_lines(["nps 100000", "setboard " + ONE_REPLY, "go"])
        check_equal(e.read_line(), warning, "node rate alone")
        check_equal(e.read_line(), "move Ka7", "the engine still moves")
        e.send_lines(["st 1", "force", "setboard " + ONE_REPLY, "go"])
        check_equal(e.read_line(), "move Ka7", "node rate with a time per move")


def test_hint_without_ponder_move_prints_nothing(engine):
    with quiet_console(engine) as e:
        e.send("hint")
        e.send("fen")
        check_equal(e.read_line(), START, "nothing before the FEN")


def test_a_game_longer_than_the_history_plays_on(engine):
    cycle = ["Nf3", "Nf6", "Ng1", "Ng8"]
    with quiet_console(engine) as e:
        e.send_lines(cycle * 250)  # 1000 half-moves
        check_equal(fen_after(e, []).rsplit(" ", 1)[0], START.rsplit(" ", 1)[0].replace(" 0", " 1000"),
                    "every move played, all counted")
        # The console claims the draw the rules give; moves go on.
        e.send("go")
        check_equal(e.read_line(), "1/2-1/2 {Draw by 50 move rule}", "the claim")
        e.send("force")
        check_equal(fen_after(e, ["e4"]).rsplit(" ", 1)[0],
                    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0", "a typed move")
        e.send("perft 1")
        check(e.read_line().startswith(" 1         20 "), "perft within the room")
        e.send_lines(["sd 3", "go"])
        check(re.fullmatch(r"move [a-h1-8NBRQKx+#=O-]+", e.read_line()) is not None, "the engine's own move")
        e.send("force")
        e.send("undo")
        e.send("undo")
        check_equal(fen_after(e, []).rsplit(" ", 1)[0], START.rsplit(" ", 1)[0].replace(" 0", " 1000"),
                    "moves taken back")


if __name__ == "__main__":
    run_tests(globals())
