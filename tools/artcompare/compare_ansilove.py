#!/usr/bin/env python3
"""Compares the art decoders with ansilove, cell by cell.

Writes our own ANSI, BIN and XBin files that cover every feature of the
decoders (or takes the files given), renders each with ansilove (using what
SAUCE says, -S) and with art-cells, and compares the size in characters and,
per cell, the foreground and background colour read from ansilove's picture.
"""
import argparse
import collections
import glob
import os
import struct
import subprocess
import sys
import tempfile

ESC = b"\x1b["
def sauce(width=0, height=0, flags=0, data_type=1, file_type=1, title=b"compare", font=b""):
    record = b"SAUCE00" + title.ljust(35, b" ") + b"tolka".ljust(20, b" ")
    record += b"tolka".ljust(20, b" ") + b"20261214"
    record += struct.pack("<IBBHHHHBB", 0, data_type, file_type, width, height, 0, 0, 0, flags)
    record += font.ljust(22, b"\0")
    assert len(record) == 128
    return b"\x1a" + record


def sgr(*codes):
    return ESC + b";".join(str(c).encode() for c in codes) + b"m"


def ansi_files():
    files = {}
    body = b""
    for bold in (0, 1):
        for bg in range(8):
            body += sgr(0, *( [1] if bold else [] ), 40 + bg)
            for fg in range(8):
                body += sgr(30 + fg) + b"Ab"
            body += sgr(0) + b"\r\n"
    files["colours.ans"] = body
    blink = b"".join(sgr(0, 5, 40 + bg, 37) + b"Xy" + sgr(1) + b"Zw" for bg in range(8))
    files["blink.ans"] = blink + sgr(0) + b"\r\n"
    files["ice.ans"] = blink + sgr(0) + b"\r\n" + sauce(80, 1, flags=1)
    reverse = sgr(0, 7, 31, 44) + b"rev" + sgr(1) + b"bold" + sgr(5) + b"blink"
    reverse += sgr(27) + b"off" + sgr(0) + b"\r\n"
    files["reverse.ans"] = reverse
    files["reverse-ice.ans"] = reverse + sauce(80, 1, flags=1)
    cursor = sgr(0, 32) + b"start" + ESC + b"5C" + b"fwd" + ESC + b"2B" + b"down"
    cursor += ESC + b"A" + b"up" + ESC + b"3D" + b"back" + ESC + b"10;20H" + b"at10,20"
    cursor += ESC + b"4;5f" + b"f4,5" + ESC + b"s" + ESC + b"12;1H" + b"away" + ESC + b"u" + b"back!"
    cursor += ESC + b"H" + b"home" + ESC + b"0C" + b"zero" + ESC + b"99A" + b"top"
    cursor += ESC + b"999C" + b"R" + ESC + b"999D" + b"L" + b"\r\n"
    files["cursor.ans"] = cursor
    wrap = sgr(0, 36) + b"".join(bytes([65 + i % 26]) for i in range(80)) + b"\r\n"
    wrap += b"".join(bytes([97 + i % 26]) for i in range(100)) + b"\r\n" + b"end\r\n"
    files["wrap.ans"] = wrap
    wide = sgr(0, 33, 44) + b"".join(bytes([48 + i % 10]) for i in range(160)) + b"\r\n"
    wide += ESC + b"1;150H" + b"col150\r\n"
    files["width-160.ans"] = wide + sauce(160, 3)
    erase = sgr(0, 37, 41) + b"red line" + ESC + b"K" + b"\r\n" + b"partial"
    erase += ESC + b"1;3H" + sgr(44) + ESC + b"1K" + ESC + b"3;1H" + sgr(42) + b"x" + ESC + b"2K"
    erase += ESC + b"5;1H" + sgr(0) + b"after\r\n"
    files["erase.ans"] = erase
    files["clear.ans"] = sgr(0, 35) + b"before" + ESC + b"2J" + b"after clear\r\n"
    unknown = sgr(0, 31) + b"a" + ESC + b"?7h" + b"b" + ESC + b"=1l" + b"c" + ESC + b"6n"
    unknown += b"d" + ESC + b"1;2;3z" + b"e" + ESC + b"!p" + b"f" + b"\x1bMg" + ESC + b"0;0r" + b"h\r\n"
    files["unknown.ans"] = unknown
    files["tabs.ans"] = sgr(0, 33) + b"a\tb\tcdefghij\tk\r\n\t\tl\r\n"
    files["controls.ans"] = sgr(0, 37) + bytes(range(1, 9)) + b"\x0b\x0c\x0e\x0f" + bytes(range(16, 26)) + b"\x1c\x1d\x1e\x1f\r\n"
    files["lf-only.ans"] = sgr(0, 31) + b"one\ntwo\rthree\n\nfive\r\n"
    truecolour = sgr(0) + ESC + b"1;255;128;0t" + b"orange" + ESC + b"0;0;64;128t" + b"on blue"
    truecolour += sgr(0) + b" plain\r\n"
    files["pablodraw-24bit.ans"] = truecolour
    files["sgr-256.ans"] = sgr(0) + ESC + b"38;5;196m" + b"red" + ESC + b"48;5;21m" + b"on blue" + sgr(0) + b"\r\n"
    files["sgr-24bit.ans"] = sgr(0) + ESC + b"38;2;10;200;30m" + b"green" + ESC + b"48;2;90;0;90m" + b"x" + sgr(0) + b"\r\n"
    return files


