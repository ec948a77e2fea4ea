#!/usr/bin/env python3
"""Generates the viewer's glyph sheets and art fonts as C++ data.

Font437 (codes 32..223, code page 437 shapes) comes from unscii-8.hex through
the code page 437 to Unicode mapping; FontLatin1 (codes 32..255, Latin-1
shapes) comes from the PSF1 font Lat15-VGA8 through its Unicode table. The
art fonts (all 256 code page 437 codes, 8 x 16 from unscii-16.hex and 8 x 8
from unscii-8.hex) come through the same mapping; the graphics of codes 1..31
and 127 are looked up at their usual Unicode code points.

Usage: fontgen.py [--fonts DIR] [--out DIR] [--check]
With --check nothing is written: the exit status says whether the files in
the output folder are what this program makes (77 when the fonts are absent).
"""

import argparse
import gzip
import os
import sys
import tempfile

PROG = "fontgen"
HOLLOW_BOX = [0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00]
EMPTY = [0] * 8


def fail(message):
    print(f"{PROG}: {message}", file=sys.stderr)
    sys.exit(1)


def read_unscii(path, height=8):
    glyphs = {}
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            code, _, bits = line.partition(":")
            if len(bits) != 2 * height:
                continue  # wider glyphs are not 8 pixels wide
            try:
                glyphs[int(code, 16)] = list(bytes.fromhex(bits))
            except ValueError:
                fail(f"{path}:{number}: malformed line")
    return glyphs


def read_psf1(path):
    data = gzip.open(path).read()
    if len(data) < 4 or data[0:2] != b"\x36\x04":
        fail(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    if height != 8:
        fail(f"{path}: glyphs are {height} rows high, not 8")
    count = 512 if mode & 1 else 256
    if not mode & 2:
        fail(f"{path}: no Unicode table")
    table_start = 4 + count * 8
    bitmaps = [list(data[4 + i * 8:12 + i * 8]) for i in range(count)]
    glyphs = {}
    pos, glyph = table_start, 0
    in_sequence = False
    while pos + 1 < len(data) and glyph < count:
        value = data[pos] | data[pos + 1] << 8
        pos += 2
        if value == 0xFFFF:
            glyph += 1
            in_sequence = False
        elif value == 0xFFFE:
            in_sequence = True
        elif not in_sequence:
            glyphs.setdefault(value, bitmaps[glyph])
    return glyphs


def cp437_char(code):
    return bytes([code]).decode("cp437")


def mirrored(rows):
    return [int(f"{row:08b}"[::-1], 2) for row in rows]


# The graphics that code page 437 shows for the control codes 1..31, by
# their usual Unicode code points (the codec maps these codes to controls).
CONTROL_GRAPHICS = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
HOUSE = 0x2302

# Shapes unscii lacks, drawn here: rows of the 8 x 8 shape; the 8 x 16 shape
# is the same rows placed four rows down.
HAND_DRAWN = {
    0x263C: [0x10, 0x54, 0x38, 0xEE, 0x38, 0x54, 0x10, 0x00],  # sun with rays
    HOUSE: [0x10, 0x28, 0x44, 0x82, 0x82, 0x82, 0xFE, 0x00],   # house
    0x2219: [0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00],  # bullet operator
}


def art_point(code):
    """The Unicode code point whose shape code page 437 shows for `code`."""
    if code < 32:
        return CONTROL_GRAPHICS[code]
    if code == 127:
        return HOUSE
    return ord(cp437_char(code))


def cp437_shape(code, point, glyphs, height):
    if point in glyphs:
        return glyphs[point]
    if point == 0x2310:
        # Reversed not sign: the not sign drawn the other way round.
        return mirrored(glyphs[0x00AC])
    if point in HAND_DRAWN:
        rows = HAND_DRAWN[point]
        return rows if height == 8 else [0] * 4 + rows[:7] + [0] * 5
    fail(f"unscii has no {height}-row shape for code page 437 code {code} (U+{point:04X})")


def art_font_cells(unscii, height):
    empty = [0] * height
    return [(code, empty if code in (0, 32, 255) else
             cp437_shape(code, art_point(code), unscii, height)) for code in range(256)]


def font437_cells(unscii):
    cells = []
    for code in range(32, 224):
        if code in (32, 127):  # space and DEL
            cells.append((code, EMPTY))
            continue
        cells.append((code, cp437_shape(code, ord(cp437_char(code)), unscii, 8)))
    return cells


def latin1_cells(psf):
    cells = []
    for code in range(32, 256):
        if code in (32, 127, 160):
            cells.append((code, EMPTY))
        elif 128 <= code <= 159:
            cells.append((code, HOLLOW_BOX))
        elif code in psf:
            cells.append((code, psf[code]))
        else:
            fail(f"Lat15-VGA8 has no shape for Latin-1 code {code}")
    return cells


def describe(code, shape_char):
    if shape_char.isprintable() and shape_char not in "\\":
        return f"{code} '{shape_char}'"
    return f"{code}"


def emit(path, name, cells, char_of):
    lines = [
        f"// Generated by tools/fontgen/fontgen.py; do not edit. Sources and",
        f"// licences: viewer/assets/FONTS.md.",
        '#include "viewer/assets/font_sheet_builder.h"',
        '#include "viewer/assets/font_sheets.h"',
        "",
        "namespace tolka {",
        "namespace {",
        "",
        f"// One cell per code from {cells[0][0]}, eight rows, leftmost pixel in the top bit.",
        f"constexpr uint8_t {name}Bits[{len(cells)}][8] = {{",
    ]
    for code, rows in cells:
        hexrows = ", ".join(f"0x{r:02X}" for r in rows)
        lines.append(f"    {{{hexrows}}},  // {describe(code, char_of(code))}")
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        f"const std::array<uint8_t, 8 * {len(cells) * 8}> {name}Sheet = expand_glyph_bits({name}Bits);",
        "",
        "}  // namespace tolka",
        "",
    ]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def art_char(code):
    return chr(art_point(code)) if code not in (0, 32, 255) else " "


