#!/usr/bin/env python3
"""preview: draws an art file as the viewer would (8x8 cells, each column in
its colour ramp colour) into a PNG, using an 8x8 font in .hex form.

  preview.py [--latin1] [--mono] [--font unscii-8.hex] ART.asc OUT.png

Needs ImageMagick's `convert` to turn the picture into PNG.
"""

import argparse
import os
import subprocess
import sys
import tempfile

PROGRAM = "preview"
# The shared fonts folder beside the repository (../shared/fonts).
REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_FONT = os.path.join(os.path.dirname(REPOSITORY), "shared", "fonts", "unscii-8.hex")

# The viewer's colour ramp as runs of (first, last, red, green, blue).
RAMP_RUNS = [
    (0, 0, 0x00, 0x00, 0x00), (1, 1, 0x00, 0x00, 0xFF), (2, 4, 0x1A, 0x00, 0xFF),
    (5, 7, 0x33, 0x00, 0xFF), (8, 10, 0x4D, 0x00, 0xFF), (11, 13, 0x66, 0x00, 0xFF),
    (14, 16, 0x80, 0x00, 0xFF), (17, 19, 0x99, 0x00, 0xFF), (20, 22, 0xB3, 0x00, 0xFF),
    (23, 25, 0xCC, 0x00, 0xFF), (26, 28, 0xE6, 0x00, 0xFF), (29, 32, 0xFF, 0x00, 0xFF),
    (33, 35, 0xFF, 0x00, 0xE6), (36, 37, 0xFF, 0x00, 0xCC), (38, 40, 0xFF, 0x00, 0xB3),
    (41, 43, 0xFF, 0x00, 0x99), (44, 46, 0xFF, 0x00, 0x80), (47, 49, 0xFF, 0x00, 0x66),
    (50, 52, 0xFF, 0x00, 0x4D), (53, 55, 0xFF, 0x00, 0x33), (56, 58, 0xFF, 0x00, 0x1A),
    (59, 60, 0xFF, 0x00, 0x00), (61, 63, 0xFF, 0x1A, 0x00), (64, 66, 0xFF, 0x33, 0x00),
    (67, 69, 0xFF, 0x4D, 0x00), (70, 71, 0xFF, 0x66, 0x00), (72, 74, 0xFF, 0x80, 0x00),
    (75, 77, 0xFF, 0x99, 0x00), (78, 80, 0xFF, 0xB3, 0x00), (81, 83, 0xFF, 0xCC, 0x00),
    (84, 86, 0xFF, 0xE6, 0x00), (87, 89, 0xFF, 0xFF, 0x00), (90, 92, 0xE6, 0xFF, 0x00),
    (93, 95, 0xCC, 0xFF, 0x00), (96, 98, 0xB3, 0xFF, 0x00), (99, 101, 0x99, 0xFF, 0x00),
    (102, 104, 0x80, 0xFF, 0x00), (105, 106, 0x66, 0xFF, 0x00), (107, 109, 0x4D, 0xFF, 0x00),
    (110, 112, 0x33, 0xFF, 0x00), (113, 115, 0x1A, 0xFF, 0x00), (116, 119, 0x00, 0xFF, 0x00),
    (120, 122, 0x00, 0xFF, 0x1A), (123, 125, 0x00, 0xFF, 0x33), (126, 128, 0x00, 0xFF, 0x4D),
    (129, 131, 0x00, 0xFF, 0x66), (132, 134, 0x00, 0xFF, 0x80), (135, 137, 0x00, 0xFF, 0x99),
    (138, 140, 0x00, 0xFF, 0xB3), (141, 142, 0x00, 0xFF, 0xCC), (143, 145, 0x00, 0xFF, 0xE6),
    (146, 147, 0x00, 0xFF, 0xFF), (148, 150, 0x00, 0xE6, 0xFF), (151, 153, 0x00, 0xCC, 0xFF),
    (154, 156, 0x00, 0xB3, 0xFF), (157, 159, 0x00, 0x99, 0xFF), (160, 162, 0x00, 0x80, 0xFF),
    (163, 165, 0x00, 0x66, 0xFF), (166, 168, 0x00, 0x4D, 0xFF), (169, 171, 0x00, 0x33, 0xFF),
    (172, 174, 0x00, 0x1A, 0xFF), (175, 175, 0x00, 0x00, 0xFF),
]


def ramp_bytes():
    out = bytearray(528)
    for first, last, r, g, b in RAMP_RUNS:
        for k in range(first, last + 1):
            out[3 * k:3 * k + 3] = bytes([b, g, r])
    return out


def column_colours(mono):
    if mono:
        return [(255, 255, 255)] * 200
    ramp, colours, offset = ramp_bytes(), [], 35
    for _ in range(200):
        o = 0 if offset >= 525 else offset
        colours.append((ramp[o + 2], ramp[o + 1], ramp[o]))
        offset += 12
        if offset >= 520:
            offset = 35
    return colours


def load_font(path):
    glyphs = {}
    with open(path) as f:
        for line in f:
            code, _, bits = line.strip().partition(":")
            if len(bits) == 16:
                glyphs[int(code, 16)] = [int(bits[i:i + 2], 16) for i in range(0, 16, 2)]
    return glyphs


def lines_of(data):
    return data.replace(b"\r\n", b"\n").split(b"\n")


def main(argv):
    parser = argparse.ArgumentParser(prog=PROGRAM, description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--latin1", action="store_true", help="decode as Latin-1, not 437")
    parser.add_argument("--mono", action="store_true", help="white ink instead of the ramp")
    parser.add_argument("--font", default=DEFAULT_FONT)
    parser.add_argument("art")
    parser.add_argument("png")
    args = parser.parse_args(argv)
    try:
        glyphs = load_font(args.font)
        with open(args.art, "rb") as f:
            lines = lines_of(f.read())
    except OSError as error:
        print(f"{PROGRAM}: {error.filename}: {error.strerror}", file=sys.stderr)
        return 1
    codec = "latin-1" if args.latin1 else "cp437"
    colours = column_colours(args.mono)
    width, height = 640, 8 * len(lines)
    pixels = bytearray(width * height * 3)
    for row, line in enumerate(lines):
        for col, char in enumerate(line.decode(codec)[:80]):
            bits = glyphs.get(ord(char), [0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF])
            for y in range(8):
                for x in range(8):
                    if bits[y] & (0x80 >> x):
                        at = ((row * 8 + y) * width + col * 8 + x) * 3
                        pixels[at:at + 3] = bytes(colours[col])
    with tempfile.NamedTemporaryFile(suffix=".ppm", delete=False) as ppm:
        ppm.write(b"P6 %d %d 255\n" % (width, height) + bytes(pixels))
    try:
        subprocess.run(["convert", ppm.name, args.png], check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"{PROGRAM}: convert failed: {error}", file=sys.stderr)
        return 1
    finally:
        os.unlink(ppm.name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
