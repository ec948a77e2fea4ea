"""tk-mask.asc: a carved wooden mask with a crown of rays."""

import math

from canvas import Canvas, fractal

WIDTH, HEIGHT = 79, 48
CX, CY = 39, 50


def crown(c):
    """Rays fanning out behind the head, alternately pale and dark."""
    count = 17
    for k in range(count):
        angle = math.pi * (0.05 + 0.9 * k / (count - 1))
        tip = (CX - math.cos(angle) * 37, CY - math.sin(angle) * 46)
        left = (CX - math.cos(angle - 0.09) * 20, CY - math.sin(angle - 0.09) * 36)
        right = (CX - math.cos(angle + 0.09) * 20, CY - math.sin(angle + 0.09) * 36)
        c.polygon([left, tip, right], 0.55 if k % 2 else 0.3)
        c.plot(tip[0], tip[1], 1.0)


def face(c):
    def wood(u, v):
        depth = math.sqrt(max(0.0, 1 - u * u - v * v))
        light = 0.2 + 0.5 * depth - 0.3 * u - 0.1 * v
        grain = 0.12 * fractal(u * 2, v * 14, 31)
        return max(0.15, min(1.0, light + grain))
    c.ellipse(CX, CY, 18, 44, wood)
    c.ellipse(CX, CY + 38, 12, 8, lambda u, v: 0.5 - 0.2 * v)


def carvings(c):
    for side in (-1, 1):
        ex = CX + side * 9
        # Brow ridge, then the eye hole with a glint of light in it.
        c.ellipse(ex, 35, 8, 5, lambda u, v: 0.95 if v < -0.1 else 0.25)
        c.ellipse(ex, 41, 6, 4, 0.0)
        c.ellipse(ex, 41, 6, 4, lambda u, v: 0.2 if abs(v) > 0.8 else None)
        c.plot(ex - side, 40, 0.7)
        # Three painted stripes down each cheek.
        for k in range(3):
            x = CX + side * (9 + 2 * k)
            c.line(x, 50 + k, x, 60 + k, 0.05)
        c.ellipse(CX + side * 4, 64, 2, 1.5, 0.05)
    c.polygon([(CX - 1, 40), (CX + 1, 40), (CX + 3, 62), (CX - 3, 62)], 0.9)
    c.line(CX + 2, 42, CX + 3, 61, 0.1)
    c.line(CX + 3, 62, CX - 3, 63, 0.1)
    # The mouth: a dark slit between two lips.
    c.ellipse(CX, 74, 10, 4, 0.85)
    c.ellipse(CX, 74, 9, 1.5, 0.0)
    c.ellipse(CX, 77, 7, 2, 0.6, "min")
    # Forehead jewel.
    c.polygon([(CX, 16), (CX + 4, 22), (CX, 28), (CX - 4, 22)], 1.0)
    c.polygon([(CX, 19), (CX + 2, 22), (CX, 25), (CX - 2, 22)], 0.2)


def draw():
    c = Canvas(WIDTH, HEIGHT)
    crown(c)
    face(c)
    carvings(c)
    c.put(1, 1, "the carved mask")
    c.put(WIDTH - 11, HEIGHT - 1, "vexa / qwd")
    return c.lines()
