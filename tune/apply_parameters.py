#!/usr/bin/env python3
"""Copies a tuner state file's values into the "tuned" columns (middlegame
and endgame halves) of the parameter table (include/eval_parameters.h), or
restores them from the "classic" one. A line NAME sets both halves, NAME_MG
or NAME_EG one of them.

  tune/apply_parameters.py STATE.txt   the tuner's values become the default
                                       (a state file, or a set kept in tune/sets)
  tune/apply_parameters.py --classic   the hand-set values become the default
"""
import pathlib
import re
import sys

table = pathlib.Path(__file__).resolve().parent.parent / "include" / "eval_parameters.h"
# An entry and the spaces before its line continuation, which stays in the
# column it had, so that a longer or shorter value does not shift it.
entry = re.compile(r"X\((\w+), (-?\d+), (-?\d+), (-?\d+), (-?\d+), (-?\d+)\)( *)(?=\\|$)", re.M)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    values = {}
    if sys.argv[1] != "--classic":
        # The tuner's state file: a "K ..." line, then NAME VALUE STEP lines;
        # lines starting with "#" are comments.
        for line in pathlib.Path(sys.argv[1]).read_text().splitlines():
            if not line.strip() or line.startswith("#") or line.startswith("K "):
                continue
            name, value, _step = line.split()
            values[name] = int(value)
    text = table.read_text()
    changed = 0

    def replace(m):
        nonlocal changed
        name, classic, tuned, tuned_eg, low, high, spaces = m.groups()
        if values:
            both = values.get(name)
            new = values.get(name + "_MG", int(classic) if both is None else both)
            new_eg = values.get(name + "_EG", int(classic) if both is None else both)
        else:
            new = new_eg = int(classic)
        for half in (new, new_eg):
            if not int(low) <= half <= int(high):
                sys.exit(f"{name} = {half} lies outside {low}..{high}")
        changed += (new != int(tuned)) + (new_eg != int(tuned_eg))
        text = f"X({name}, {classic}, {new}, {new_eg}, {low}, {high})"
        if not spaces:
            return text
        return text + " " * max(1, len(m.group(0)) - len(text))

    text = entry.sub(replace, text)
    table.write_text(text)
    print(f"{changed} tuned values changed")


if __name__ == "__main__":
    main()
