"""Self-play through the console commands: the engine plays both sides of
many short games at small depths and short times ("sd", "st"), announcing
each move; a second engine process, in force mode, replays every announced
move and must accept it as legal, and both must agree on the final position
and on how the game ended. Each game starts with a few random legal moves
(the same ones on every run), so that the games differ.

The default run is sized for the test suite. A longer run, for example
    python3 tests/e2e/test_play_selfplay.py build/vesk-popcnt --games 400
plays more games (the time settings cycle through the same list)."""

import random
import re
import sys

from harness import Engine, check, check_equal, run_tests

GAMES = 60
MAX_HALF_MOVES = 120
# The limits the games cycle through: depths, and short times per move.
LIMITS = ["sd 1", "sd 2", "sd 3", "sd 4", "sd 2", "sd 3", "sd 1", "st 0.005"]

ANSWER = re.compile(r"move (\S+)\n|(1-0 \{White mates\}|0-1 \{Black mates\}|"
                    r"1/2-1/2 \{(?:Stalemate|Draw by 50 move rule|Draw by repetition rule)\})\n")


def command(e, line):
    e.send(line)
    return e.read_until_prompt()


def fen_of(e):
    text = command(e, "fen")
    return text.strip().splitlines()[0]


def random_opening(player, rng):
    """Plays up to eight random legal moves in force mode; returns them."""
    moves = []
    command(player, "force")
    for _ in range(rng.randrange(9)):
        # "N moves", the moves on one line, then the prompt.
        choices = command(player, "moves").split("\n")[1].split()
        if not choices:
            break
        move = rng.choice(choices)
        reply = command(player, move)
        check("Illegal move" not in reply, "a listed move %s was refused" % move)
        moves.append(move)
    return moves


def play_game(player, referee, limit, rng):
    """One game; returns the number of half-moves played."""
    command(player, "new")
    moves, result = random_opening(player, rng), None
    command(player, limit)
    while len(moves) < MAX_HALF_MOVES:
        player.send("go")
        answer = player.read_until(ANSWER, timeout=30)
        rest = player.read_until_prompt()
        match = ANSWER.search(answer)
        if match.group(2):
            result = match.group(2)
            break
        moves.append(match.group(1))
        # A mate or stalemate given by the engine's move is announced with it.
        end = ANSWER.search(rest)
        if end:
            result = end.group(2)
            break

    # The referee replays the whole game at once and must accept every move.
    command(referee, "new")
    command(referee, "force")
    referee.send_lines(moves)
    replies = "".join(referee.read_until_prompt() for _ in moves)
    check("Illegal move" not in replies,
          "the referee refused a move of the game %s:\n%s" % (" ".join(moves), replies))
    check_equal(fen_of(player), fen_of(referee), "final position")
    if result:
        count = int(re.search(r"(\d+) moves", command(referee, "moves")).group(1))
        if "mates" in result or "Stalemate" in result:
            check_equal(count, 0, "legal moves after %s" % result)
        if "mates" in result:
            check("+>" in command(referee, ""), "the mated side is in check")
    return len(moves)


def test_self_play(engine):
    games = int(sys.argv[sys.argv.index("--games") + 1]) if "--games" in sys.argv else GAMES
    with Engine(engine, timeout=30) as player, Engine(engine, timeout=30) as referee:
        for e in (player, referee):
            e.read_until_prompt()
            command(e, "board off")
            command(e, "nopost")
        total = 0
        rng = random.Random(2024)
        for n in range(games):
            total += play_game(player, referee, LIMITS[n % len(LIMITS)], rng)
        check(total > games * 10, "games of some length (%d half-moves in all)" % total)


if __name__ == "__main__":
    run_tests(globals())
