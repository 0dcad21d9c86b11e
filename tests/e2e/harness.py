"""A small driver for end-to-end tests of the engine.

Each test script is run as ``python3 tests/e2e/test_x.py ENGINE_PATH``, drives
the real program through its standard input and output, and exits with
status 0 when every test passed. The harness starts the engine as a child
process with pipes, sends lines, reads what it prints up to an expected text
or prompt (with a timeout, so a silent engine fails the test instead of
hanging it), and checks that the program ends with exit status 0.

Typical use::

    import sys
    from harness import Engine, check_equal, run_tests

    def test_first_move(engine):
        with Engine(engine) as e:
            e.read_until_prompt()            # start-up lines up to "#0w>"
            e.send("force")
            e.send("e4")
            e.read_until_prompt()
            e.send("fen")
            check_equal(e.read_until_prompt(), "...", "fen after 1.e4")
            # leaving the block sends "quit" and checks the exit status

    if __name__ == "__main__":
        run_tests(globals())

run_tests calls every function whose name starts with ``test_`` with the
engine path (``sys.argv[1]``), reports each as PASS or FAIL and exits with 1
when any failed. ``run_engine`` runs a whole session at once for tests that
only need the complete output.

Engine(path, args=(), cwd=None, timeout=10)
    send(line)                  write one line (a line end is added)
    send_lines(lines)           write several lines
    read_until(pattern)         text up to and including the first match of a
                                string or compiled regular expression
    read_until_prompt()         text up to and including a console prompt
                                (such as "#0w>" or "#4w (f)+>")
    read_line()                 one line, without its line end
    read_available(seconds)     whatever arrives within the time
    read_to_end()               everything until the engine closes its output
    quit(command="quit")        send the command, read to the end, return the
                                exit status
    close_input()               end the input (end of file) and return the
                                exit status after reading to the end
    stderr_text                 what the engine wrote on standard error, once
                                it has ended
board_text(fen, colour, unicode) and bitboard_text(fen) give the engine's
board print and bitboard dump of a position, for comparing printed boards.

A read that does not find its text in time raises EngineTimeout, and one
that meets the end of the output raises EngineEnded; both carry the text
read so far.
"""

import codecs
import difflib
import os
import re
import select
import subprocess
import sys
import time
import traceback

# A position line as "fen" prints it.
FEN = re.compile(r"^\S+/\S+ [wb] .*$", re.M)
PROMPT = re.compile(r"#\d+[wb](?: \(f\))?\+?>")
START_UP = re.compile(
    r"Vesk Dorrin version 821 \(x86_64\), built [A-Z][a-z]{2} \d{1,2} \d{4}\n"
    r"Type 'help' for a list of commands and help topics\n"
    r"Machine has \d+ cores?\n"
    r"Locks are implemented as POSIX spinlock\n")
# The engine's answers to "uci" and to "protover 2" (a pattern; %s is the
# opening book file).
UCI_IDENTIFICATION = ("\nid name Vesk Dorrin 821 (x86_64)\nid author Quarvel\n"
                      "option name Hash type spin default 16 min 1 max 2048\n"
                      "option name Threads type spin default 1 min 1 max 16\n"
                      "option name Ponder type check default true\n"
                      "option name MultiPV type spin default 1 min 1 max 32\n"
                      "option name Clear Hash type button\n"
                      "option name Log File type string default <empty>\n"
                      "option name SyzygyPath type string default <empty>\n"
                      "option name SyzygyProbeDepth type spin default 1 min 1 max 100\n"
                      "option name Syzygy50MoveRule type check default true\nuciok\n")
XBOARD_FEATURES = (r'feature setboard=1 smp=1 time=1 sigint=0 colors=0 ping=1 memory=1 analyze=1 pause=1 nps=1 '
                   r'myname="Vesk Dorrin 821" myversion="\[821 [A-Z][a-z]{2} \d{1,2} \d{4} \(x86_64\)\]"\n'
                   r'feature option="Opening book \(polyglot\) -file %s"\n'
                   r'(?:feature egt="syzygy"\n)?'  # when built to read Syzygy tables
                   r'feature done=1\n')


class EngineTimeout(Exception):
    pass


class EngineEnded(Exception):
    pass


