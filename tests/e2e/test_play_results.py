"""When the game is over in the position the engine is asked to play, it
plays nothing and announces the result: mate, stalemate, the fifty-move
rule or a repetition."""

import re

from harness import Engine, check, check_equal, run_tests

RESULT = re.compile(r"(1-0|0-1|1/2-1/2) \{[^}]*\}\n")


def result_after(engine, fen, moves=()):
    with Engine(engine) as e:
        e.read_until_prompt()
        for line in ("force", "setboard " + fen, *moves):
            e.send(line)
            e.read_until_prompt()
        e.send("go")
        text = e.read_until(RESULT)
        check(not re.search(r"^move \S+$", text, re.M), "no move is played in a finished game:\n" + text)
        return RESULT.search(text).group(0)


def test_results(engine):
    cases = [
        ("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", (), "1-0 {White mates}\n"),
        ("8/8/8/8/8/6k1/6q1/7K w - - 0 1", (), "0-1 {Black mates}\n"),
        ("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", (), "1/2-1/2 {Stalemate}\n"),
        ("4k3/8/8/8/8/8/8/R3K3 w - - 102 90", (), "1/2-1/2 {Draw by 50 move rule}\n"),
        ("4k3/8/8/8/8/8/8/R3K3 w - - 100 90", (), "1/2-1/2 {Draw by 50 move rule}\n"),  # the hundredth half-move
        ("4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
         ("Ra2", "Kd8", "Ra1", "Ke8", "Ra2", "Kd8", "Ra1", "Ke8", "Ra2", "Kd8", "Ra1", "Ke8"),
         "1/2-1/2 {Draw by repetition rule}\n"),
        ("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", ("Ra2", "Kd8", "Ra1", "Ke8", "Ra2", "Kd8", "Ra1", "Ke8"),
         "1/2-1/2 {Draw by repetition rule}\n"),  # the third time
        ("7k/6Q1/6K1/8/8/8/8/8 b - - 100 90", (), "1-0 {White mates}\n"),  # a mate comes before the count
    ]
    for fen, moves, expected in cases:
        check_equal(result_after(engine, fen, moves), expected, "result of " + fen)


def test_play_on_after_a_result_line(engine):
    # A position one move from the fifty-move limit is still played.
    with Engine(engine) as e:
        e.read_until_prompt()
        for line in ("force", "setboard 4k3/8/8/8/8/8/8/R3K3 w - - 99 90", "sd 3"):
            e.send(line)
            e.read_until_prompt()
        e.send("go")
        e.read_until(re.compile(r"^move \S+\n", re.M))


if __name__ == "__main__":
    run_tests(globals())
