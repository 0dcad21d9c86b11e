#!/usr/bin/env python3
"""Prints the dependencies between the engine's modules.

    python3 scripts/module_deps.py [--build BUILD] [--verbose]

A module is a folder of src/ (src/misc and src/hash count one module per
file pair, as they hold unrelated pieces), plus include/ for the shared
headers. Each module sits on a layer, from the shared headers at the bottom
to the command interface at the top; a dependency should point down or stay
on its layer.

Dependencies come from two sources:
- includes: a file of module A includes a header of module B;
- calls: an object file of module A uses a function or variable defined in
  an object file of module B (read with nm from BUILD, the CMake build
  folder, when given; inline functions of headers are not counted).

The listing shows every dependency between modules with its counts, marks
those that point up a layer (with the files and names behind them), and
lists the circles between files: groups of file pairs (x.cpp with x.h)
that reach one another through calls and includes, inside a module or
across modules.
"""

import argparse
import collections
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Bottom to top. A module not named here is reported as unplaced.
LAYERS = [
    ("shared headers and platform", ["include", "misc/genrand", "misc/softexp", "misc/keypressed",
                                     "misc/input_reader", "hash/hashkey"]),
    ("board and rules", ["rules"]),
    ("position text and book files", ["import", "export", "pg_book"]),
    ("opening book", ["book"]),
    ("evaluation", ["eval"]),
    # The clock is read by the search threads as well as by the root driver.
    ("search and clock", ["hash/hashtable", "search", "smp", "timer"]),
    ("engine control", ["computer"]),
    ("command interface", ["interface"]),
]
LAYER_OF = {module: i for i, (_, modules) in enumerate(LAYERS) for module in modules}
SPLIT_FOLDERS = {"misc", "hash"}  # one module per file pair
INCLUDE_RE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def unit_of(path):
    """The file pair of a path relative to ROOT: src/rules/movegen."""
    return os.path.splitext(path)[0]


def module_of(path):
    parts = path.split("/")
    if parts[0] == "include":
        return "include"
    if parts[0] == "src" and len(parts) >= 3:
        if parts[1] in SPLIT_FOLDERS:
            return parts[1] + "/" + os.path.splitext(parts[2])[0]
        return parts[1]
    return None


def source_files():
    files = []
    for top in ("src", "include"):
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    files.append(os.path.relpath(os.path.join(folder, name), ROOT))
    return sorted(files)


def resolve_include(including, target, known):
    """The tree file an include names, or None for a system header."""
    here = os.path.dirname(including)
    for candidate in (os.path.join(here, target), os.path.join("include", target), os.path.join("src", target)):
        candidate = os.path.normpath(candidate)
        if candidate in known:
            return candidate
    return None


def include_edges(files):
    known = set(files)
    edges = []  # (from file, to file)
    for path in files:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            text = f.read()
        for target in INCLUDE_RE.findall(text):
            resolved = resolve_include(path, target, known)
            if resolved:
                edges.append((path, resolved))
    return edges


def object_files(build):
    objects = {}
    for folder, _, names in os.walk(build):
        if "/vesk_popcnt.dir/" not in folder + "/":
            continue
        for name in names:
            if name.endswith(".cpp.o"):
                full = os.path.join(folder, name)
                rel = full.split("/vesk_popcnt.dir/", 1)[1][: -len(".o")]
                objects[rel] = full
    return objects


def read_symbols(path):
    """(defined, used) symbol names of an object file; weak symbols (inline
    functions and templates of headers) are left out."""
    out = subprocess.run(["nm", path], capture_output=True, text=True, check=True).stdout
    defined, used = set(), set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 2 and fields[0] == "U":
            used.add(fields[1])
        elif len(fields) == 3 and fields[1] in "TDBRtdbr" and fields[1].isupper():
            defined.add(fields[2])
    return defined, used


def demangle(names):
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout
    return dict(zip(names, out.splitlines()))


def call_edges(build):
    objects = object_files(build)
    defined_in, uses = {}, {}
    for source, obj in objects.items():
        defined, used = read_symbols(obj)
        for name in defined:
            defined_in[name] = source
        uses[source] = used
    edges = []  # (from file, to file, symbol)
    call_edges.defined_in = defined_in
    for source, used in uses.items():
        for name in used:
            target = defined_in.get(name)
            if target and target != source:
                edges.append((source, target, name))
    return edges


