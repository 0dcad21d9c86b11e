#!/usr/bin/env python3
"""A/B test of two engine builds: a fastchess match stopped by a sequential
probability ratio test (SPRT).

    python3 bench/sprt.py NEW OLD --out DIR [--elo0 0 --elo1 5] [--tc 10+0.1]
        [--concurrency 4] [--games 20000] [--option NAME=VALUE ...]
        [--new-option NAME=VALUE ...] [--old-option NAME=VALUE ...]

NEW and OLD are engine binaries (UCI); they are copied into DIR, so a later
rebuild does not change a running or resumed test. Openings come from
book8.epd in random order, each played with both colours. H1 (NEW is elo1
better) is tested against H0 (NEW is elo0 better) in normalized Elo, over
game pairs, with alpha = beta = 0.05: elo0 0 / elo1 5 asks for a gain,
elo0 -3 / elo1 1 for a non-regression. The test stops when one hypothesis is
accepted or after --games games.

fastchess writes the games to DIR/games.pgn and its state to DIR/state.json
as it goes; running the same command again resumes a stopped test (or only
prints the result of a finished one). At the end the script prints games,
wins/draws/losses, the pentanomial count, Elo with its 95% error bar, LLR
and the verdict, and the faults seen (losses on time, illegal moves,
crashes, fastchess warnings about the engines' output).
"""

import argparse
import collections
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import fastchess_setup  # noqa: E402
import match_stats  # noqa: E402

NAMES = ("new", "old")


def digest(path):
    with open(path, "rb") as binary:
        return hashlib.sha256(binary.read()).hexdigest()


def settings_of(args):
    """What makes a test the same test on resumption (--games and
    --concurrency may change)."""
    return {"new": digest(args.new), "old": digest(args.old), "elo0": args.elo0, "elo1": args.elo1,
            "alpha": args.alpha, "beta": args.beta, "model": args.model, "tc": args.tc,
            "book": os.path.abspath(args.book), "seed": args.seed, "option": args.option,
            "new_option": args.new_option, "old_option": args.old_option}


def fastchess_command(args, fastchess, out):
    command = [fastchess]
    for name, extra in zip(NAMES, (args.new_option, args.old_option)):
        command += ["-engine", "cmd=" + os.path.join(out, name + "-engine"), "name=" + name]
        command += fastchess_setup.engine_options(extra)
    command += ["-each", "tc=" + args.tc] + fastchess_setup.engine_options(args.option)
    command += ["-rounds", str((args.games + 1) // 2), "-games", "2", "-concurrency", str(args.concurrency),
                "-openings", "file=" + os.path.abspath(args.book), "format=epd", "order=random",
                "-srand", str(args.seed),
                "-sprt", "elo0=%g" % args.elo0, "elo1=%g" % args.elo1, "alpha=%g" % args.alpha,
                "beta=%g" % args.beta, "model=" + args.model,
                "-pgnout", "file=" + os.path.join(out, "games.pgn"), "timeleft=true",
                "-config", "outname=" + os.path.join(out, "state.json"),
                "-autosaveinterval", "1", "-ratinginterval", "10", "-recover"]
    return command


def saved_stats(out):
    """(wins, draws, losses, pentanomial [LL, LD, WL+DD, WD, WW]) of NEW so far, from the state file."""
    try:
        with open(os.path.join(out, "state.json")) as state:
            stats = json.load(state).get("stats", {})
    except (OSError, ValueError):
        return None
    s = stats.get("new vs old")
    if not s:
        return None
    penta = [s["penta_LL"], s["penta_LD"], s["penta_WL"] + s["penta_DD"], s["penta_WD"], s["penta_WW"]]
    return s["wins"], s["draws"], s["losses"], penta


def verdict(args, stats):
    """(LLR, 'H1', 'H0' or None) of the stats."""
    if stats is None or sum(stats[3]) == 0:
        return 0.0, None
    llr = match_stats.sprt_llr(stats[3], args.elo0, args.elo1, args.model)
    lower, upper = match_stats.sprt_bounds(args.alpha, args.beta)
    return llr, "H1" if llr >= upper else "H0" if llr <= lower else None


# Lines of fastchess that are noise on the terminal (they go to DIR/fastchess.out).
NOISE = re.compile(r"(Info|Position|Moves); |Started game ")
WARNING = re.compile(r"Warning; (.*?)(?: - move \S+ from (\w+))?$")


def run_fastchess(command, out):
    """Runs fastchess, its output to DIR/fastchess.out and, thinned, to the terminal."""
    with open(os.path.join(out, "fastchess.out"), "a") as log:
        log.write("$ %s\n" % " ".join(command))
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=out, text=True,
                                   errors="replace")
        try:
            for line in process.stdout:
                log.write(line)
                log.flush()
                if not NOISE.match(line) and not line.startswith("Warning; "):
                    print(line, end="", flush=True)
        except KeyboardInterrupt:
            # fastchess got the interrupt too: it saves its state and ends
            process.send_signal(signal.SIGINT)
            for line in process.stdout:
                log.write(line)
        return process.wait()


