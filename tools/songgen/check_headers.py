#!/usr/bin/env python3
"""check_headers: asks tolka-render --info what it reads from each pack song's
header and compares that with the song's plan (title, channels, order count,
period table, speed, BPM). A field written in the wrong place would make
every player agree on the wrong song, so this is checked against the plan.

  check_headers.py --render PATH MUSIC_DIR
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from songs import SONGS  # noqa: E402
from compose import LAYOUT  # noqa: E402

PROGRAM = "check_headers"


def expected(plan):
    return {
        "title": plan.title,
        "channels": str(LAYOUT[plan.style].count),
        "song length": f"{len(plan.form)} (restart at 0)",
        "period table": "linear" if plan.linear else "Amiga",
        "speed": str(plan.speed),
        "BPM": str(plan.bpm),
    }


def main(argv):
    parser = argparse.ArgumentParser(prog=PROGRAM, description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--render", required=True, help="the tolka-render program")
    parser.add_argument("music", help="the pack's music folder")
    args = parser.parse_args(argv)
    failures = 0
    for plan in SONGS:
        path = os.path.join(args.music, plan.file)
        result = subprocess.run([args.render, "--info", path], capture_output=True, text=True,
                                check=False)
        if result.returncode != 0:
            print(f"{PROGRAM}: {path}: refused: {result.stderr.strip()}", file=sys.stderr)
            failures += 1
            continue
        facts = dict(line.split(": ", 1) for line in result.stdout.splitlines() if ": " in line)
        for key, value in expected(plan).items():
            if facts.get(key) != value:
                print(f"{PROGRAM}: {path}: {key} is {facts.get(key)!r}, planned {value!r}",
                      file=sys.stderr)
                failures += 1
        if len(plan.title) > 20 or not plan.title.isprintable():
            print(f"{PROGRAM}: {path}: title must be 1..20 printable characters",
                  file=sys.stderr)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
