"""tk-coast.asc: a moonlit coast with cliffs and a lighthouse."""

import math

from canvas import Canvas, fractal, noise

WIDTH, HEIGHT = 79, 50
HORIZON = 50  # pixel row of the sea's far edge


def sky(c):
    def shade(x, y):
        glow = 0.3 if y >= HORIZON - 2 else 0.0
        cloud = fractal(x / 12.0, y / 3.0, 3) * math.exp(-((y - 30) / 6.0) ** 2)
        return glow + (0.3 + 1.5 * (cloud - 0.5) if cloud > 0.5 else 0.0)
    c.fill(shade, 0, 0, WIDTH, HORIZON)
    for y in range(0, 9):
        for x in range(WIDTH):
            n = noise(x * 5.7, y * 2.9, 21)
            if n > 0.955:
                c.put(x, y, "." if n < 0.985 else "*")


def moon(c, cx, cy, r):
    def shade(u, v):
        crater = fractal(u * 3 + 5, v * 3 + 5, 8)
        return 0.95 - 0.35 * max(0.0, crater - 0.45) - 0.25 * max(0.0, u + v) / 1.4
    c.ellipse(cx, cy, r, 2 * r, shade)
    for y in range(cy - 2 * r - 3, cy + 2 * r + 4):
        for x in range(cx - r - 3, cx + r + 4):
            d = math.hypot((x - cx) / (r + 2.5), (y - cy) / (2 * r + 5))
            if 1.0 < d < 1.35:
                c.plot(x, y, 0.25 * (1.35 - d) / 0.35 + c.pixels[y][x] * 0.5, "max")


def sea(c, moon_x):
    def shade(x, y):
        depth = (y - HORIZON) / (2 * HEIGHT - HORIZON)
        ripple = noise(x / (6.0 + 10 * depth), (y - HORIZON) * 0.9, 7)
        value = 0.04 * depth + (0.3 if ripple > 0.74 else 0.0)
        spread = 1.5 + 9 * depth
        glint = math.exp(-((x - moon_x) / spread) ** 2)
        if ripple > 0.45:
            value += 0.75 * glint
        return value
    c.fill(shade, 0, HORIZON, WIDTH, 2 * HEIGHT)


def cliffs(c):
    points = [(44, 100), (47, 70), (52, 58), (55, 40), (61, 34), (66, 33), (72, 30), (79, 28),
              (79, 100)]

    def rock(x, y):
        # Layered rock: strata run across, cracks run down, the face darkens
        # away from the moonlit edge.
        strata = fractal(x / 9.0, y / 1.6, 12)
        crack = 0.3 if noise(x * 0.7, y / 9.0, 13) > 0.78 else 0.0
        return max(0.05, 0.15 + 0.55 * strata - crack - 0.006 * (x - 44))
    c.polygon(points, rock)
    shape = Canvas(WIDTH, HEIGHT)
    shape.polygon(points, 1.0)
    for y in range(28, 2 * HEIGHT):
        edge = next((x for x in range(40, WIDTH) if shape.pixels[y][x] > 0.0), None)
        if edge is not None:
            c.plot(edge, y, 0.95)
            c.plot(edge + 1, y, 0.6, "max")
    # Grass along the top edge.
    for x in range(55, WIDTH):
        top = next(y for y in range(2 * HEIGHT) if c.pixels[y][x] > 0.3 or y > 98)
        c.plot(x, top - 1, 0.9)
    # Foreground boulders in the surf.
    c.ellipse(36, 95, 6, 4, lambda u, v: 0.45 if u < -0.4 else 0.22)
    c.ellipse(27, 97, 4, 3, lambda u, v: 0.4 if u < -0.3 else 0.18)
    for x in range(22, 46):
        if noise(x * 0.8, 3, 9) > 0.4:
            c.plot(x, 90 + int(3 * noise(x * 0.5, 1, 2)), 0.95, "max")


def lighthouse(c, x0, base):
    top = base - 24
    c.polygon([(x0 - 4, base), (x0 - 2, top), (x0 + 2, top), (x0 + 4, base)],
              lambda x, y: 0.95 if ((y - top) // 4) % 2 == 0 else 0.45)
    c.polygon([(x0 - 3, top), (x0 + 3, top), (x0 + 2, top - 2), (x0 - 2, top - 2)], 0.3)
    c.plot(x0 - 1, top - 3, 1.0)
    c.plot(x0, top - 3, 1.0)
    c.plot(x0 + 1, top - 3, 1.0)
    c.polygon([(x0 - 2, top - 4), (x0 + 2, top - 4), (x0, top - 7)], 0.6)
    # Beams reach out over the sea.
    for k, spread in ((-1, 1.0), (-1, 0.5)):
        for i in range(4, 40):
            x = x0 + k * i
            y = top - 3 + i * 0.12 * spread
            c.plot(x, y, 0.55 - i * 0.011, "max")
            c.plot(x, y + 1, 0.35 - i * 0.008, "max")


def draw():
    c = Canvas(WIDTH, HEIGHT)
    sky(c)
    moon(c, 18, 18, 6)
    sea(c, 18)
    cliffs(c)
    lighthouse(c, 66, 33)
    c.put(1, HEIGHT - 1, "tk-coast")
    c.put(WIDTH - 12, HEIGHT - 1, "vexa / qwd")
    return c.lines()
