"""tk-info.asc: the pack's information sheet."""

from canvas import Canvas
from pixelfont import bitmap, half_block_lines

WIDTH = 79
LEFT, RIGHT = 1, 77

SONGS_BRISK = [
    ("01", "tideline", "Tideline", "A minor, 128 bpm"),
    ("02", "copperleaf", "Copperleaf", "D dorian, 136 bpm"),
    ("03", "nightbus", "Night Bus", "F minor, 118 bpm"),
    ("04", "glasshouse", "Glasshouse", "E major, 140 bpm"),
    ("05", "saltwind", "Salt Wind", "G mixolydian, 124"),
    ("06", "kestrel", "Kestrel", "C# minor, 150 bpm"),
    ("07", "ironbloom", "Iron Bloom", "B phrygian, 132"),
    ("08", "lanterns", "Lanterns", "Bb major, 120 bpm"),
    ("09", "pinegrove", "Pinegrove", "F# dorian, 126"),
    ("10", "driftwood", "Driftwood", "D major, 122 bpm"),
    ("11", "emberline", "Emberline", "A minor, 144 bpm"),
]
SONGS_LUMEN = [
    ("12", "aurora", "Aurora", "D lydian, 84 bpm"),
    ("13", "quietfield", "Quiet Field", "G major, 80 bpm"),
    ("14", "moth", "Moth", "E minor, 92 bpm"),
    ("15", "vesper", "Vesper", "Ab major, 76 bpm"),
    ("16", "halcyon", "Halcyon", "F major, 88 bpm"),
    ("17", "starling", "Starling", "B dorian, 96 bpm"),
]
ART = [
    ("tk-logo", "the title piece", "vexa"),
    ("tk-info", "this file", "vexa"),
    ("tk-coast", "cliffs, sea and a lighthouse", "vexa"),
    ("tk-owl", "the night watch", "vexa"),
    ("tk-type", "type specimens", "vexa"),
    ("tk-tower", "the long climb, keep pressing down", "vexa"),
    ("tk-city", "the city after midnight", "vexa"),
    ("tk-mask", "the carved mask", "vexa"),
    ("tk-greet", "greetings and goodbye", "vexa"),
]


def section(c, top, title, body, double=False):
    """A framed section with its title set into the top border; returns the
    row after it."""
    bottom = top + len(body) + 3
    c.box(LEFT, top, RIGHT, bottom, double=double)
    label = "\u2561 " + title + " \u255e" if double else "\u2524 " + title + " \u251c"
    c.put(LEFT + 3, top, label)
    for i, line in enumerate(body):
        c.put(LEFT + 3, top + 2 + i, line)
    return bottom + 1


def header(c):
    lines = half_block_lines(bitmap("TOLKA", gap=1))
    for i, line in enumerate(lines):
        c.put(4, 2 + i, line)
    c.put(36, 2, "quarrelwood art pack number two")
    c.put(36, 3, "\u2500" * 31)
    c.put(36, 4, "the information file, tk-info.asc")
    c.put(0, 0, "\u2591\u2592\u2593" + "\u2588" * (WIDTH - 6) + "\u2593\u2592\u2591")
    c.put(0, 7, "\u2591\u2592\u2593" + "\u2580" * (WIDTH - 6) + "\u2593\u2592\u2591")
    return 9


def draw():
    song_rows = []
    for i in range(len(SONGS_BRISK)):
        number, _, title, character = SONGS_BRISK[i]
        left = f"{number}  {title:<12}{character:<19}"
        right = ""
        if i < len(SONGS_LUMEN):
            n2, _, t2, ch2 = SONGS_LUMEN[i]
            right = f"{n2}  {t2:<12}{ch2}"
        elif i == len(SONGS_LUMEN) + 1:
            right = "Z   Bonus Round (brisk)"
        song_rows.append(left + "\u2502 " + right)

    parts = [
        ("what this is", [
            "tolka is the second art pack of quarrelwood: nine text pieces drawn",
            "for the 437 font in eight by eight cells, seventeen songs and a bonus",
            "tune, and the little viewer that shows them. every file was made for",
            "this pack; the songs come out of our own generator, note by note.",
        ]),
        ("release", [
            "group ......... quarrelwood          pack .......... tolka (#2)",
            "released ...... winter 2026          art files ..... 9, 80 columns",
            "songs ......... 17 + 1 bonus (xm)    font .......... 437 or latin-1",
        ]),
        ("keys", [
            "up / down ..... scroll the art       right / left .. next / prev. art",
            "F1 ............ switch the font      S / A ......... next / prev. song",
            "Z ............. the bonus tune       esc ........... quit",
        ]),
        ("the songs", ["brisk                              \u2502 lumen",
                       "\u2500" * 35 + "\u253c" + "\u2500" * 35] + song_rows),
        ("the art", [f"{name:<10}{what:<40}{who}" for name, what, who in ART]),
        ("credits", [
            "code, art and the viewer ......... vexa",
            "music, upbeat side ............... brisk",
            "music, quiet side ................ lumen",
            "testing and coffee ............... orrin, kestle, mauve",
        ]),
        ("greetings", [
            "lumenfall  *  hexapod  *  static dawn  *  cobalt tide  *  nine lanterns",
            "paper moth  *  the long room  *  fieldnotes  *  and everyone still",
            "drawing with blocks after all these years.",
        ]),
    ]
    height = 9 + sum(len(body) + 4 for _, body in parts) + 4
    c = Canvas(WIDTH, height)
    row = header(c)
    for i, (title, body) in enumerate(parts):
        row = section(c, row, title, body, double=(i % 2 == 0))
    rule = "\u2500" * 4
    c.center(row + 1, f"{rule}  quarrelwood  *  tolka  *  winter 2026  {rule}")
    return c.lines()