def bin_cells(count, seed=7):
    data = bytearray()
    for i in range(count):
        data += bytes([(i * 37 + seed) % 256, (i * 11 + seed) % 256])
    return bytes(data)


def bin_files():
    return {
        "plain-160.bin": bin_cells(160 * 4),
        "sauce-80.bin": bin_cells(80 * 5, 3) + sauce(flags=0, data_type=5, file_type=40),
        "sauce-80-ice.bin": bin_cells(80 * 5, 5) + sauce(flags=1, data_type=5, file_type=40),
    }


def xbin_header(width, height, font_height, flags):
    return b"XBIN\x1a" + struct.pack("<HHBB", width, height, font_height, flags)


def compress_row(pairs):
    """Run-length compresses one row: runs of one repeated pair, else plain runs."""
    out = bytearray()
    i = 0
    while i < len(pairs):
        run = 1
        while i + run < len(pairs) and run < 64 and pairs[i + run] == pairs[i]:
            run += 1
        if run > 1:
            out += bytes([0xC0 | (run - 1)]) + bytes(pairs[i])
            i += run
            continue
        start = i
        while i < len(pairs) and i - start < 64 and (i + 1 >= len(pairs) or pairs[i + 1] != pairs[i]):
            i += 1
        out += bytes([i - start - 1])
        for pair in pairs[start:i]:
            out += bytes(pair)
    return bytes(out)


