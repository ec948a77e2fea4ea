"""tk-logo.asc: the pack's title piece, a chrome logo over a night horizon."""

import math

from canvas import Canvas, fractal, noise
from pixelfont import scaled

WIDTH = 79


def starfield(c, rows, seed, density=0.035):
    for y in range(rows):
        for x in range(c.width):
            n = noise(x * 7.31, y * 3.17, seed)
            if n > 1 - density:
                c.put(x, y, "*" if n > 1 - density / 6 else "+" if n > 1 - density / 2 else ".")


# Bold letters drawn for the logo alone, 12 x 12 pixels with 4-pixel stems.
LOGO_LETTERS = {
    "T": ["############"] * 3 + ["....####...."] * 9,
    "O": ["...######...", ".##########.", "####....####"] + ["###......###"] * 6 +
         ["####....####", ".##########.", "...######..."],
    "L": ["####........"] * 9 + ["############"] * 3,
    "K": ["####....####", "####...####.", "####..####..", "####.####...", "########....",
          "#######.....", "#######.....", "########....", "####.####...", "####..####..",
          "####...####.", "####....####"],
    "A": ["....####....", "...######...", "..###..###..", "..###..###..", ".###....###.",
          ".###....###.", "############", "############", "###......###", "###......###",
          "###......###", "###......###"],
}


def logo_bitmap(word, gap=3):
    rows = [[] for _ in range(12)]
    for i, char in enumerate(word):
        for r in range(12):
            if i:
                rows[r].extend([0] * gap)
            rows[r].extend(1 if p == "#" else 0 for p in LOGO_LETTERS[char][r])
    return rows


def chrome_logo(c, word, top, sx=1, sy=2):
    rows = scaled(logo_bitmap(word), sx, sy)
    width, height = len(rows[0]), len(rows)
    left = (c.width - width) // 2

    def at(x, y):
        return 0 <= y < height and 0 <= x < width and rows[y][x]
    # Shadow first, one cell right and two pixels down.
    for y in range(height):
        for x in range(width):
            if rows[y][x]:
                c.plot(left + x + 2, 2 * top + y + 2, 0.28, "max")
    for y in range(height):
        for x in range(width):
            if not rows[y][x]:
                continue
            band = y / (height - 1)
            # Chrome: a bright sky above a thin horizon line, a darker floor.
            value = 1.0 if band < 0.42 else 0.5 if band < 0.58 else 0.72
            if not at(x, y + 1):
                value = 0.5
            c.plot(left + x, 2 * top + y, value)
    return left, width, height // 2


def mountains(c, top, seed):
    for x in range(c.width):
        ridge = 2 * top + 6 + 7 * fractal(x / 14.0, 0.5, seed) + 3 * math.sin(x / 9.0)
        for y in range(int(ridge), 2 * c.height):
            depth = (y - ridge) / 10.0
            c.plot(x, y, max(0.12, 0.7 - depth), "max")


def draw():
    c = Canvas(WIDTH, 44)
    starfield(c, 44, 11)
    c.clear_cells(0, 2, WIDTH - 1, 4)
    c.center(3, "q u a r r e l w o o d   p r e s e n t s")
    # The moon behind the logo.
    c.clear_cells(0, 5, WIDTH - 1, 20)
    left, width, rows = chrome_logo(c, "TOLKA", 6)
    c.ellipse(62, 58, 7, 14, lambda u, v: 0.95 if (u + 0.45) ** 2 + (v + 0.2) ** 2 > 0.55
              else None)
    bar = "\u2591\u2592\u2593\u2588"
    line = 6 + rows + 1
    c.clear_cells(0, line - 1, WIDTH - 1, line + 5)
    c.put(left - 2, line, bar + "\u2588" * (width - 4) + bar[::-1])
    c.center(line + 2, "\u2500\u2500\u2524  the second art pack  \u251c\u2500\u2500")
    c.center(line + 4, "text art  -  eighteen songs  -  one long winter")
    mountains(c, 33, 5)
    c.clear_cells(0, 40, WIDTH - 1, 43)
    c.box(8, 40, WIDTH - 9, 43, double=True)
    c.center(41, "art: vexa  music: brisk & lumen  code: vexa")
    c.center(42, "left/right pages  up/down scroll  S/A songs  F1 font")
    return c.lines()
