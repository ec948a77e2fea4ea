"""tk-city.asc: the city after midnight, mirrored in the river."""

from canvas import Canvas, noise

WIDTH, HEIGHT = 79, 46
WATERLINE = 70  # pixel row where the river starts


def stars_and_moon(c):
    for y in range(14):
        for x in range(WIDTH):
            n = noise(x * 4.3, y * 2.7, 90)
            if n > 0.95:
                c.put(x, y, "." if n < 0.985 else "*")
    c.ellipse(64, 10, 5, 10, 0.95)
    c.ellipse(66, 8, 5, 10, 0.0)


def skyline(seed, min_height, max_height, min_width, max_width):
    """Buildings as (left, width, top) from left to right."""
    out, x, k = [], -2, 0
    while x < WIDTH:
        width = min_width + int(noise(k * 1.7, 0.5, seed) * (max_width - min_width + 1))
        top = WATERLINE - min_height - int(noise(k * 2.9, 1.5, seed + 1) ** 0.9 *
                                           (max_height - min_height))
        out.append((x, width, top))
        x += width + (1 if noise(k * 1.1, 3.3, seed) > 0.5 else 0)
        k += 1
    return out


def far_layer(c):
    for left, width, top in skyline(5, 14, 34, 3, 7):
        c.fill(lambda x, y: 0.22, left, top, left + width, WATERLINE)


def near_layer(c):
    for i, (left, width, top) in enumerate(skyline(17, 6, 58, 5, 10)):
        def facade(x, y, left=left, top=top, i=i):
            col, row = x - left, y - top
            if row < 2:
                return 0.7
            window = col % 3 == 1 and row % 3 == 1 and 0 < col < width - 1
            if window:
                return 1.0 if noise(x * 0.9, y * 0.7, 3 + i) > 0.35 else 0.05
            return 0.42 if col > 0 else 0.6
        c.fill(facade, left, top, left + width, WATERLINE)
        if width >= 7 and top < 36:
            mast = left + width // 2
            c.line(mast, top - 7, mast, top - 1, 0.8)
            c.put(mast, (top - 8) // 2, "*")
        elif noise(i, 9.1, 4) > 0.6:
            c.ellipse(left + 2.5, top - 2, 2, 2, 0.5)


def river(c):
    for y in range(WATERLINE, 2 * HEIGHT):
        depth = y - WATERLINE
        source = WATERLINE - 1 - depth
        for x in range(WIDTH):
            shift = int(2.5 * (noise(x * 0.2, y * 0.9, 55) - 0.5) * (1 + depth / 10))
            sx = min(WIDTH - 1, max(0, x + shift))
            value = c.pixels[source][sx] if source >= 0 else 0.0
            ripple = noise(x / 5.0, y * 1.3, 61)
            c.plot(x, y, value * (0.55 if ripple > 0.35 else 0.0))
    c.fill(lambda x, y: 0.6 if noise(x / 2.0, 0, 71) > 0.4 else 0.25, 0, WATERLINE,
           WIDTH, WATERLINE + 1)


def draw():
    c = Canvas(WIDTH, HEIGHT)
    stars_and_moon(c)
    far_layer(c)
    near_layer(c)
    river(c)
    c.put(1, 1, "after midnight")
    c.put(WIDTH - 11, HEIGHT - 1, "vexa / qwd")
    return c.lines()
