#!/usr/bin/env python3
"""songgen: composes the pack's songs into XM files, deterministically.

  songgen.py --out DIR      write every song below DIR (brisk/..., lumen/...)
  songgen.py --check DIR    compose in memory and compare with the files in DIR
  songgen.py --list         print titles, lengths and sizes
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from compose import Composer, Grid  # noqa: E402
from songs import SONGS  # noqa: E402
from synth import Rng, build_kit  # noqa: E402
from xmfile import Module, write_module  # noqa: E402

PROGRAM = "songgen"
MELODIC = ("A", "A2", "B", "B2", "outro")


def render_section(comp, name, next_order):
    plan, ch = comp.plan, comp.ch
    g = Grid(ch.count)
    letter = "B" if name.startswith("B") else "A"
    chords = plan.progressions[letter]
    if name in MELODIC:
        notes = comp.melody(chords, letter, name.endswith("2") or name == "outro")
        comp.write_lead(g, notes, 52 if comp.brisk else 46, name)
        comp.write_echo(g, notes, 24 if comp.brisk else 22)
    comp.write_bass(g, chords, name)
    if comp.brisk:
        comp.write_arp_chords(g, chords, name)
    if not comp.brisk or name in ("B", "B2", "break"):
        comp.write_pads(g, chords, name)
    if name in ("B", "B2"):
        comp.write_bells(g, chords)
    comp.write_drums(g, name)
    if name == "break":
        comp.riser(g, 32 if "patloop" in plan.extras else 48)
    comp.control(g, name, next_order)
    return g.cells


def compose(plan):
    """The song's Module, built from its plan alone."""
    rng = Rng(plan.seed)
    kit = build_kit(plan.style, rng)
    numbers = {name: i + 1 for i, name in enumerate(kit)}
    comp = Composer(plan, rng, numbers)
    sections = list(dict.fromkeys(plan.form))
    after_break = plan.form.index("break") + 1 if "break" in plan.form else None
    patterns = [render_section(comp, name, after_break) for name in sections]
    return Module(plan.title, comp.ch.count, plan.speed, plan.bpm, plan.linear,
                  [sections.index(name) for name in plan.form], patterns, list(kit.values()))


def seconds(module):
    """Playing time until the song loops, following speed, tempo, breaks,
    pattern loops and pattern delays."""
    speed, bpm, total = module.speed, module.bpm, 0.0
    order, start_row, seen = 0, 0, set()
    while order < len(module.orders) and (order, start_row) not in seen:
        seen.add((order, start_row))
        rows = module.patterns[module.orders[order]]
        next_order, next_row = order + 1, 0
        loop_row, loop_count, row = 0, 0, start_row
        while row < len(rows):
            delay, go_to, stop = 0, None, False
            for _, _, _, eff, param in rows[row]:
                x, y = param >> 4, param & 15
                if eff == 0xF and param:
                    speed, bpm = (param, bpm) if param < 32 else (speed, param)
                elif eff == 0xB:
                    next_order, next_row, stop = param, 0, True
                elif eff == 0xD:
                    next_row, stop = 10 * x + y, True
                elif eff == 0xE and x == 0xE:
                    delay = y
                elif eff == 0xE and x == 6:
                    if y == 0:
                        loop_row = row
                    elif loop_count == 0 or loop_count > 1:
                        loop_count = y if loop_count == 0 else loop_count - 1
                        go_to = loop_row
                    else:
                        loop_count = 0
            total += speed * (1 + delay) * 2.5 / bpm
            if stop:
                break
            row = go_to if go_to is not None else row + 1
        order, start_row = next_order, next_row
    return total


def used_commands(module):
    """Effect numbers (with E sub-effects as 0xE0 + x) and volume-column
    command groups (0x10 set, 0x60..0xF0 commands) that the song uses."""
    effects, column = set(), set()
    for rows in module.patterns:
        for row in rows:
            for _, _, volume, eff, param in row:
                if eff == 0xE:
                    effects.add(0xE0 + (param >> 4))
                elif eff or param:
                    effects.add(eff)
                if volume >= 0x10:
                    column.add(0x10 if volume <= 0x50 else volume & 0xF0)
    return effects, column


# Between them the songs exercise every pattern effect and volume-column
# command the player performs.
EXPECTED_EFFECTS = set(range(0x0, 0xE)) | {0xF, 0x10, 0x11, 0x14, 0x15, 0x19, 0x1B, 0x1D, 0x21} | \
    {0xE0 + x for x in (1, 2, 4, 5, 6, 7, 8, 9, 0xA, 0xB, 0xC, 0xD, 0xE)}
EXPECTED_COLUMN = {0x10} | set(range(0x60, 0x100, 0x10))


def missing_commands(modules):
    effects, column = set(), set()
    for module in modules:
        used = used_commands(module)
        effects |= used[0]
        column |= used[1]
    return sorted(EXPECTED_EFFECTS - effects), sorted(EXPECTED_COLUMN - column)


def main(argv):
    parser = argparse.ArgumentParser(prog=PROGRAM, description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--out", metavar="DIR", help="write the songs below DIR")
    group.add_argument("--check", metavar="DIR", help="compare the songs in DIR byte for byte")
    group.add_argument("--list", action="store_true", help="print titles, lengths and sizes")
    args = parser.parse_args(argv)

    failures = 0
    modules = [compose(plan) for plan in SONGS]
    effects, column = missing_commands(modules)
    if effects or column:
        print(f"{PROGRAM}: no song uses effects {[hex(e) for e in effects]} "
              f"or volume commands {[hex(c) for c in column]}", file=sys.stderr)
        failures += 1
    for plan, module in zip(SONGS, modules):
        data = write_module(module)
        length = seconds(module)
        if not 60 <= length <= 240:
            print(f"{PROGRAM}: {plan.file}: plays {length:.0f} s, outside 1 to 4 minutes",
                  file=sys.stderr)
            failures += 1
        if args.list:
            print(f"{plan.file:22} {plan.title:20} {length:6.1f} s {len(data):7d} bytes")
        elif args.out:
            path = os.path.join(args.out, plan.file)
            try:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as out:
                    out.write(data)
            except OSError as error:
                print(f"{PROGRAM}: {path}: {error.strerror}", file=sys.stderr)
                failures += 1
        else:
            path = os.path.join(args.check, plan.file)
            try:
                with open(path, "rb") as existing:
                    same = existing.read() == data
            except OSError as error:
                print(f"{PROGRAM}: {path}: {error.strerror}", file=sys.stderr)
                failures += 1
                continue
            if not same:
                print(f"{PROGRAM}: {path}: differs from what the generator composes",
                      file=sys.stderr)
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