def warnings_of(out):
    """Counter of (message, engine) of fastchess's warnings in DIR/fastchess.out."""
    counts = collections.Counter()
    try:
        with open(os.path.join(out, "fastchess.out"), errors="replace") as log:
            for line in log:
                found = WARNING.match(line.rstrip("\n"))
                if found:
                    counts[(found.group(1), found.group(2) or "-")] += 1
    except OSError:
        pass
    return counts


def faults_of(out):
    """Counter of (engine name, kind) of games lost by a fault, from DIR/games.pgn."""
    counts = collections.Counter()
    try:
        with open(os.path.join(out, "games.pgn"), errors="replace") as pgn:
            games = fastchess_setup.read_pgn_games(pgn.read())
    except OSError:
        return counts
    for tags, comment, _ in games:
        fault = fastchess_setup.fault_of_pgn(tags, comment)
        if fault and fault[0]:
            counts[(tags.get(fault[0]), fault[1])] += 1
    return counts


def trim_pgn(out, pairs):
    """Drops from DIR/games.pgn the games of pairs the state does not count:
    a stopped fastchess plays them again on resumption."""
    path = os.path.join(out, "games.pgn")
    try:
        with open(path, errors="replace") as pgn:
            games = fastchess_setup.read_pgn_games(pgn.read())
    except OSError:
        return
    kept = [text for tags, _, text in games if int(tags.get("Round", "0")) <= pairs]
    if len(kept) < len(games):
        with open(path + ".tmp", "w") as pgn:
            pgn.write("".join(kept))
        os.replace(path + ".tmp", path)


