#!/usr/bin/env python3
"""The strength ladder: a fixed number of games against each of seven Debian
engines, and a table of the scores.

    python3 bench/ladder.py ENGINE --out DIR [--games 40] [--tc 10+0.1]
        [--concurrency 4] [--opponents fairymax,sjeng,...] [--seed 1]

Games come in pairs: one opening of book8.epd, played once with each
colour. Pair k uses the same opening against every opponent, and the
openings depend only on --seed, so two ladders with the same seed (before
and after a change) play the same openings. The engine plays with one
thread. UCI opponents (Stockfish at UCI_Elo 2000, GNU Chess, Toga II,
Ethereal) play
through fastchess, where the engine speaks UCI; the XBoard-only opponents
(Fairy-Max, Sjeng, Phalanx) through the project's own game driver
(tests/e2e/xboard_match.py, with stockfish as referee), where the engine
speaks XBoard. Opponents run as Debian ships them (own books included);
Sjeng's learning files go to a fresh folder for every pair.

The engine binary is copied into DIR. Each finished pair is appended to
DIR/results.jsonl and its games to DIR/OPPONENT.pgn; running the same
command again plays only the pairs still missing (a larger --games adds
pairs, --opponents may change). At the end it prints a markdown table:
games, wins/draws/losses, score, Elo difference with its 95% error bar,
and the faults of the engine and of the opponent (losses on time, illegal
moves, crashes, hangs), then the warnings fastchess gave about the engine.
"""

import argparse
import collections
import concurrent.futures
import hashlib
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fastchess_setup  # noqa: E402
import match_stats  # noqa: E402

DRIVER = os.path.join(os.path.dirname(HERE), "tests", "e2e", "xboard_match.py")
GAMES = "/usr/games/"

# name: (title in the table, protocol, command, UCI options)
OPPONENTS = collections.OrderedDict([
    ("fairymax", ("Fairy-Max 5.0b", "xboard", [GAMES + "fairymax"], {})),
    ("sjeng", ("Sjeng 11.2", "xboard", [GAMES + "sjeng"], {})),
    ("stockfish", ("Stockfish 15.1 at UCI_Elo 2000", "uci", [GAMES + "stockfish"],
                   {"UCI_LimitStrength": "true", "UCI_Elo": "2000", "Threads": "1"})),
    ("phalanx", ("Phalanx XXV", "xboard", [GAMES + "phalanx"], {})),
    ("gnuchess", ("GNU Chess 6.2.7", "uci", [GAMES + "gnuchess", "-u"], {})),
    ("toga2", ("Toga II 3.0", "uci", [GAMES + "toga2"], {"Number of Threads": "1"})),
    ("ethereal", ("Ethereal 12.00", "uci", [GAMES + "ethereal-chess"], {"Threads": "1"})),
])
ENGINE_NAME = "vesk"
PAIR_TIMEOUT = 3600  # seconds; a pair that takes longer has hung somewhere

running = set()  # child processes of jobs under way
running_lock = threading.Lock()


def digest(path):
    with open(path, "rb") as binary:
        return hashlib.sha256(binary.read()).hexdigest()


