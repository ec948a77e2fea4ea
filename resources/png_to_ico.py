#!/usr/bin/env python3
"""Writes a Windows icon file from 8-bit RGBA PNGs (non-interlaced), for the
Windows build's resource script: each image as a 32-bit bitmap, except a
256 x 256 one, which is kept as the PNG it is (as icon files hold that size).

usage: png_to_ico.py INPUT.png... OUTPUT.ico
"""
import struct
import sys
import zlib


def read_png_rgba(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGBA PNGs without interlacing are read")
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, up_left = prev[i], prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def bitmap_image(width, height, rows):
    # A bitmap header of twice the height (colour rows and mask), BGRA rows
    # from the bottom up, then the 1-bit mask (all shown: alpha decides),
    # each mask row padded to 32 bits.
    pixels = b"".join(
        bytes(b for i in range(0, len(row), 4) for b in (row[i + 2], row[i + 1], row[i], row[i + 3]))
        for row in reversed(rows))
    mask = bytes(((width + 31) // 32) * 4 * height)
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0,
                       len(pixels) + len(mask), 0, 0, 0, 0) + pixels + mask


def ico_bytes(images):
    """images: (width, height, image bytes) each; a size of 256 is written as 0."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for width, height, image in images:
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image),
                               offset)
        offset += len(image)
    return directory + entries + b"".join(image for _, _, image in images)


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    images = []
    try:
        for path in sys.argv[1:-1]:
            width, height, rows = read_png_rgba(path)
            if width == 256 and height == 256:
                images.append((width, height, open(path, "rb").read()))
            else:
                images.append((width, height, bitmap_image(width, height, rows)))
    except (OSError, ValueError, zlib.error, struct.error, TypeError) as error:
        sys.stderr.write(f"png_to_ico: {error}\n")
        return 1
    with open(sys.argv[-1], "wb") as out:
        out.write(ico_bytes(images))
    return 0


if __name__ == "__main__":
    sys.exit(main())