def compress_mixed(pairs):
    """Character runs (kind 1) and attribute runs (kind 2) for every 8 cells."""
    out = bytearray()
    for start in range(0, len(pairs), 8):
        chunk = pairs[start:start + 8]
        if (start // 8) % 2 == 0:
            out += bytes([0x40 | (len(chunk) - 1), chunk[0][0]]) + bytes(p[1] for p in chunk)
        else:
            out += bytes([0x80 | (len(chunk) - 1), chunk[0][1]]) + bytes(p[0] for p in chunk)
    return bytes(out)


def xbin_files():
    width, height = 40, 6
    pairs = [((x * 7 + y) % 256, (x + 16 * y) % 256) for y in range(height) for x in range(width)]
    raw = b"".join(bytes(p) for p in pairs)
    palette = bytes(v for i in range(16) for v in ((i * 4) % 64, (63 - i * 4) % 64, (i * 9) % 64))
    font8 = bytes((g * 13 + r * 29) % 256 for g in range(256) for r in range(8))
    rows = [pairs[y * width:(y + 1) * width] for y in range(height)]
    runs = [[(65, 0x1e)] * 30 + pairs[:10]] * 2
    compressed = b"".join(compress_row(row) for row in rows)
    return {
        "plain.xb": xbin_header(width, height, 16, 0) + raw,
        "ice.xb": xbin_header(width, height, 16, 0x08) + raw,
        "palette.xb": xbin_header(width, height, 16, 0x01) + palette + raw,
        "font.xb": xbin_header(width, height, 8, 0x02) + font8 + raw,
        "compressed.xb": xbin_header(width, height, 16, 0x04) + compressed,
        "compressed-runs.xb": xbin_header(width, 2, 16, 0x04) + b"".join(compress_row(r) for r in runs),
        "compressed-mixed.xb": xbin_header(width, height, 16, 0x04)
        + b"".join(compress_mixed(row) for row in rows),
        "all.xb": xbin_header(width, height, 8, 0x0F) + palette + font8 + compressed,
    }


def sauce_of(data):
    """(data type, file type) of the file's SAUCE record, or None."""
    record = data[-128:]
    if len(data) < 128 or record[:7] != b"SAUCE00":
        return None
    return record[94], record[95]


def ansilove_options(path, data):
    """What ansilove is told: SAUCE's own settings (-S), but for BIN files the
    width and iCE flag from SAUCE by hand, as -S does not take the BIN width."""
    record = sauce_of(data)
    if not path.lower().endswith(".bin"):
        return ["-S"]
    options = []
    if record and record[0] == 5 and record[1] > 0:
        options += ["-c", str(2 * record[1])]
    if record and data[-128 + 105] & 0x01:
        options += ["-i"]
    return options


def render_ansilove(path, out, options):
    subprocess.run(["ansilove", "-q", *options, "-o", out, path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    size = subprocess.run(["identify", "-format", "%w %h", out], check=True,
                          capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", out, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return width, height, raw


def read_cells(program, path):
    lines = subprocess.run([program, path], check=True, capture_output=True,
                           text=True).stdout.splitlines()
    width, height = (int(v) for v in lines[0].split())
    cells = []
    for line in lines[1:]:
        glyph, fg, bg, attributes = line.split()
        cells.append((int(glyph), int(fg, 16), int(bg, 16), int(attributes)))
    return width, height, cells


def cell_pixels(raw, png_width, x0, y0, cell_width, cell_height):
    pixels = []
    for y in range(y0, y0 + cell_height):
        row = (y * png_width + x0) * 3
        for x in range(cell_width):
            at = row + 3 * x
            pixels.append((raw[at] << 16) | (raw[at + 1] << 8) | raw[at + 2])
    return pixels


def ansilove_glyph_masks(workdir, cell_width, cell_height):
    """Which pixels of each glyph ansilove's own font lights: all 256 glyphs
    white on black in a 16-column BIN, rendered and read back."""
    path = os.path.join(workdir, f"glyphs-{cell_width}x{cell_height}.bin")
    with open(path, "wb") as file:
        file.write(b"".join(bytes([g, 0x0F]) for g in range(256)))
    options = ["-t", "bin", "-c", "16", "-b", str(cell_width)]
    if cell_height == 8:
        options += ["-f", "80x50"]
    png_width, _, raw = render_ansilove(path, path + ".png", options)
    return [[p == 0xFFFFFF for p in cell_pixels(raw, png_width, (g % 16) * cell_width,
                                                  (g // 16) * cell_height, cell_width, cell_height)]
            for g in range(256)]


def xbin_glyph_masks(data, cell_width):
    """The glyph masks of an XBin file's own font, or None."""
    if data[:5] != b"XBIN\x1a" or len(data) < 11 or not data[10] & 0x02:
        return None
    height, flags = data[9], data[10]
    start = 11 + (48 if flags & 0x01 else 0)
    count = 512 if flags & 0x10 else 256
    font = data[start:start + count * height]
    if len(font) < count * height:
        return None
    return [[x < 8 and bool(font[g * height + y] & (0x80 >> x))
             for y in range(height) for x in range(cell_width)] for g in range(count)]


def cell_matches(ours, pixels, mask):
    glyph, fg, bg, _ = ours
    if mask is None or glyph >= len(mask):
        return False
    return all(p == (fg if lit else bg) for p, lit in zip(pixels, mask[glyph]))


def compare(program, path, workdir, mask_cache):
    width, height, cells = read_cells(program, path)
    with open(path, "rb") as file:
        data = file.read()
    png = os.path.join(workdir, os.path.basename(path) + ".png")
    png_width, png_height, raw = render_ansilove(path, png, ansilove_options(path, data))
    cell_width = next((w for w in (8, 9) if png_width == w * width), None)
    if cell_width is None:
        return f"width differs: ours {width} columns, ansilove {png_width} pixels", 0, 0, False
    font_height = data[9] if data[:5] == b"XBIN\x1a" and len(data) > 9 else 16
    cell_height = font_height if font_height and png_height % font_height == 0 else 16
    their_height = png_height // cell_height
    masks = xbin_glyph_masks(data, cell_width)
    if masks is None:
        key = (cell_width, cell_height)
        if key not in mask_cache:
            mask_cache[key] = ansilove_glyph_masks(workdir, cell_width, cell_height)
        masks = mask_cache[key]
    rows = min(height, their_height)
    matched = 0
    first_miss = ""
    for y in range(rows):
        for x in range(width):
            ours = cells[y * width + x]
            pixels = cell_pixels(raw, png_width, x * cell_width, y * cell_height, cell_width, cell_height)
            if cell_matches(ours, pixels, masks):
                matched += 1
            elif not first_miss:
                seen = [c for c, _ in collections.Counter(pixels).most_common(3)]
                first_miss = (f"first difference at {x},{y}: ours glyph {ours[0]} fg {ours[1]:06x} "
                              f"bg {ours[2]:06x}, ansilove " + " ".join(f"{c:06x}" for c in seen))
    same_size = their_height == height
    size = f"{width}x{height}" + ("" if same_size else f" (ansilove {width}x{their_height})")
    return f"{size} {first_miss}".strip(), matched, width * rows, same_size


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", help="art-cells program (default: build/*/tools/artcompare/art-cells)")
    parser.add_argument("--keep", help="write the generated files and pictures to this folder")
    parser.add_argument("--write-only", metavar="DIR", help="only write the generated files to DIR")
    parser.add_argument("files", nargs="*", help="art files to compare instead of the generated ones")
    args = parser.parse_args()
    generated = {**ansi_files(), **bin_files(), **xbin_files()}
    if args.write_only:
        os.makedirs(args.write_only, exist_ok=True)
        for name, data in generated.items():
            with open(os.path.join(args.write_only, name), "wb") as file:
                file.write(data)
        return
    program = args.program or next(iter(sorted(glob.glob("build/*/tools/artcompare/art-cells"))), None)
    if not program:
        sys.exit("compare_ansilove.py: no art-cells program; build the art-cells target or give --program")
    workdir = args.keep or tempfile.mkdtemp(prefix="artcompare-")
    os.makedirs(workdir, exist_ok=True)
    paths = args.files
    if not paths:
        for name, data in generated.items():
            with open(os.path.join(workdir, name), "wb") as file:
                file.write(data)
        paths = [os.path.join(workdir, name) for name in generated]
    total_matched = total_cells = same_sizes = 0
    mask_cache = {}
    for path in paths:
        try:
            note, matched, cells, same_size = compare(program, path, workdir, mask_cache)
        except subprocess.CalledProcessError as error:
            print(f"{os.path.basename(path)}: failed: {error}")
            continue
        total_matched += matched
        total_cells += cells
        same_sizes += same_size
        print(f"{os.path.basename(path)}: {matched}/{cells} cells alike; {note}")
    print(f"total: {same_sizes}/{len(paths)} files of the same size, "
          f"{total_matched}/{total_cells} cells alike")


if __name__ == "__main__":
    main()