def run_child(command, cwd, env=None):
    """Runs a job's program in its own session; (status, output)."""
    with open(os.path.join(cwd, "output.txt"), "w") as output:
        process = subprocess.Popen(command, cwd=cwd, env=env, stdout=output, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        with running_lock:
            running.add(process)
        try:
            status = process.wait(PAIR_TIMEOUT)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            status = process.wait()
        finally:
            with running_lock:
                running.discard(process)
    with open(os.path.join(cwd, "output.txt"), errors="replace") as output:
        return status, output.read()


def uci_pair(settings, opponent, opening_line, work):
    """A pair through fastchess; (games, PGN text, warnings about the engine)."""
    _, _, command, options = OPPONENTS[opponent]
    with open(settings["book"]) as book:
        line = book.readlines()[opening_line - 1]
    with open(os.path.join(work, "opening.epd"), "w") as epd:
        epd.write(line)
    opponent_engine = ["-engine", "cmd=" + command[0], "name=" + opponent]
    if len(command) > 1:
        opponent_engine.append("args=" + " ".join(command[1:]))
    opponent_engine += ["option.%s=%s" % item for item in options.items()]
    fastchess = [settings["fastchess"], "-engine", "cmd=" + settings["engine"], "name=" + ENGINE_NAME,
                 "option.Cores=1"] + opponent_engine + [
        "-each", "tc=" + settings["tc"], "-rounds", "1", "-games", "2", "-concurrency", "1",
        "-openings", "file=opening.epd", "format=epd", "order=sequential",
        "-pgnout", "file=games.pgn", "timeleft=true", "-config", "outname=state.json", "-autosaveinterval", "0",
        "-recover", "-event", "ladder"]
    status, output = run_child(fastchess, work)
    try:
        with open(os.path.join(work, "games.pgn"), errors="replace") as pgn:
            read = fastchess_setup.read_pgn_games(pgn.read())
    except OSError:
        read = []
    if status != 0 or len(read) != 2:
        raise RuntimeError("fastchess ended with status %d after %d games; see %s"
                           % (status, len(read), os.path.join(work, "output.txt")))
    games = []
    for tags, comment, _ in read:
        engine_white = tags.get("White") == ENGINE_NAME
        result = tags.get("Result", "*")
        fault = fastchess_setup.fault_of_pgn(tags, comment)
        # the last move's comment ends with the reason: "+M1/63 0.003s, Black mates"
        reason = comment.rsplit(", ", 1)[-1]
        record = {"engine_white": engine_white, "result": result, "score": score(result, engine_white),
                  "reason": reason, "plies": int(tags.get("PlyCount", "0")), "fault": None}
        if fault:
            who = "engine" if (fault[0] == "White") == engine_white else "opponent"
            record["fault"] = {"who": who, "kind": fault[1], "message": reason}
        games.append(record)
    games.sort(key=lambda g: not g["engine_white"])
    warnings = collections.Counter()
    for text in output.splitlines():
        if text.startswith("Warning; ") and text.endswith(" from " + ENGINE_NAME):
            warnings[text[len("Warning; "):].rsplit(" - move ", 1)[0]] += 1
    return games, "".join(text for _, _, text in read), dict(warnings)


def xboard_pair(settings, opponent, opening_line, work):
    """A pair through the project's XBoard driver; (games, PGN text, {})."""
    _, _, command, _ = OPPONENTS[opponent]
    driver = [sys.executable, DRIVER, settings["engine"], "--opponent", " ".join(command),
              "--level", fastchess_setup.xboard_level(settings["tc"]), "--moves", "1000",
              "--openings", settings["book"], "--opening-lines", str(opening_line),
              "--pgn", "games.pgn", "--record", "record.jsonl", "--names", ENGINE_NAME, opponent,
              "--event", "ladder", "--engine-init", "cores 1"]
    env = dict(os.environ, HOME=work)  # Sjeng learns into files under $HOME
    status, output = run_child(driver, work, env)
    try:
        with open(os.path.join(work, "record.jsonl")) as record:
            games = [json.loads(line) for line in record if line.strip()]
        with open(os.path.join(work, "games.pgn")) as pgn:
            text = pgn.read()
    except (OSError, ValueError):
        games, text = [], ""
    if status != 0 or len(games) != 2:
        raise RuntimeError("the driver ended with status %d after %d games; see %s"
                           % (status, len(games), os.path.join(work, "output.txt")))
    for game in games:
        del game["opening"]
    return games, text, {}


def score(result, engine_white):
    points = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}.get(result, 0.5)
    return points if engine_white else 1.0 - points


def play_pair(settings, opponent, pair, opening_line):
    work = os.path.join(settings["out"], "work", "%s-%d" % (opponent, pair))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    started = time.monotonic()
    play = uci_pair if OPPONENTS[opponent][1] == "uci" else xboard_pair
    games, pgn, warnings = play(settings, opponent, opening_line, work)
    shutil.rmtree(work, ignore_errors=True)
    return {"opponent": opponent, "pair": pair, "opening": opening_line, "games": games,
            "warnings": warnings, "seconds": round(time.monotonic() - started, 1)}, pgn


def load_results(out):
    results = {}
    try:
        with open(os.path.join(out, "results.jsonl")) as saved:
            for line in saved:
                if line.strip():
                    record = json.loads(line)
                    results[(record["opponent"], record["pair"])] = record
    except OSError:
        pass
    return results


def faults_text(counter):
    return ", ".join("%d %s" % (n, kind) for kind, n in sorted(counter.items())) or "0"


def table(results, opponents, pairs):
    lines = ["| opponent | games | W/D/L | score | Elo diff (95%) | engine faults | opponent faults |",
             "|---|---|---|---|---|---|---|"]
    warnings = collections.Counter()
    for name in opponents:
        records = [results[(name, k)] for k in range(pairs) if (name, k) in results]
        games = [game for record in records for game in record["games"]]
        wins = sum(1 for g in games if g["score"] == 1.0)
        losses = sum(1 for g in games if g["score"] == 0.0)
        draws = len(games) - wins - losses
        mine, theirs = collections.Counter(), collections.Counter()
        for game in games:
            if game["fault"]:
                (mine if game["fault"]["who"] == "engine" else theirs)[game["fault"]["kind"]] += 1
        for record in records:
            for message, n in record.get("warnings", {}).items():
                warnings[(name, message)] += n
        if games:
            points = wins + draws / 2
            figures = match_stats.elo_of_games(wins, draws, losses)
            lines.append("| %s | %d | %d/%d/%d | %.1f%% | %s | %s | %s |"
                         % (OPPONENTS[name][0], len(games), wins, draws, losses, 100.0 * points / len(games),
                            match_stats.format_elo(figures), faults_text(mine), faults_text(theirs)))
        else:
            lines.append("| %s | 0 | - | - | - | - | - |" % OPPONENTS[name][0])
    if warnings:
        lines.append("")
    for (name, message), n in sorted(warnings.items()):
        lines.append("fastchess warned %d times about the engine against %s: %s" % (n, name, message))
    return "\n".join(lines)


