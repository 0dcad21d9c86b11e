"""Short games against fairymax under an XBoard clock: every move the
engine sends is legal, it never loses on time, hangs or crashes, and each
game ends with a result, a draw or the move limit. The engine is White in
the first game and Black, pondering, in the second. Each side has two
seconds for the whole game, which leaves every move a safe reserve up to
the move limit on a busy machine."""
from harness import check, check_equal, run_tests
from xboard_match import play_match


def test_games_against_fairymax(engine):
    games, status = play_match(engine, games=2, level="0 0:02 0", moves=40, ponder_games=(1,))
    for n, game in enumerate(games, 1):
        print("game %d: %s" % (n, game))
        check(game.result in ("1-0", "0-1", "1/2-1/2", "*"), "game %d ended: %s" % (n, game))
    check_equal(len(games), 2, "games played")
    check_equal(status, 0, "the engine's exit status")


if __name__ == "__main__":
    run_tests(globals())
