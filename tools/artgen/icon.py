#!/usr/bin/env python3
"""icon: draws the 48 x 48 desktop icon: a rainbow "t" in a block frame
under a crescent moon.

  icon.py OUT.png      (needs ImageMagick's `convert`)
"""

import math
import os
import subprocess
import sys
import tempfile

SIZE = 48
PROGRAM = "icon"


def hue(t):
    """Fully saturated colour around the hue circle, t in 0..1."""
    k = [(5 + t * 6) % 6, (3 + t * 6) % 6, (1 + t * 6) % 6]
    return tuple(int(255 * (1 - max(0, min(k_, 4 - k_, 1)))) for k_ in k)


def pixel(x, y):
    # Rounded dark tile.
    corner = max(0, abs(x - 23.5) - 19.5, 0) ** 2 + max(0, abs(y - 23.5) - 19.5, 0) ** 2
    if abs(x - 23.5) > 23.5 or abs(y - 23.5) > 23.5 or corner > 16:
        return None
    colour = (12, 10, 30 + y)
    # Dithered shade band along the foot, as the pack's art does it.
    if y >= 38:
        level = (x // 12) + 1
        if (x + y) % 4 < level:
            colour = (70, 60, 110)
    # Crescent moon.
    d1 = math.hypot(x - 34, y - 12)
    d2 = math.hypot(x - 38, y - 9)
    if d1 < 8 and d2 >= 7:
        colour = (250, 236, 170)
    # A heavy "t": stem and bar, coloured down the hue circle.
    if (14 <= x < 21 and 8 <= y < 36) or (8 <= x < 28 and 15 <= y < 21) or \
            (14 <= x < 30 and 30 <= y < 36):
        colour = hue((y - 8) / 40)
    return colour


def main(argv):
    if len(argv) != 1 or argv[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if argv and argv[0] in ("-h", "--help") else 1
    data = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            colour = pixel(x, y)
            data += bytes(colour + (255,)) if colour else bytes(4)
    with tempfile.NamedTemporaryFile(suffix=".rgba", delete=False) as raw:
        raw.write(bytes(data))
    try:
        subprocess.run(["convert", "-size", f"{SIZE}x{SIZE}", "-depth", "8", f"rgba:{raw.name}",
                        "-strip", "-define", "png:exclude-chunks=date,time", argv[0]],
                       check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"{PROGRAM}: convert failed: {error}", file=sys.stderr)
        return 1
    finally:
        os.unlink(raw.name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