def emit_art_fonts(path, fonts):
    """fonts: (name, height, cells) of each art font, all 256 codes."""
    lines = [
        "// Generated by tools/fontgen/fontgen.py; do not edit. Sources and",
        "// licences: viewer/assets/FONTS.md.",
        '#include "viewer/assets/art_fonts.h"',
        "",
        "// One glyph a line, wider than the format's limit.",
        "// clang-format off",
        "namespace tolka {",
    ]
    for name, height, cells in fonts:
        lines += [
            "",
            f"// Code page 437, codes 0..255, {height} rows a glyph, leftmost pixel in the top bit.",
            f"const uint8_t {name}[256][{height}] = {{",
        ]
        for code, rows in cells:
            hexrows = ", ".join(f"0x{r:02X}" for r in rows)
            lines.append(f"    {{{hexrows}}},  // {describe(code, art_char(code))}")
        lines.append("};")
    lines += ["", "}  // namespace tolka", "// clang-format on", ""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


OUTPUTS = ("font437_sheet.cpp", "font_latin1_sheet.cpp", "art_fonts.cpp")


def generate(fonts, out):
    unscii = read_unscii(os.path.join(fonts, "unscii-8.hex"))
    unscii16 = read_unscii(os.path.join(fonts, "unscii-16.hex"), 16)
    psf = read_psf1(os.path.join(fonts, "Lat15-VGA8.psf.gz"))
    emit(os.path.join(out, "font437_sheet.cpp"), "Font437", font437_cells(unscii), cp437_char)
    emit(os.path.join(out, "font_latin1_sheet.cpp"), "FontLatin1", latin1_cells(psf),
         lambda code: bytes([code]).decode("latin-1"))
    emit_art_fonts(os.path.join(out, "art_fonts.cpp"),
                   [("ArtFont8x16", 16, art_font_cells(unscii16, 16)),
                    ("ArtFont8x8", 8, art_font_cells(unscii, 8))])


def check(fonts, out):
    with tempfile.TemporaryDirectory() as scratch:
        generate(fonts, scratch)
        stale = []
        for name in OUTPUTS:
            with open(os.path.join(scratch, name), "rb") as made, \
                    open(os.path.join(out, name), "rb") as committed:
                if made.read() != committed.read():
                    stale.append(name)
    if stale:
        print(f"{PROG}: not what the fonts make: {', '.join(stale)}", file=sys.stderr)
        return 1
    return 0


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(prog=PROG, description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fonts", default=os.path.join(os.path.dirname(root), "shared", "fonts"),
                        help="folder with unscii-8.hex, unscii-16.hex and Lat15-VGA8.psf.gz "
                             "(default: ../shared/fonts beside the repository)")
    parser.add_argument("--out", default=os.path.join(root, "viewer", "assets"),
                        help="folder for the generated C++ files")
    parser.add_argument("--check", action="store_true",
                        help="compare with the files in --out instead of writing them")
    args = parser.parse_args()
    for name in ("unscii-8.hex", "unscii-16.hex", "Lat15-VGA8.psf.gz"):
        if not os.path.isfile(os.path.join(args.fonts, name)):
            if args.check:
                print(f"{PROG}: {os.path.join(args.fonts, name)}: no such file; nothing checked",
                      file=sys.stderr)
                return 77
            fail(f"{os.path.join(args.fonts, name)}: no such file")
    if args.check:
        return check(args.fonts, args.out)
    generate(args.fonts, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
