"""tk-tower.asc: the long climb. A tower from its spire in the clouds down to
the roots and the crystal cave beneath it; made to be scrolled."""

import math

from canvas import Canvas, fractal, noise

WIDTH, HEIGHT = 79, 330
CX = 38
GROUND = 560  # pixel row of the ground line
FLOOR_TOP, FLOOR_HEIGHT, FLOORS = 168, 38, 10

FLOOR_NAMES = [
    "the lantern room", "the clock", "the library", "the long stair", "the map room",
    "the kitchen", "the vine rooms", "the armoury", "the guard hall", "the gate",
]


def half_width(y):
    if y < 100:
        return max(0.5, (y - 20) / 80 * 4.5)
    if y < FLOOR_TOP:
        return 6.5
    floor = min(FLOORS, (y - FLOOR_TOP) // FLOOR_HEIGHT)
    return 7.5 + floor * 0.8


def sky(c):
    for y in range(90):
        for x in range(WIDTH):
            n = noise(x * 3.9, y * 2.1, 101)
            if n > 0.96 and abs(x - CX) > 10:
                c.put(x, y, "." if n < 0.99 else "*")
    for row, x in ((14, 12), (17, 16), (15, 20), (44, 60), (46, 64), (90, 9), (92, 13)):
        c.put(x, row, "v")


def clouds(c, y0, x0, size, seed):
    for k in range(5):
        cx = x0 + (k - 2) * size * 0.9 + 3 * noise(k, 1, seed)
        cy = y0 - size * 0.5 * (1 - abs(k - 2) / 2.5)
        c.ellipse(cx, cy, size, size * 1.8,
                  lambda u, v: 0.28 + 0.2 * max(0.0, -v) + 0.1 * fractal(u * 2, v * 2, seed), "max")


def bricks(x, y, left, width):
    course = y // 3
    mortar = y % 3 == 0 or (x + 2 * (course % 2)) % 5 == 0
    lit = 1.05 - 0.75 * (x - left) / max(1, width)
    base = 0.3 if mortar else 0.62
    return max(0.08, min(1.0, base * lit + 0.08 * fractal(x / 3.0, y / 3.0, 7)))


def tower_body(c):
    for y in range(20, GROUND):
        hw = half_width(y)
        left, right = int(round(CX - hw)), int(round(CX + hw))
        for x in range(left, right + 1):
            if y < FLOOR_TOP:
                value = 0.85 - 0.6 * (x - left) / max(1, right - left)
            else:
                value = bricks(x, y, left, right - left)
            c.plot(x, y, value)
    c.line(CX, 6, CX, 20, 0.9)
    c.polygon([(CX + 1, 6), (CX + 8, 9), (CX + 1, 12)], 0.7)


def belfry(c):
    c.ellipse(CX, 134, 4, 16, 0.0)
    c.fill(lambda x, y: 0.0, CX - 4, 134, CX + 5, 156)
    c.ellipse(CX, 142, 3, 8, lambda u, v: 0.95 - 0.5 * (u + 1) / 2 if v > -0.3 else None)
    c.fill(lambda x, y: 0.9, CX - 3, 146, CX + 4, 148)
    c.plot(CX, 150, 1.0)


def clock(c, top):
    cy = top + 19
    c.ellipse(CX, cy, 6, 13, 0.95)
    c.ellipse(CX, cy, 5, 11, 0.8)
    for k in range(12):
        a = k * math.pi / 6
        c.plot(CX + math.sin(a) * 4.5, cy - math.cos(a) * 10, 0.1)
    c.line(CX, cy, CX + 3, cy - 3, 0.0)
    c.line(CX, cy, CX, cy - 8, 0.0)


def window(c, x, top, lit):
    c.ellipse(x + 1, top + 3, 1.6, 3.5, 0.95 if lit else 0.0)
    c.fill(lambda px, py: 0.95 if lit else 0.0, x, top + 3, x + 3, top + 12)
    c.fill(lambda px, py: 0.35, x - 1, top + 12, x + 4, top + 13)


def floors(c):
    for floor in range(FLOORS):
        top = FLOOR_TOP + floor * FLOOR_HEIGHT
        hw = half_width(top + 1)
        row = top // 2
        ledge = "\u2584" * (int(2 * hw) + 5)
        c.put(int(CX - hw) - 2, row, ledge)
        if floor == 1:
            clock(c, top)
        elif floor == 3:
            # An opening shows the spiral stair inside.
            c.fill(lambda x, y: 0.0, CX - 5, top + 6, CX + 6, top + 34)
            for k in range(14):
                y = top + 7 + 2 * k
                x = CX + round(4 * math.sin(k * 0.9))
                c.line(x - 1, y, x + 2, y, 0.85)
        else:
            lit = noise(floor, 2.2, 5) > 0.4
            gap = 4 + floor // 3
            for x in (CX - gap - 1, CX + gap - 2):
                window(c, x, top + 10, lit)
            if floor % 3 == 2:
                window(c, CX - 1, top + 14, not lit)
        if floor in (2, 5, 8):
            rail_y = (top + FLOOR_HEIGHT) // 2 - 1
            width = int(2 * hw) + 9
            left = int(CX - hw) - 4
            c.put(left, rail_y, "\u2552" + "\u2564" * (width - 2) + "\u2555")
            c.put(left, rail_y + 1, "\u2558" + "\u2550" * (width - 2) + "\u255b")
        c.put(55, row + 9, f"{FLOORS - floor:>2} \u2500\u2500 {FLOOR_NAMES[floor]}")
    c.put(55, 70, f"{FLOORS + 1:>2} \u2500\u2500 the belfry")


def vines(c):
    for y in range(FLOOR_TOP + 5 * FLOOR_HEIGHT, FLOOR_TOP + 9 * FLOOR_HEIGHT):
        hw = half_width(y)
        edge = CX - hw
        for x in range(int(edge) - 2, int(edge) + 5):
            if fractal(x / 2.0, y / 3.0, 66) > 0.6:
                c.plot(x, y, 0.25 if x < edge else 0.12)


def ground(c):
    def earth(x, y):
        if y < GROUND:
            return None
        top = GROUND + 3 * noise(x / 8.0, 0, 12)
        if y < top:
            return None
        if y < top + 2:
            return 0.8
        return 0.15 + 0.2 * fractal(x / 4.0, y / 4.0, 13)
    c.fill(earth, 0, GROUND - 4, WIDTH, 2 * HEIGHT)
    # The gate and its steps.
    c.ellipse(CX, GROUND - 16, 4, 10, 0.0)
    c.fill(lambda x, y: 0.0, CX - 4, GROUND - 16, CX + 5, GROUND)
    for k in range(3):
        c.fill(lambda x, y: 0.75 - 0.15 * k, CX - 6 - 2 * k, GROUND + 2 * k,
               CX + 7 + 2 * k, GROUND + 2 * k + 2)
    for x in range(WIDTH):
        if noise(x * 1.3, 5, 14) > 0.6 and abs(x - CX) > 10:
            c.put(x, GROUND // 2 - 1, "\u00ab" if x % 2 else "\u00bb")


def roots(c):
    for k in range(9):
        x, y = CX - 8 + 2 * k + 0.5, GROUND + 8.0
        direction = (k - 4) * 0.25
        for step in range(60):
            c.plot(x, y, 0.7)
            c.plot(x + 1, y, 0.45)
            x += direction + (noise(step / 4.0, k, 15) - 0.5) * 1.6
            y += 1.0
            direction *= 0.97
            if y > GROUND + 50 + 6 * noise(k, 0, 17):
                break


def cave(c):
    cy = 2 * HEIGHT - 34
    c.ellipse(CX, cy, 30, 22, 0.0)
    for k in range(11):
        x = CX - 24 + 5 * k
        height = 6 + 8 * noise(k, 3, 19)
        c.polygon([(x - 2, cy + 20), (x, cy + 20 - height), (x + 2, cy + 20)],
                  lambda px, py: 0.95 if px < x else 0.55)
        c.polygon([(x + 1, cy - 21), (x + 2.5, cy - 21 + height * 0.6), (x + 4, cy - 21)], 0.3)


def draw():
    c = Canvas(WIDTH, HEIGHT)
    sky(c)
    clouds(c, 70, 14, 5, 1)
    tower_body(c)
    belfry(c)
    floors(c)
    vines(c)
    clouds(c, 250, 64, 6, 2)
    clouds(c, 420, 10, 5, 3)
    ground(c)
    roots(c)
    cave(c)
    c.put(1, 1, "the long climb")
    c.put(1, 2, "keep pressing down")
    c.center(HEIGHT - 5, "the bottom of the tower")
    c.center(HEIGHT - 4, "press up to climb again")
    c.put(WIDTH - 11, HEIGHT - 1, "vexa / qwd")
    return c.lines()
