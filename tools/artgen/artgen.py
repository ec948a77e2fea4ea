#!/usr/bin/env python3
"""artgen: draws the pack's art files, deterministically.

  artgen.py --out DIR       write the nine .asc files into DIR
  artgen.py --check DIR     compare the files in DIR with what is drawn now

Every file is code page 437 text with CR LF line ends, at most 80 columns,
using only the codes 32..223 (the range the viewer's 437 font has cells for).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pieces  # noqa: E402

PROGRAM = "artgen"
MAX_COLUMNS = 80


def encode(lines, name):
    """The art as bytes; refuses text the viewer could not draw."""
    out = bytearray()
    for number, line in enumerate(lines, 1):
        raw = line.rstrip().encode("cp437")
        if len(raw) > MAX_COLUMNS:
            raise ValueError(f"{name}: line {number} has {len(raw)} columns")
        bad = [b for b in raw if not 32 <= b <= 223 or b == 169]
        if bad:
            raise ValueError(f"{name}: line {number} has codes {sorted(set(bad))}")
        out += raw + b"\r\n"
    return bytes(out)


def main(argv):
    parser = argparse.ArgumentParser(prog=PROGRAM, description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--out", metavar="DIR")
    group.add_argument("--check", metavar="DIR")
    parser.add_argument("names", nargs="*", help="only these files (default: all)")
    args = parser.parse_args(argv)
    failures = 0
    for name, draw in pieces.PIECES:
        if args.names and name not in args.names:
            continue
        try:
            data = encode(draw(), name)
        except (ValueError, UnicodeEncodeError) as error:
            print(f"{PROGRAM}: {error}", file=sys.stderr)
            failures += 1
            continue
        path = os.path.join(args.out or args.check, name)
        try:
            if args.out:
                os.makedirs(args.out, exist_ok=True)
                with open(path, "wb") as f:
                    f.write(data)
            else:
                with open(path, "rb") as f:
                    if f.read() != data:
                        print(f"{PROGRAM}: {path}: differs from what the generator draws",
                              file=sys.stderr)
                        failures += 1
        except OSError as error:
            print(f"{PROGRAM}: {path}: {error.strerror}", file=sys.stderr)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