class Engine:
    def __init__(self, path, args=(), cwd=None, timeout=10.0):
        self.timeout = timeout
        self.process = subprocess.Popen(
            [path, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, cwd=cwd, bufsize=0)
        self.decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self.buffer = ""
        self.ended = False
        self.stderr_text = ""
        self.status = None

    def __enter__(self):
        return self

    def __exit__(self, kind, value, tb):
        if kind is None:
            status = self.quit() if self.status is None else self.status
            if status != 0:
                raise AssertionError("engine ended with status %r" % status)
        else:
            self.kill()
        return False

    # Writing.
    def send(self, line):
        try:
            self.process.stdin.write((line + "\n").encode())
            self.process.stdin.flush()
        except BrokenPipeError:
            pass

    def send_lines(self, lines):
        for line in lines:
            self.send(line)

    # Reading.
    def _fill(self, deadline):
        """Reads what is there, waiting until the deadline; False at the end."""
        if self.ended:
            return False
        left = deadline - time.monotonic()
        if left <= 0:
            return True
        ready, _, _ = select.select([self.process.stdout], [], [], left)
        if not ready:
            return True
        data = os.read(self.process.stdout.fileno(), 65536)
        if not data:
            self.ended = True
            self.buffer += self.decoder.decode(b"", final=True)
            return False
        self.buffer += self.decoder.decode(data)
        return True

    def read_until(self, pattern, timeout=None):
        deadline = time.monotonic() + (self.timeout if timeout is None else timeout)
        while True:
            if isinstance(pattern, str):
                at = self.buffer.find(pattern)
                end = at + len(pattern) if at >= 0 else -1
            else:
                match = pattern.search(self.buffer)
                end = match.end() if match else -1
            if end >= 0:
                text, self.buffer = self.buffer[:end], self.buffer[end:]
                return text
            if not self._fill(deadline):
                raise EngineEnded("output ended before %r; read:\n%s" % (pattern, self.buffer))
            if time.monotonic() >= deadline:
                raise EngineTimeout("no %r within the time; read:\n%s" % (pattern, self.buffer))

    def read_until_prompt(self, timeout=None):
        return self.read_until(PROMPT, timeout)

    def read_line(self, timeout=None):
        return self.read_until("\n", timeout)[:-1]

    def read_available(self, seconds=0.5):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self._fill(deadline):
            pass
        text, self.buffer = self.buffer, ""
        return text

    def read_to_end(self, timeout=None):
        deadline = time.monotonic() + (self.timeout if timeout is None else timeout)
        while self._fill(deadline):
            if time.monotonic() >= deadline:
                raise EngineTimeout("the engine did not end; read:\n%s" % self.buffer)
        text, self.buffer = self.buffer, ""
        return text

    # Ending.
    def _wait(self, timeout=None):
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        self.status = self.process.wait(self.timeout if timeout is None else timeout)
        self.stderr_text = self.process.stderr.read().decode(errors="replace")
        return self.status

    def quit(self, command="quit", timeout=None):
        self.send(command)
        self.last_output = self.read_to_end(timeout)
        return self._wait(timeout)

    def close_input(self, timeout=None):
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        self.last_output = self.read_to_end(timeout)
        return self._wait(timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


# Board prints, built from the rules of the display rather than taken from
# the engine, for tests that compare a printed board.
ESC = "\x1b"


def squares_of(fen):
    """{square index: piece letter} of a FEN's placement (a1 = 0)."""
    board = {}
    for row, text in enumerate(fen.split()[0].split("/")):
        file = 0
        for c in text:
            if c.isdigit():
                file += int(c)
            else:
                board[(7 - row) * 8 + file] = c
                file += 1
    return board


def board_text(fen, colour=False, unicode=False):
    """The board print of a position, built from the rules of the display."""
    board = squares_of(fen)
    outline = dict(zip("KQRBNP", "\u2654\u2655\u2656\u2657\u2658\u2659"))
    filled = dict(zip("KQRBNP", "\u265a\u265b\u265c\u265d\u265e\u265f"))

    def glyph(c):
        if not unicode:
            return c
        if colour or c.islower():
            return filled[c.upper()]
        return outline[c]

    text = ""
    if colour:
        for rank in range(7, -1, -1):
            text += "%2d" % (rank + 1) + ESC + "[1m"
            for file in range(8):
                sq = rank * 8 + file
                text += ESC + ("[41m" if (rank + file) % 2 == 0 else "[43m")
                if sq in board:
                    c = board[sq]
                    text += ESC + ("[37m" if c.isupper() else "[30m") + glyph(c) + " "
                else:
                    text += "  "
            text += ESC + "[0m\n"
        return text + "  " + "".join("%s " % f for f in "abcdefgh") + "\n"
    line = "+--+--+--+--+--+--+--+--+\n"
    text = line
    for rank in range(7, -1, -1):
        for file in range(8):
            sq = rank * 8 + file
            if sq in board:
                text += "|" + glyph(board[sq]) + " "
            else:
                text += "|" + ("+ " if (rank + file) % 2 == 0 else "  ")
        text += "|\n" + line
    return text


def bitboard_text(fen):
    """The bitboard dump of a position as the FEN reader sets it up."""
    board = squares_of(fen)
    fields = fen.split()
    castling = fields[2] if len(fields) > 2 else "-"
    ep = fields[3] if len(fields) > 3 and fields[3][0].isalpha() else None
    init = {sq for sq, c in board.items() if c.upper() not in "RK"}
    rights = {"K": (4, 7), "Q": (0, 4), "k": (60, 63), "q": (56, 60)}
    for c in castling:
        init.update(rights.get(c, ()))

    def row(squares, rank):
        return "".join("1" if rank * 8 + f in squares else "." for f in range(8))

    white = {sq for sq, c in board.items() if c.isupper()}
    black = {sq for sq, c in board.items() if c.islower()}
    text = "White pieces\tBlack pieces\tUnmoved pieces\tFlipped \tRotated+\tRotated-\n"
    for rank in range(7, -1, -1):
        text += "\t".join([row(white, rank), row(black, rank), row(init, rank)] + ["........"] * 3) + "\n"
    text += "\nPawns     Knights   Bishops   Rooks     Queens    Kings      e.p.\n"
    eps = {"abcdefgh".index(ep[0]) + 8 * (int(ep[1]) - 1)} if ep else set()
    for rank in range(7, -1, -1):
        for kind in "PNBRQK":
            text += row({sq for sq, c in board.items() if c.upper() == kind}, rank) + "  "
        text += row(eps, rank) + "\n"
    return text


def xboard_engine(path, *lines):
    """An engine switched to XBoard mode (its answer, an empty line, read),
    then sent the given lines."""
    e = Engine(path, timeout=10)
    e.read_until_prompt()
    e.send("xboard")
    check_equal(e.read_line(), "", "the empty line of xboard")
    for line in lines:
        e.send(line)
    return e


def run_engine(path, lines, args=(), cwd=None, timeout=60):
    """Runs a whole session: sends every line, then the end of input.
    Returns (standard output, standard error, exit status)."""
    text = "".join(line + "\n" for line in lines)
    done = subprocess.run([path, *args], input=text.encode(), capture_output=True,
                          cwd=cwd, timeout=timeout)
    return (done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace"),
            done.returncode)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def check_equal(actual, expected, what):
    if actual != expected:
        if not isinstance(actual, str) or not isinstance(expected, str):
            raise AssertionError("%s differs:\nexpected %r\nactual   %r" % (what, expected, actual))
        diff = "\n".join(difflib.unified_diff(
            expected.splitlines(), actual.splitlines(), "expected", "actual", lineterm=""))
        raise AssertionError("%s differs:\n%s\nexpected %r\nactual   %r" % (what, diff, expected, actual))


def check_match(pattern, actual, what):
    if not re.fullmatch(pattern, actual, re.S):
        raise AssertionError("%s does not match %r:\n%r" % (what, pattern, actual))


def run_tests(namespace):
    if len(sys.argv) < 2:
        sys.exit("usage: %s ENGINE_PATH" % sys.argv[0])
    engine = os.path.abspath(sys.argv[1])
    tests = [(name, f) for name, f in namespace.items() if name.startswith("test_") and callable(f)]
    failed = 0
    for name, test in tests:
        try:
            test(engine)
            print("PASS", name)
        except Exception:
            failed += 1
            print("FAIL", name)
            traceback.print_exc(file=sys.stdout)
    print("%d of %d passed" % (len(tests) - failed, len(tests)))
    sys.exit(1 if failed else 0)