def report(args, out):
    stats = saved_stats(out)
    print("-" * 60)
    print("SPRT of %s (new) against %s (old) at %s, elo0 %g elo1 %g (%s), alpha %g beta %g"
          % (args.new, args.old, args.tc, args.elo0, args.elo1, args.model, args.alpha, args.beta))
    if stats is None:
        print("no games played yet")
        return 1
    wins, draws, losses, penta = stats
    games = wins + draws + losses
    elo, error, score = match_stats.elo_of_pairs(penta)
    nelo = match_stats.normalized_elo_of_pairs(penta)
    llr, accepted = verdict(args, stats)
    lower, upper = match_stats.sprt_bounds(args.alpha, args.beta)
    print("games %d: W %d  D %d  L %d  (score %.1f%%)" % (games, wins, draws, losses,
                                                          100.0 * (wins + draws / 2) / games))
    print("pentanomial [0, 1/2, 1, 3/2, 2 points a pair]: %s" % penta)
    print("Elo %s (95%%, pairs); normalized Elo %+.1f +/- %.1f" % (match_stats.format_elo((elo, error)),
                                                                  nelo[0], nelo[1]))
    print("LLR %.2f in (%.2f, %.2f)" % (llr, lower, upper))
    if accepted == "H1":
        print("result: H1 accepted, new is at least %g Elo better (elo1 %g): PASS" % (args.elo0, args.elo1))
    elif accepted == "H0":
        print("result: H0 accepted, new is not %g Elo better (elo0 %g): FAIL" % (args.elo1, args.elo0))
    elif games >= args.games:
        print("result: no decision after %d games (the maximum)" % games)
    else:
        print("result: no decision yet; run the same command to go on")
    faults = faults_of(out)
    print("faults: " + (", ".join("%s %s %d" % (name, kind, n) for (name, kind), n in sorted(faults.items()))
                        or "none"))
    for (message, engine), n in sorted(warnings_of(out).items()):
        print("fastchess warning (%s) %dx: %s" % (engine, n, message))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     epilog="\n\n".join(__doc__.split("\n\n")[1:]))
    parser.add_argument("new", help="the engine binary under test")
    parser.add_argument("old", help="the engine binary it is compared with")
    parser.add_argument("--out", required=True, help="folder for the games, the state and the logs")
    parser.add_argument("--elo0", type=float, default=0.0)
    parser.add_argument("--elo1", type=float, default=5.0)
    parser.add_argument("--alpha", type=float, default=0.05)
    parser.add_argument("--beta", type=float, default=0.05)
    parser.add_argument("--model", default="normalized", choices=("normalized", "logistic"))
    parser.add_argument("--tc", default="10+0.1", help="time control BASE+INC in seconds (default 10+0.1)")
    parser.add_argument("--concurrency", type=int, default=4, help="games at once (default 4)")
    parser.add_argument("--games", type=int, default=20000, help="stop after this many games (default 20000)")
    parser.add_argument("--option", action="append", default=[], metavar="NAME=VALUE",
                        help="UCI option for both engines, e.g. Hash=64")
    parser.add_argument("--new-option", action="append", default=[], metavar="NAME=VALUE",
                        help="UCI option for NEW only, e.g. Cores=2")
    parser.add_argument("--old-option", action="append", default=[], metavar="NAME=VALUE",
                        help="UCI option for OLD only")
    parser.add_argument("--book", default=fastchess_setup.default_book(), help="EPD openings (book8.epd)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the opening order")
    parser.add_argument("--fastchess", help="fastchess binary (found or built if not given)")
    parser.add_argument("--fastchess-source", help="fastchess source to build from")
    args = parser.parse_args()
    if not args.book or not os.path.isfile(args.book):
        sys.exit("no openings: give --book")
    if args.elo0 >= args.elo1:
        sys.exit("elo0 must be below elo1")
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    settings = settings_of(args)
    settings_file = os.path.join(out, "test.json")
    if os.path.exists(settings_file):
        with open(settings_file) as saved:
            if json.load(saved) != settings:
                sys.exit("%s holds another test (other builds or settings); give another --out" % out)
        resuming = os.path.exists(os.path.join(out, "state.json"))
    else:
        for name, binary in zip(NAMES, (args.new, args.old)):
            shutil.copy2(binary, os.path.join(out, name + "-engine"))
        with open(settings_file, "w") as saved:
            json.dump(settings, saved, indent=1)
        resuming = False
    stats = saved_stats(out)
    if resuming and stats and (verdict(args, stats)[1] or sum(stats[:3]) >= args.games):
        return report(args, out)
    fastchess = fastchess_setup.find_fastchess(args.fastchess, args.fastchess_source)
    if resuming:
        print("resuming from %s" % os.path.join(out, "state.json"), flush=True)
        trim_pgn(out, sum(stats[3]) if stats else 0)
        state_file = os.path.join(out, "state.json")
        with open(state_file) as state:
            state = json.load(state)
        state["rounds"], state["concurrency"] = (args.games + 1) // 2, args.concurrency
        with open(state_file + ".tmp", "w") as saved:
            json.dump(state, saved, indent=4)
        os.replace(state_file + ".tmp", state_file)
        command = [fastchess, "-config", "file=" + state_file]
    else:
        command = fastchess_command(args, fastchess, out)
    status = run_fastchess(command, out)
    if status != 0:
        print("fastchess ended with status %d (see %s)" % (status, os.path.join(out, "fastchess.out")))
    return report(args, out) or (1 if status != 0 and not verdict(args, saved_stats(out))[1] else 0)


if __name__ == "__main__":
    sys.exit(main())
