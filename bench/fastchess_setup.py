"""Finding (or building) fastchess, and reading the games it writes.

fastchess, the match manager engine authors use, is not part of this
project: its source lies beside the project's checkout (shared/tools/
fastchess, read-only). find_fastchess() takes the first of: the path given,
$FASTCHESS, `fastchess` on the PATH, a copy built before in the cache
directory, a built tools/fastchess/fastchess beside the checkout; failing
all, it copies the source into the cache directory
(${XDG_CACHE_HOME:-~/.cache}/vesk-dorrin/fastchess) and builds it there
(about 30 s with g++).
"""

import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
CACHE = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "vesk-dorrin")


def beside_checkout(*parts):
    """The first existing path made of `parts` in a folder above the checkout."""
    folder = REPO
    while True:
        folder = os.path.dirname(folder)
        candidate = os.path.join(folder, *parts)
        if os.path.exists(candidate):
            return candidate
        if folder == os.path.dirname(folder):
            return None


def default_book():
    """book8.epd beside the checkout (shared/openings/book8.epd)."""
    return beside_checkout("shared", "openings", "book8.epd")


def _runs(path):
    try:
        return subprocess.run([path, "-version"], capture_output=True, timeout=20).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def find_fastchess(given=None, source=None, jobs=4):
    """Path of a fastchess that runs; builds one in the cache if need be."""
    if given:
        if not _runs(given):
            sys.exit("fastchess %s does not run" % given)
        return given
    cached = os.path.join(CACHE, "fastchess", "fastchess")
    for candidate in (os.environ.get("FASTCHESS"), shutil.which("fastchess"), cached,
                      beside_checkout("tools", "fastchess", "fastchess")):
        if candidate and os.path.isfile(candidate) and _runs(candidate):
            return candidate
    source = source or beside_checkout("shared", "tools", "fastchess")
    if not source or not os.path.isfile(os.path.join(source, "Makefile")):
        sys.exit("no fastchess found and no source to build it from; give --fastchess or --fastchess-source")
    target = os.path.dirname(cached)
    print("building fastchess from %s in %s" % (source, target), flush=True)
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(source, target, ignore=shutil.ignore_patterns("fastchess", "*.o"))
    for folder, _, files in os.walk(target):
        os.chmod(folder, 0o755)
        for name in files:
            os.chmod(os.path.join(folder, name), 0o644)
    built = subprocess.run(["make", "-C", target, "-j%d" % jobs], stdout=subprocess.DEVNULL)
    if built.returncode != 0 or not _runs(cached):
        sys.exit("building fastchess in %s failed" % target)
    return cached


def parse_tc(tc):
    """(base seconds, increment seconds) of a time control 'BASE+INC' (e.g. 10+0.1)."""
    base, _, inc = tc.partition("+")
    return float(base), float(inc or 0)


def xboard_level(tc):
    """The XBoard 'level' of a time control 'BASE+INC' (10+0.1 gives '0 0:10 0.1')."""
    base, inc = parse_tc(tc)
    minutes, seconds = divmod(base, 60)
    return "0 %d:%s %s" % (minutes, ("%05.2f" % seconds).rstrip("0").rstrip(".").zfill(2), ("%g" % inc))


def engine_options(pairs):
    """fastchess 'option.NAME=VALUE' arguments of 'NAME=VALUE' strings."""
    options = []
    for pair in pairs or ():
        name, sep, value = pair.partition("=")
        if not sep:
            sys.exit("engine option %r is not NAME=VALUE" % pair)
        options.append("option.%s=%s" % (name, value))
    return options


TAG = re.compile(r'\[(\w+) "(.*)"\]')
COMMENT = re.compile(r"\{([^}]*)\}")


def read_pgn_games(text):
    """[(tags, last comment of the moves, the game's text)] of a PGN text."""
    games = []
    for chunk in re.split(r"\n(?=\[Event )", text.strip()):
        if not chunk.strip():
            continue
        tags = dict(TAG.findall(chunk))
        body = chunk.split("\n\n", 1)[1] if "\n\n" in chunk else ""
        comments = COMMENT.findall(body)
        games.append((tags, comments[-1].strip() if comments else "", chunk.strip() + "\n\n"))
    return games


def fault_of_pgn(tags, comment):
    """(who lost, kind) of a game fastchess ended for a fault, else None.
    `who` is "White" or "Black"; kind is time, illegal or crash."""
    termination = tags.get("Termination", "")
    kind = {"time forfeit": "time", "illegal move": "illegal", "abandoned": "crash"}.get(termination)
    if kind is None:
        return None
    result = tags.get("Result")
    who = "White" if result == "0-1" else "Black" if result == "1-0" else None
    if kind == "crash" and "stall" in comment.lower():
        kind = "hang"
    return who, kind
