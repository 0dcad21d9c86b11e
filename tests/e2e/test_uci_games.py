"""Short complete games over UCI against Debian's stockfish at its lowest
"Skill Level", driven the way a graphical interface drives them (uci_match):
every move is checked against an independent referee, and no game may hang,
crash, lose on time or leave a line on standard error. One game lets the
engine ponder, so that "go ponder", "ponderhit" and "stop" meet real play.

A longer match runs by hand, for example
    python3 tests/e2e/uci_match.py build/vesk-popcnt --games 20 --seconds 20 --ponder"""

from harness import check, run_tests
from uci_match import STOCKFISH, Referee, UciEngine, play_game

# The opponent keeps a reserve on its clock, for a loaded machine.
OPPONENT = {"Skill Level": 0, "Threads": 1, "Hash": 16, "Move Overhead": 300}
# Short games: a few seconds on each clock, cut off after this many half-moves.
SECONDS, INCREMENT, MAX_PLIES = 3.0, 0.05, 200
# Pawns of both sides racing to promote, so that promotions are played.
PAWN_RACE = "4k3/pppp4/8/8/8/8/4PPPP/4K3 w - - 0 1"


def match(engine, games):
    with UciEngine([engine], name="vesk") as vesk, UciEngine([STOCKFISH], OPPONENT) as opponent, \
            Referee() as referee:
        for vesk_white, ponder, fen in games:
            white, black = (vesk, opponent) if vesk_white else (opponent, vesk)
            result, moves = play_game(white, black, referee, SECONDS, INCREMENT, MAX_PLIES,
                                      ponder=(vesk,) if ponder else (), fen=fen)
            check(len(moves) > 0, "a game without moves")


def test_games_from_the_start(engine):
    match(engine, [(True, False, None), (False, True, None), (True, True, None), (False, False, None)])


def test_game_with_promotions(engine):
    match(engine, [(False, False, PAWN_RACE)])


if __name__ == "__main__":
    run_tests(globals())
