#!/usr/bin/env python3
"""Writes a large pack of generated art and songs, as a zip archive, for the
first-frame figure of a pack that is not quarrelwood's: by default 500 files
in a zip of 50 MB (FILE_ID.DIZ, 4 NFO files, 395 ANSI and plain-text pieces
in sub-folders, 100 XM songs whose samples are noise, so the archive does
not shrink them). The same arguments always give the same archive.

    bench/packs/make_pack.py OUT.zip [--files 500] [--megabytes 50]
"""
import argparse
import random
import struct
import zipfile

SONG_SHARE = 0.2  # one file in five is a song
ART_BYTES = 24 * 1024  # each art piece, about


def xm_song(title, sample_bytes, rng):
    """An XM module: 4 channels, one 64-row pattern of notes, one instrument
    whose 8-bit sample is `sample_bytes` of noise."""
    channels, rows = 4, 64
    header = b"Extended Module: " + title.encode().ljust(20, b"\0")[:20] + b"\x1a"
    header += b"tolka bench".ljust(20, b"\0") + struct.pack("<H", 0x0104)
    orders = bytes(256)
    header += struct.pack("<IHHHHHHHH", 276, 1, 0, channels, 1, 1, 1, 6, 125) + orders
    cells = bytearray()
    for row in range(rows):
        for channel in range(channels):
            if row % 4 == channel:
                note = 37 + (row * 7 + channel * 5) % 24
                cells += bytes([0x80 | 0x03, note, 1])  # note and instrument
            else:
                cells += b"\x80"
    pattern = struct.pack("<IBHH", 9, 0, rows, len(cells)) + cells
    instrument = struct.pack("<I", 263) + b"noise".ljust(22, b"\0") + struct.pack("<BHI", 0, 1, 40)
    instrument += bytes(96 + 48 + 48 + 2 + 6 + 2 + 4) + struct.pack("<H", 0) + bytes(22)
    # XM stores a sample as deltas; deltas of noise are noise too.
    deltas = rng.randbytes(sample_bytes)
    sample = struct.pack("<IIIBbBBbB", sample_bytes, 0, 0, 40, 0, 0, 128, 0, 0)
    sample += b"noise".ljust(22, b"\0")
    return header + pattern + instrument + sample + bytes(deltas)


def ansi_piece(index, rng):
    """About ART_BYTES of ANSI: coloured runs of shade blocks, 80 columns."""
    out = bytearray()
    while len(out) < ART_BYTES:
        column = 0
        while column < 80:
            run = rng.randint(2, 12)
            run = min(run, 80 - column)
            out += b"\x1b[%d;%dm" % (30 + rng.randrange(8), 40 + rng.randrange(8))
            out += bytes([rng.choice((0xB0, 0xB1, 0xB2, 0xDB))]) * run
            column += run
        out += b"\x1b[0m\r\n"
    return bytes(out)


def text_piece(title, rng):
    """About ART_BYTES of plain text."""
    words = [b"scroll", b"pack", b"art", b"night", b"tracker", b"colour", b"greetings"]
    lines = [title.encode(), b""]
    size = 0
    while size < ART_BYTES:
        line = b" ".join(rng.choice(words) for _ in range(10))
        lines.append(line)
        size += len(line) + 2
    return b"\r\n".join(lines) + b"\r\n"


def art_files(count, rng):
    """(name, bytes) of the art: the description, four NFO files and pieces."""
    yield "FILE_ID.DIZ", b"Bench Pack: generated art and songs\r\nfor the first-frame figure\r\n"
    for n in range(4):
        yield f"info{n + 1}.nfo", text_piece(f"info {n + 1}", rng)
    for n in range(count - 5):
        folder = f"art{n // 50 + 1:02d}"
        if n % 3 == 0:
            yield f"{folder}/piece {n + 1}.asc", text_piece(f"piece {n + 1}", rng)
        else:
            yield f"{folder}/piece {n + 1}.ans", ansi_piece(n, rng)


def add(archive, name, data):
    info = zipfile.ZipInfo(name, date_time=(2026, 12, 14, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    archive.writestr(info, data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--files", type=int, default=500)
    parser.add_argument("--megabytes", type=int, default=50)
    args = parser.parse_args()
    rng = random.Random(23)
    songs = max(1, int(args.files * SONG_SHARE))
    with zipfile.ZipFile(args.out, "w") as archive:
        for name, data in art_files(args.files - songs, rng):
            add(archive, name, data)
        # The songs' noise fills what the compressed art leaves of the size.
        left = args.megabytes * 1_000_000 - archive.fp.tell()
        sample_bytes = max(1024, left // songs - 2000)
        for n in range(songs):
            add(archive, f"music/song {n + 1:03d}.xm",
                xm_song(f"bench song {n + 1}", sample_bytes, rng))
    with open(args.out, "rb") as written:
        size = len(written.read())
    print(f"{args.out}: {args.files} files, {size / 1e6:.1f} MB")


if __name__ == "__main__":
    main()
