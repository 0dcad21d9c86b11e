"""XBoard itself, on a virtual X display, runs a two-game match of the engine
against Fairy-Max (xboard -mg 2: colours alternate, the games are saved to a
PGN file), once with the engine speaking XBoard and once speaking UCI under
the polyglot adapter. XBoard ponders with the engines, sends its clocks, and
judges every move and claim itself. Both games must end normally: a result
in the PGN file, and no illegal-move claim, loss on time or engine that
stopped answering; and the engine sends no "Illegal move" or "Error" line."""
import os
import re
import subprocess
import tempfile

from harness import check, check_equal, run_tests

XBOARD = "/usr/games/xboard"
FAIRYMAX = "/usr/games/fairymax"
# A short game: five seconds and a tenth of a second a move for each side.
TIME_CONTROL = ["-tc", "0:05", "-inc", "0.1"]
RESULT = re.compile(r"\{([^{}]*)\}\s*(1-0|0-1|1/2-1/2|\*)\s*$")
ABNORMAL = re.compile(r"illegal|time|flag|forfeit|exit|crash|disconnect|stall", re.I)


def play_match(engine, uci):
    for program in (XBOARD, FAIRYMAX, "/usr/bin/xvfb-run"):
        check(os.access(program, os.X_OK), "%s is missing (scripts/test.sh installs it)" % program)
    with tempfile.TemporaryDirectory() as directory:
        pgn = os.path.join(directory, "games.pgn")
        debug = os.path.join(directory, "debug.txt")
        # XBoard keeps its settings in the home directory, and finds the
        # adapter on the path.
        env = dict(os.environ, HOME=directory, PATH=os.environ.get("PATH", "") + ":/usr/games")
        command = ["xvfb-run", "-a", "-n", str(100 + os.getpid() % 800), XBOARD, "-xexit", "-mg", "2",
                   "-fcp", engine, "-fd", directory, "-scp", FAIRYMAX, "-sd", directory, *TIME_CONTROL,
                   "-sgf", pgn, "-debug", "-nameOfDebugFile", debug]
        if uci:
            command += ["-fUCI", "-adapterCommand", 'polyglot -noini -ec "%fcp" -ed "%fd"']
        done = subprocess.run(command, cwd=directory, env=env, capture_output=True, timeout=300)
        check_equal(done.returncode, 0, "XBoard's exit status")
        check(os.path.exists(pgn), "no games saved:\n" + done.stdout.decode(errors="replace")[-2000:])
        with open(pgn) as f:
            games = [g for g in re.split(r"(?m)^(?=\[Event )", f.read()) if g.strip()]
        with open(debug, errors="replace") as f:
            said = [line for line in f if re.match(r"^\d+ <first : ", line)]
    return games, said


def check_games(games, said, how):
    check_equal(len(games), 2, "games of the match (%s)" % how)
    for n, game in enumerate(games, 1):
        ending = RESULT.search(game)
        check(ending is not None, "game %d (%s) has a result:\n%s" % (n, how, game[-600:]))
        reason, result = ending.groups()
        print("game %d (%s): %s {%s}" % (n, how, result, reason))
        check(result != "*", "game %d (%s) was finished: {%s}" % (n, how, reason))
        check(not ABNORMAL.search(reason), "game %d (%s) ended normally: {%s}" % (n, how, reason))
    wrong = [line for line in said if re.search(r"<first : (Illegal move|Error)", line)]
    check(not wrong, "the engine (%s) sent:\n%s" % (how, "".join(wrong[:10])))


def test_xboard_plays_fairymax(engine):
    games, said = play_match(engine, uci=False)
    check_games(games, said, "XBoard")


def test_xboard_plays_fairymax_through_polyglot(engine):
    games, said = play_match(engine, uci=True)
    check_games(games, said, "UCI under polyglot")


if __name__ == "__main__":
    run_tests(globals())