DECLARATION_RE = re.compile(r"^(?!\s|#|//|return|typedef|inline|static|constexpr)[\w:<>*&, ]*?\b(\w+)\([^;{]*\)\s*;", re.M)


def headers_by_definers(files, defined_in, names):
    """For each header, the file pairs that define the functions it declares."""
    definer = {}
    for symbol, source in defined_in.items():
        plain = re.sub(r"\(.*", "", names.get(symbol, symbol))
        definer.setdefault(plain, set()).add(unit_of(source))
    result = {}
    for path in files:
        if not path.endswith(".h"):
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            text = f.read()
        owners = collections.defaultdict(set)
        for name in DECLARATION_RE.findall(text):
            for unit in definer.get(name, ()):
                owners[unit].add(name)
        result[path] = owners
    return result


def strongly_connected(nodes, successors):
    """Tarjan's groups of nodes that reach one another."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in successors.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return sorted(groups)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", help="CMake build folder, for the calls between object files")
    parser.add_argument("--verbose", action="store_true", help="show the evidence of every dependency")
    args = parser.parse_args()

    files = source_files()
    includes = include_edges(files)
    calls = call_edges(args.build) if args.build else []
    defined_in = getattr(call_edges, "defined_in", {}) if args.build else {}
    names = demangle(sorted({symbol for _, _, symbol in calls} | set(defined_in)))

    # Evidence per module pair.
    evidence = collections.defaultdict(lambda: {"includes": set(), "calls": set()})
    unit_successors = collections.defaultdict(set)
    for a, b in includes:
        ma, mb = module_of(a), module_of(b)
        ua, ub = unit_of(a), unit_of(b)
        if ua != ub:
            # A header of the shared folder names no owner; only a header
            # of a module's own pair ties files together.
            unit_successors[ua].add(ub)
        if ma != mb:
            evidence[(ma, mb)]["includes"].add(f"{a} includes {b}")
    for a, b, symbol in calls:
        ma, mb = module_of(a), module_of(b)
        unit_successors[unit_of(a)].add(unit_of(b))
        if ma != mb:
            short = re.sub(r"\(.*", "", names.get(symbol, symbol))
            evidence[(ma, mb)]["calls"].add(f"{a} uses {short} ({b})")

    modules = sorted({module_of(f) for f in files})
    unplaced = [m for m in modules if m not in LAYER_OF]

    print("Layers, bottom to top:")
    for i, (title, members) in enumerate(LAYERS):
        present = [m for m in members if m in modules]
        print(f"  {i} {title}: {', '.join(present)}")
    if unplaced:
        print(f"  unplaced: {', '.join(unplaced)}")
    print()

    print("Dependencies between modules (includes, calls):")
    upward = []
    for (ma, mb), ev in sorted(evidence.items(), key=lambda kv: (LAYER_OF.get(kv[0][0], 99), kv[0])):
        up = LAYER_OF.get(mb, -1) > LAYER_OF.get(ma, 99)
        mark = "  UP" if up else ""
        print(f"  {ma:18} -> {mb:18} {len(ev['includes']):3} {len(ev['calls']):3}{mark}")
        if up:
            upward.append((ma, mb))
        if args.verbose or up:
            for line in sorted(ev["includes"]) + sorted(ev["calls"]):
                print(f"      {line}")
    print()

    nodes = set(unit_successors) | {u for s in unit_successors.values() for u in s}
    circles = strongly_connected(nodes, unit_successors)
    print("Circles between files (each group reaches itself through calls and includes):")
    for group in circles:
        print("  " + " <-> ".join(group))
    if not circles:
        print("  none")
    print()

    if args.build:
        print("Headers that declare functions of other files than their own pair:")
        spread = 0
        for header, owners in sorted(headers_by_definers(files, defined_in, names).items()):
            others = {u: n for u, n in owners.items() if u != unit_of(header)}
            if not others:
                continue
            spread += 1
            print(f"  {header}: {len(others)} ({', '.join(sorted(u.split('/', 1)[1] for u in others))})")
            if args.verbose:
                for unit, declared in sorted(others.items()):
                    print(f"      {unit}: {', '.join(sorted(declared))}")
        print()

    source = "includes and calls" if args.build else "includes"
    print(f"{len(modules)} modules on {len(LAYERS)} layers, {len(evidence)} dependencies between them "
          f"(from {source}), {len(upward)} pointing up a layer, {len(circles)} circles between files")


if __name__ == "__main__":
    main()
