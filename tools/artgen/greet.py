"""tk-greet.asc: greetings to friends, words from the members, and the end."""

from canvas import Canvas
from pixelfont import bitmap, half_block_lines, scaled, shadowed_lines

WIDTH = 79
GREETED = [
    ("lumenfall", "for the winter party and the long walk home"),
    ("hexapod", "your tracker tunes still live on our drives"),
    ("static dawn", "keep drawing with the full block, never stop"),
    ("cobalt tide", "the harbour piece was a quiet wonder"),
    ("nine lanterns", "see you by the lake this summer"),
    ("paper moth", "thanks for the font advice"),
    ("the long room", "one more disk, one more night"),
    ("fieldnotes", "for the coffee and the critique"),
]
MEMBERS = [
    ("vexa", "drew the nine pieces and wrote the viewer. the owl took longest."),
    ("brisk", "eleven tunes and a bonus, for the days that need a beat."),
    ("lumen", "six slow ones, for after midnight."),
    ("orrin", "tested every key a hundred times. it still works."),
    ("kestle", "kept the kettle warm and the names straight."),
    ("mauve", "said the tower needed a cave. it has a cave."),
]


def put_lines(c, top, lines, left=None):
    for i, line in enumerate(lines):
        x = (WIDTH - len(line)) // 2 if left is None else left
        c.put(x, top + i, line)
    return top + len(lines)


def moon_emblem(c, top):
    c.ellipse(39, 2 * top + 8, 5, 9, 0.95)
    c.ellipse(41, 2 * top + 6, 5, 9, 0.0)
    for k, x in enumerate((26, 31, 47, 52)):
        c.put(x, top + 2 + k % 2, "*" if k % 2 else ".")


def draw():
    c = Canvas(WIDTH, 96)
    row = put_lines(c, 1, shadowed_lines(scaled(bitmap("GREETINGS", gap=1), 1, 1)))
    row += 1
    c.center(row, "quarrelwood send their warmest regards to")
    row += 2
    c.box(2, row, WIDTH - 3, row + 2 * len(GREETED) + 1, double=True)
    for i, (name, note) in enumerate(GREETED):
        y = row + 1 + 2 * i
        c.put(5, y, name.upper())
        c.put(22, y, "\u2500" * 3 + " " + note)
    row += 2 * len(GREETED) + 3
    c.center(row, "and to everyone who still draws with blocks and tracks with hex")
    row += 3
    c.put(2, row, "\u2524 the members speak \u251c".center(WIDTH - 4, "\u2500"))
    row += 2
    for name, words in MEMBERS:
        c.put(4, row, f"{name:>7} \u2502 {words}")
        row += 2
    row += 1
    row = put_lines(c, row, half_block_lines(scaled(bitmap("THE END", gap=1), 2, 2)))
    row += 1
    moon_emblem(c, row)
    row += 10
    c.center(row, "tolka  \u2500  quarrelwood art pack number two  \u2500  winter 2026")
    c.center(row + 2, "press esc to leave, or right to start over")
    c.put(WIDTH - 11, row + 4, "vexa / qwd")
    return c.lines()[:row + 5]