def stop_children():
    with running_lock:
        for process in list(running):
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     epilog="\n\n".join(__doc__.split("\n\n")[1:]))
    parser.add_argument("engine", help="the engine binary")
    parser.add_argument("--out", required=True, help="folder for the results, the games and the engine's copy")
    parser.add_argument("--games", type=int, default=40, help="games per opponent, even (default 40)")
    parser.add_argument("--tc", default="10+0.1", help="time control BASE+INC in seconds (default 10+0.1)")
    parser.add_argument("--concurrency", type=int, default=4, help="games at once (default 4)")
    parser.add_argument("--opponents", default=",".join(OPPONENTS),
                        help="comma-separated subset of: " + ", ".join(OPPONENTS))
    parser.add_argument("--seed", type=int, default=1, help="seed of the choice of openings (default 1)")
    parser.add_argument("--book", default=fastchess_setup.default_book(), help="EPD openings (book8.epd)")
    parser.add_argument("--fastchess", help="fastchess binary (found or built if not given)")
    parser.add_argument("--fastchess-source", help="fastchess source to build from")
    parser.add_argument("--table", action="store_true", help="only print the table of the results so far")
    args = parser.parse_args()
    opponents = [name.strip() for name in args.opponents.split(",") if name.strip()]
    unknown = [name for name in opponents if name not in OPPONENTS]
    if unknown:
        sys.exit("unknown opponents: %s (known: %s)" % (", ".join(unknown), ", ".join(OPPONENTS)))
    if args.games <= 0 or args.games % 2:
        sys.exit("--games must be even: each opening is played with both colours")
    if not args.book or not os.path.isfile(args.book):
        sys.exit("no openings: give --book")
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    pairs = args.games // 2

    settings = {"engine_sha256": digest(args.engine), "tc": args.tc, "seed": args.seed,
                "book": os.path.abspath(args.book)}
    settings_file = os.path.join(out, "ladder.json")
    if os.path.exists(settings_file):
        with open(settings_file) as saved:
            if json.load(saved) != settings:
                sys.exit("%s holds a ladder of another engine or with other settings; give another --out" % out)
    else:
        shutil.copy2(args.engine, os.path.join(out, "engine"))
        with open(settings_file, "w") as saved:
            json.dump(settings, saved, indent=1)
    results = load_results(out)
    if args.table:
        print(table(results, opponents, pairs))
        return 0

    with open(args.book) as book:
        count = sum(1 for line in book if len(line.split()) >= 4)
    lines = random.Random(args.seed).sample(range(1, count + 1), count)
    jobs = [(name, k, lines[k]) for k in range(pairs) for name in opponents if (name, k) not in results]
    run = dict(settings, out=out, engine=os.path.join(out, "engine"))
    if any(OPPONENTS[name][1] == "uci" for name, _, _ in jobs):
        run["fastchess"] = fastchess_setup.find_fastchess(args.fastchess, args.fastchess_source)
    print("%d pairs to play (%d done), %d at once, at %s" % (len(jobs), len(results), args.concurrency, args.tc),
          flush=True)
    failures = 0
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.concurrency)
    try:
        futures = {pool.submit(play_pair, run, name, k, line): (name, k) for name, k, line in jobs}
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            name, k = futures[future]
            try:
                record, pgn = future.result()
            except Exception as error:  # a pair that failed is played again on the next run
                failures += 1
                print("[%d/%d] %s pair %d failed: %s" % (done, len(jobs), name, k, error), flush=True)
                continue
            with open(os.path.join(out, name + ".pgn"), "a") as games:
                games.write(pgn)
            with open(os.path.join(out, "results.jsonl"), "a") as saved:
                saved.write(json.dumps(record) + "\n")
            results[(name, k)] = record
            summary = "; ".join("%s %s %s" % ("W" if g["engine_white"] else "B", g["result"], g["reason"])
                                for g in record["games"])
            print("[%d/%d] %s pair %d (line %d): %.1f/2 in %.0f s (%s)"
                  % (done, len(jobs), name, k, record["opening"], sum(g["score"] for g in record["games"]),
                     record["seconds"], summary), flush=True)
    except KeyboardInterrupt:
        print("stopped; run the same command to go on", flush=True)
        pool.shutdown(wait=False, cancel_futures=True)
        stop_children()
        print(table(results, opponents, pairs))
        return 1
    pool.shutdown()
    print()
    print(table(results, opponents, pairs))
    if failures:
        print("\n%d pairs failed (their folders are under %s); run again to replay them"
              % (failures, os.path.join(out, "work")))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
