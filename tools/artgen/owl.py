"""tk-owl.asc: a long-eared owl on a branch in front of the moon."""

from canvas import Canvas, fractal, noise

WIDTH, HEIGHT = 79, 48
CX = 39


def backdrop(c):
    c.ellipse(CX, 40, 31, 56, lambda u, v: 0.5 if (u * u + v * v) > 0.93 else
              0.2 if (u * u + v * v) > 0.85 else None)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            n = noise(x * 6.1, y * 3.3, 40)
            if n > 0.965 and abs(x - CX) > 31:
                c.put(x, y, "." if n < 0.99 else "*")


def feathers(x, y, base):
    """Rows of scalloped feathers, lit from the left."""
    light = 0.12 * (CX - x) / 18.0
    scallop = (y + abs(x - CX) // 2) % 6
    return max(0.0, min(1.0, base + light - (0.3 if scallop == 0 else 0.0) +
                        0.1 * fractal(x / 2.0, y / 2.0, 3)))


def body(c):
    c.ellipse(CX, 62, 17, 30, lambda u, v: None)
    c.fill(lambda x, y: feathers(x, y, 0.55)
           if ((x + 0.5 - CX) / 17) ** 2 + ((y + 0.5 - 62) / 30) ** 2 <= 1 else None)
    # Wings folded along the sides, darker and barred.
    for side in (-1, 1):
        c.fill(lambda x, y, s=side: (0.32 if (y // 3) % 2 else 0.2)
               if ((x + 0.5 - (CX + s * 13)) / 7) ** 2 + ((y + 0.5 - 64) / 24) ** 2 <= 1
               else None)
    # Pale breast with streaks.
    c.fill(lambda x, y: (0.78 if (x + y // 2) % 4 else 0.45)
           if ((x + 0.5 - CX) / 8) ** 2 + ((y + 0.5 - 66) / 18) ** 2 <= 1 else None)


def head(c):
    c.fill(lambda x, y: feathers(x, y, 0.6)
           if ((x + 0.5 - CX) / 18) ** 2 + ((y + 0.5 - 26) / 20) ** 2 <= 1 else None)
    for side in (-1, 1):
        tip = CX + side * 16
        c.polygon([(CX + side * 7, 14), (CX + side * 14, 12), (tip, 0)], 0.5)
        c.polygon([(CX + side * 9, 13), (CX + side * 13, 12), (tip - side, 3)], 0.25)
    # The facial disc: two pale rings meeting at the beak.
    for side in (-1, 1):
        ex = CX + side * 8
        c.ellipse(ex, 27, 9, 15, lambda u, v: 0.85 if u * u + v * v > 0.72 else 0.35)
    for side in (-1, 1):
        ex = CX + side * 8
        c.ellipse(ex, 27, 5, 9, 1.0)
        c.ellipse(ex, 27, 5, 9, lambda u, v: 0.7 if v > 0.55 else None)
        c.ellipse(ex + side * 0.5, 28, 2.5, 5, 0.0)
        c.plot(ex - 1, 25, 1.0)
    c.polygon([(CX - 2, 33), (CX + 2, 33), (CX, 42)], 0.95)
    c.plot(CX, 40, 0.4)


def branch(c):
    def bark(x, y):
        top = 90 + 2 * noise(x / 9.0, 0, 77) - x * 0.02
        if y < top:
            return None
        return 0.35 + 0.4 * fractal(x / 6.0, y / 1.5, 5) - (0.2 if (x * 7 + y) % 11 == 0 else 0)
    c.fill(bark, 0, 84, WIDTH, 2 * HEIGHT)
    c.polygon([(60, 92), (70, 80), (74, 78), (66, 90)], lambda x, y: 0.45)
    c.ellipse(72, 78, 4, 3, 0.55)
    for side in (-1, 1):
        for k in (-2, 0, 2):
            c.plot(CX + side * 6 + k, 91, 1.0)
            c.plot(CX + side * 6 + k, 92, 0.7)


def rim_light(c, owl):
    """Brightens the owl's left-hand edge where it meets the night."""
    for y in range(2 * HEIGHT):
        for x in range(1, WIDTH):
            if owl[y][x] and not owl[y][x - 1]:
                c.plot(x, y, 0.95)
                c.plot(x + 1, y, 0.75, "max")
            elif owl[y][x - 1] and not owl[y][x] and x > CX:
                c.plot(x - 1, y, 0.3, "min")


def draw():
    c = Canvas(WIDTH, HEIGHT)
    shape = Canvas(WIDTH, HEIGHT)
    for layer in (shape, c):
        if layer is c:
            backdrop(c)
        body(layer)
        head(layer)
    owl = [[v > 0 for v in row] for row in shape.pixels]
    for y in range(2 * HEIGHT):
        for x in range(WIDTH):
            if owl[y][x]:
                c.pixels[y][x] = max(c.pixels[y][x], 0.05) if c.pixels[y][x] < 0.5 else \
                    c.pixels[y][x]
    rim_light(c, owl)
    branch(c)
    c.put(1, 1, "the night watch")
    c.put(WIDTH - 11, HEIGHT - 1, "vexa / qwd")
    return c.lines()
