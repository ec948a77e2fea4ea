"""tk-type.asc: type specimens, one word set in each of the pack's lettering
styles, laid out like a poster."""

from canvas import SHADES
from pixelfont import bitmap, half_block_lines, outline_lines, scaled, shadowed_lines

WIDTH = 79
RULE = "\u2500" * WIDTH


def centred(lines):
    width = max(len(line) for line in lines)
    pad = (WIDTH - width) // 2
    return [(" " * pad + line).rstrip() for line in lines]


def caption(text, number):
    label = f" {number} \u2502 {text} "
    return ("\u2500" * 4 + "\u2524" + label + "\u251c").ljust(WIDTH, "\u2500")


def graded(word):
    """Each pixel row in its own shade, dark at the foot."""
    rows = scaled(bitmap(word), 2, 1)
    ramp = [SHADES[4], SHADES[4], SHADES[4], SHADES[3], SHADES[3], SHADES[2], SHADES[1]]
    return ["".join(ramp[r] if v else " " for v in row) for r, row in enumerate(rows)]


def italic(word):
    rows = half_block_lines(scaled(bitmap(word), 2, 2))
    return [" " * (len(rows) - i) + line for i, line in enumerate(rows)]


def stencil(word):
    """Letters cut from a solid bar."""
    rows = scaled(bitmap(word), 1, 1)
    width = len(rows[0]) + 4
    out = [SHADES[4] * width]
    for row in rows:
        out.append(SHADES[4] * 2 + "".join(" " if v else SHADES[4] for v in row) +
                   SHADES[4] * 2)
    out.append(SHADES[4] * width)
    return out


def draw():
    lines = ["", caption("heavy, with a shadow", 1), ""]
    lines += centred(shadowed_lines(scaled(bitmap("TYPE"), 3, 2), shadow=SHADES[2]))
    lines += ["", caption("half blocks, double width", 2), ""]
    lines += centred(half_block_lines(scaled(bitmap("LIGHT TRAVELS"), 1, 2)))
    lines += [""]
    lines += centred(half_block_lines(scaled(bitmap("SLOWLY"), 2, 2)))
    lines += ["", caption("single line outline", 3), ""]
    lines += centred(outline_lines(scaled(bitmap("QUIET"), 2, 1)))
    lines += ["", caption("graded shade", 4), ""]
    lines += centred(graded("WINTER"))
    lines += ["", caption("leaning", 5), ""]
    lines += centred(italic("NIGHT"))
    lines += ["", caption("stencil", 6), ""]
    lines += centred(stencil("TOLKA 2026"))
    lines += ["", caption("the text face, in the viewer's own font", 7), ""]
    lines += centred([
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ  abcdefghijklmnopqrstuvwxyz",
        "0123456789  .,:;!?'\"()[]{}<>  +-*/=  @#$%&",
        "",
        "six quiet owls jump back over the frozen mill, and the lamp waxes dim",
    ])
    lines += ["", RULE, "tk-type".ljust(WIDTH - 10) + "vexa / qwd"]
    return lines
