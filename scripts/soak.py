#!/usr/bin/env python3
"""Long-run play: many fast games against Debian's engines, over both protocols.

Each match is one engine process that plays several games in a row, the way
a GUI or match manager keeps an engine running. Matches differ in protocol
(XBoard against fairymax, UCI against stockfish at a low skill level), in
pondering, in the number of search threads, in the time control, and in
whether the engine has the gnuchess polyglot book. Every move is checked
by an independent referee (stockfish's own move generator); the report
counts games, crashes, hangs, illegal moves and losses on time, which must
all be 0, and the score.

    python3 scripts/soak.py [ENGINE] [--games 500] [--jobs N] [--per-match 10]

ENGINE defaults to build/vesk-popcnt. Needs the packages stockfish,
fairymax and gnuchess-book (the test script installs them).
"""

import argparse
import concurrent.futures
import itertools
import os
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import uci_match  # noqa: E402
import xboard_match  # noqa: E402

BOOK = "/usr/share/games/gnuchess/book.bin"


def classify(message):
    text = message.lower()
    if "illegal" in text or "not a legal move" in text or "out of turn" in text:
        return "illegal moves"
    if "on time" in text:
        return "time losses"
    if "said nothing" in text or "timeout" in text or "did not end" in text or "silence" in text:
        return "hangs"
    if "has ended" in text or "status" in text or "standard error" in text:
        return "crashes"
    return "other faults"


def xboard_match_games(engine, config, games):
    command = [engine] + (["-book", BOOK] if config["book"] else [])
    player = xboard_match.Player("the engine", command)
    rival = xboard_match.Player("fairymax", [xboard_match.FAIRYMAX])
    referee = xboard_match.Referee()
    played = []
    try:
        xboard_match.handshake(player)
        xboard_match.handshake(rival)
        if config["threads"] > 1:
            player.send("cores %d" % config["threads"])
        for n in range(games):
            played.append(xboard_match.play_game(player, rival, referee, n % 2 == 0, config["level"], 80,
                                                 config["ponder"], n + 1))
    finally:
        status = player.quit()
        rival.quit()
        referee.quit()
    if status != 0:
        raise xboard_match.EngineFault("the engine ended with status %r after quit" % status)
    return [xboard_match.score_of([game]) for game in played]


def uci_match_games(engine, config, games):
    command = [engine] + (["-book", BOOK] if config["book"] else [])
    points = []
    with uci_match.UciEngine(command, {"Threads": config["threads"]}, name="vesk") as vesk, \
            uci_match.UciEngine([uci_match.STOCKFISH], {"Skill Level": config["skill"], "Move Overhead": 300},
                                name="stockfish") as rival, \
            uci_match.Referee() as referee:
        for n in range(games):
            white, black = (vesk, rival) if n % 2 == 0 else (rival, vesk)
            result, _ = uci_match.play_game(white, black, referee, config["seconds"], config["increment"], 300,
                                            ponder=(vesk,) if config["ponder"] else ())
            white_points = {"1-0": 1.0, "0-1": 0.0}.get(result.split()[0], 0.5)
            points.append(white_points if n % 2 == 0 else 1 - white_points)
    return points


def run_match(engine, config, games):
    """Plays the match; returns (points per game, fault class or None, message)."""
    try:
        if config["protocol"] == "xboard":
            points = xboard_match_games(engine, config, games)
        else:
            points = uci_match_games(engine, config, games)
        return points, None, ""
    except (xboard_match.EngineFault, uci_match.MatchError) as fault:
        return [], classify(str(fault)), str(fault)
    except Exception:  # a fault of the driver or an opponent, reported apart
        return [], "other faults", traceback.format_exc()


def configurations():
    levels = ["40 0:03 0", "0 0:04 0.1", "10 0:02 0"]
    for n in itertools.count():
        protocol = "xboard" if n % 2 == 0 else "uci"
        yield {
            "protocol": protocol,
            "ponder": (n // 2) % 2 == 1,
            "threads": (1, 2, 4)[(n // 4) % 3],
            "book": (n // 3) % 2 == 0,
            "level": levels[n % 3],
            "seconds": 4.0,
            "increment": 0.1,
            "skill": n % 4,
        }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("engine", nargs="?", default=os.path.join(HERE, "..", "build", "vesk-popcnt"))
    parser.add_argument("--games", type=int, default=500)
    parser.add_argument("--per-match", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=max(1, len(os.sched_getaffinity(0)) // 4))
    args = parser.parse_args()
    engine = os.path.abspath(args.engine)

    matches = []
    configs = configurations()
    left = args.games
    while left > 0:
        matches.append((next(configs), min(args.per_match, left)))
        left -= args.per_match

    counts = {kind: {"games": 0, "points": 0.0, "crashes": 0, "hangs": 0, "illegal moves": 0, "time losses": 0,
                     "other faults": 0} for kind in ("xboard", "uci")}
    began = time.monotonic()
    # Matches run in processes of their own, so that one driver never delays
    # the reading of another engine's move.
    with concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
        futures = {pool.submit(run_match, engine, config, games): config for config, games in matches}
        for future in concurrent.futures.as_completed(futures):
            config = futures[future]
            points, fault, message = future.result()
            row = counts[config["protocol"]]
            row["games"] += len(points)
            row["points"] += sum(points)
            if fault:
                row[fault] += 1
                print("FAULT (%s) in %s:\n%s\n" % (fault, config, message), flush=True)

    print("Soak run of %s: %.0f s with %d parallel matches" % (engine, time.monotonic() - began, args.jobs))
    header = ["protocol", "games", "crashes", "hangs", "illegal moves", "time losses", "other faults", "score"]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    total_faults = 0
    for protocol, row in counts.items():
        faults = [row[k] for k in ("crashes", "hangs", "illegal moves", "time losses", "other faults")]
        total_faults += sum(faults)
        score = "%.1f / %d" % (row["points"], row["games"])
        print("| " + " | ".join([protocol, str(row["games"])] + [str(f) for f in faults] + [score]) + " |")
    sys.exit(1 if total_faults else 0)


if __name__ == "__main__":
    main()
