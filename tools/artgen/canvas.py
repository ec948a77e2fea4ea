"""Drawing surface for text-mode art.

A Canvas is a grid of character cells. Pictures are painted into a pixel
layer of brightness values 0..1 at two pixels per cell (top and bottom half)
and turned into code page 437 shading and half blocks when the art is
written; ordered dithering spreads gradients over the four shade steps.
Text and line drawing go straight into the cells and win over pixels.
"""

import math

SHADES = " \u2591\u2592\u2593\u2588"  # blank, light, medium, dark, full
UPPER, LOWER, LEFT, RIGHT = "\u2580", "\u2584", "\u258c", "\u2590"
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0] * width for _ in range(2 * height)]
        self.cells = [[None] * width for _ in range(height)]

    # ---- pixels ------------------------------------------------------
    def plot(self, x, y, value, mode="set"):
        x, y = int(x), int(y)
        if 0 <= x < self.width and 0 <= y < 2 * self.height:
            old = self.pixels[y][x]
            if mode == "max":
                value = max(old, value)
            elif mode == "min":
                value = min(old, value)
            elif mode == "add":
                value = min(1.0, old + value)
            self.pixels[y][x] = max(0.0, min(1.0, value))

    def fill(self, shader, x0=0, y0=0, x1=None, y1=None, mode="set"):
        """shader(x, y) gives a value or None (leave the pixel) per pixel;
        coordinates are in pixels: x = column, y = half-row."""
        x1 = self.width if x1 is None else x1
        y1 = 2 * self.height if y1 is None else y1
        for y in range(max(0, y0), min(2 * self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                value = shader(x, y)
                if value is not None:
                    self.plot(x, y, value, mode)

    def ellipse(self, cx, cy, rx, ry, shade, mode="set"):
        """Fills an ellipse; shade(u, v) gets coordinates scaled to the unit
        disc (u right, v down) or is a constant."""
        def shader(x, y):
            u, v = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if u * u + v * v > 1.0:
                return None
            return shade(u, v) if callable(shade) else shade
        self.fill(shader, int(cx - rx) - 1, int(cy - ry) - 1, int(cx + rx) + 2,
                  int(cy + ry) + 2, mode)

    def polygon(self, points, shade, mode="set"):
        xs, ys = [p[0] for p in points], [p[1] for p in points]

        def inside(px, py):
            hit, j = False, len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        def shader(x, y):
            if not inside(x + 0.5, y + 0.5):
                return None
            return shade(x, y) if callable(shade) else shade
        self.fill(shader, int(min(xs)) - 1, int(min(ys)) - 1, int(max(xs)) + 2,
                  int(max(ys)) + 2, mode)

    def line(self, x0, y0, x1, y1, value, mode="set"):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.plot(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), value, mode)

    # ---- cells ---------------------------------------------------------
    def put(self, x, y, text):
        for i, char in enumerate(text):
            if 0 <= x + i < self.width and 0 <= y < self.height:
                self.cells[y][x + i] = char

    def center(self, y, text):
        self.put((self.width - len(text)) // 2, y, text)

    def hline(self, x0, x1, y, char):
        self.put(x0, y, char * (x1 - x0 + 1))

    def vline(self, x, y0, y1, char):
        for y in range(y0, y1 + 1):
            self.put(x, y, char)

    def box(self, x0, y0, x1, y1, double=False, clear=False):
        h, v, corners = ("\u2550", "\u2551", "\u2554\u2557\u255a\u255d") if double else \
            ("\u2500", "\u2502", "\u250c\u2510\u2514\u2518")
        if clear:
            for y in range(y0 + 1, y1):
                self.put(x0 + 1, y, " " * (x1 - x0 - 1))
        self.hline(x0 + 1, x1 - 1, y0, h)
        self.hline(x0 + 1, x1 - 1, y1, h)
        self.vline(x0, y0 + 1, y1 - 1, v)
        self.vline(x1, y0 + 1, y1 - 1, v)
        self.put(x0, y0, corners[0])
        self.put(x1, y0, corners[1])
        self.put(x0, y1, corners[2])
        self.put(x1, y1, corners[3])

    def clear_cells(self, x0, y0, x1, y1):
        """Blanks the pixels under a rectangle of cells so text reads clearly."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if 0 <= x < self.width and 0 <= y < self.height:
                    self.pixels[2 * y][x] = self.pixels[2 * y + 1][x] = 0.0
                    self.cells[y][x] = None

    # ---- output --------------------------------------------------------
    def _level(self, value, x, y):
        threshold = (BAYER[y % 4][x % 4] + 0.5) / 16.0
        scaled = value * 4.0
        base = int(scaled)
        return min(4, base + (1 if scaled - base > threshold else 0))

    def cell_char(self, x, y):
        if self.cells[y][x] is not None:
            return self.cells[y][x]
        top = self._level(self.pixels[2 * y][x], x, 2 * y)
        bottom = self._level(self.pixels[2 * y + 1][x], x, 2 * y + 1)
        if top == bottom:
            return SHADES[top]
        if top >= 3 and bottom == 0:
            return UPPER
        if bottom >= 3 and top == 0:
            return LOWER
        return SHADES[(top + bottom + 1) // 2]

    def lines(self):
        return ["".join(self.cell_char(x, y) for x in range(self.width)).rstrip()
                for y in range(self.height)]


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def noise(x, y, seed=0):
    """Deterministic value noise in 0..1."""
    def hashed(ix, iy):
        h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
        h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
        return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = smooth(x - ix), smooth(y - iy)
    top = hashed(ix, iy) * (1 - fx) + hashed(ix + 1, iy) * fx
    bottom = hashed(ix, iy + 1) * (1 - fx) + hashed(ix + 1, iy + 1) * fx
    return top * (1 - fy) + bottom * fy


def fractal(x, y, seed=0, octaves=3):
    total, scale, weight = 0.0, 1.0, 0.0
    for k in range(octaves):
        total += noise(x * scale, y * scale, seed + k) / scale
        weight += 1.0 / scale
        scale *= 2.0
    return total / weight
