"""Turns a song's settings into patterns: chords, bass, melody, drums and the
effects that colour them.

A pattern is four bars of sixteen rows. Melodies are built from one-bar
motifs that are repeated over the chords of a progression (each repeat moved
to the chord's root), then closed by a cadence bar, so phrases have the
shape of a statement and an answer.
"""

from dataclasses import dataclass, field

from xmfile import NOTE_OFF

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "phrygian": [0, 1, 3, 5, 7, 8, 10],
    "lydian": [0, 2, 4, 6, 7, 9, 11],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
}

# Effect numbers as the format counts them.
ARP, PORTA_UP, PORTA_DOWN, TONE_PORTA, VIBRATO = 0x0, 0x1, 0x2, 0x3, 0x4
TONE_VOL, VIB_VOL, TREMOLO, SET_PAN, OFFSET = 0x5, 0x6, 0x7, 0x8, 0x9
VOL_SLIDE, JUMP, SET_VOL, BREAK, EXTENDED, SPEED = 0xA, 0xB, 0xC, 0xD, 0xE, 0xF
GLOBAL_VOL, GLOBAL_SLIDE, KEY_OFF, ENV_POS = 0x10, 0x11, 0x14, 0x15
PAN_SLIDE, RETRIG, TREMOR, XFINE = 0x19, 0x1B, 0x1D, 0x21

ROWS, BAR = 64, 16


def vol(v):
    """Volume-column byte that sets the volume to v (0..64)."""
    return 0x10 + max(0, min(64, v))


@dataclass
class SongPlan:
    file: str
    title: str
    style: str  # "brisk" or "lumen"
    seed: int
    tonic: int  # 0 = C
    mode: str
    bpm: int
    speed: int
    linear: bool
    progressions: dict  # section letter -> four scale degrees
    form: list
    drums: str = "four"
    extras: set = field(default_factory=set)


class Grid:
    """One pattern being written: rows x channels of [note, ins, vol, eff, param]."""

    def __init__(self, channels, rows=ROWS):
        self.rows = rows
        self.cells = [[[0, 0, 0, 0, 0] for _ in range(channels)] for _ in range(rows)]

    def note(self, row, ch, note, ins, volume=0):
        if 0 <= row < self.rows:
            cell = self.cells[row][ch]
            cell[0], cell[1] = note, ins
            if volume:
                cell[2] = volume

    def volume(self, row, ch, byte):
        if 0 <= row < self.rows and not self.cells[row][ch][2]:
            self.cells[row][ch][2] = byte
            return True
        return False

    def effect(self, row, ch, eff, param):
        """Places an effect unless the cell already has one; says whether it did."""
        if not 0 <= row < self.rows:
            return False
        cell = self.cells[row][ch]
        if cell[3] or cell[4]:
            return False
        cell[3], cell[4] = eff, param
        return True

    def free(self, row, ch):
        return 0 <= row < self.rows and not any(self.cells[row][ch])


class Theory:
    def __init__(self, plan):
        self.scale = SCALES[plan.mode]
        self.tonic = plan.tonic

    def semis(self, degree):
        return 12 * (degree // 7) + self.scale[degree % 7]

    def note(self, octave, degree):
        """XM note number (1-based) of a scale degree above the tonic of an octave."""
        return 1 + 12 * octave + self.tonic + self.semis(degree)

    def arp_param(self, root):
        third = self.semis(root + 2) - self.semis(root)
        fifth = self.semis(root + 4) - self.semis(root)
        return (third << 4) | fifth

    @staticmethod
    def near(degree):
        """A chord root moved to -3..3 so that phrases stay in one register."""
        return degree if degree <= 3 else degree - 7


RHYTHMS = {
    "brisk": [
        [(0, 3), (3, 3), (6, 2), (8, 4), (12, 2), (14, 2)],
        [(0, 2), (2, 2), (4, 4), (8, 2), (10, 2), (12, 4)],
        [(0, 6), (6, 2), (8, 3), (11, 3), (14, 2)],
        [(0, 4), (4, 2), (6, 4), (10, 6)],
        [(2, 2), (4, 4), (8, 2), (10, 2), (12, 4)],
        [(0, 3), (3, 3), (6, 4), (10, 2), (12, 4)],
    ],
    "lumen": [
        [(0, 8), (8, 4), (12, 4)],
        [(0, 12), (12, 4)],
        [(0, 6), (6, 2), (8, 8)],
        [(0, 4), (4, 4), (8, 8)],
        [(4, 4), (8, 8)],
        [(0, 6), (6, 6), (12, 4)],
    ],
}
CADENCES = {
    "brisk": [(0, 2), (2, 2), (4, 12)],
    "lumen": [(0, 4), (4, 12)],
}
CHORD_TONES = [0, 2, 4, 7]
BASS_FIGURES = [
    [(0, 0, 56), (3, 0, 40), (6, 7, 48), (8, 0, 52), (11, 0, 40), (12, 7, 44), (14, 4, 44)],
    [(0, 0, 56), (2, 7, 40), (4, 0, 50), (6, 7, 40), (8, 0, 54), (10, 7, 40), (12, 0, 50),
     (14, 7, 40)],
    [(0, 0, 58), (6, 0, 48), (10, 4, 46), (12, 0, 50)],
    [(0, 0, 56), (4, 2, 46), (8, 4, 50), (12, 7, 46)],
]


def make_motif(rng, style):
    """A one-bar idea: rhythm plus scale steps counted from the chord root."""
    rhythm = rng.choice(RHYTHMS[style])
    offsets, current = [], rng.choice(CHORD_TONES)
    for i, (pos, _) in enumerate(rhythm):
        if i and pos % 8 == 0:
            # Strong beats land on a chord tone, but never the note just played.
            others = [t for t in CHORD_TONES if t != current]
            current = min(others, key=lambda t: abs(t - current) + rng.below(3))
        elif i:
            step = rng.choice([-2, -1, -1, 1, 1, 2, 3, -3])
            current = max(-3, min(9, current + step))
        offsets.append(current)
    return list(zip(rhythm, offsets))


@dataclass
class Channels:
    kick: int
    snare: int
    hat: int
    bass: int
    chords: list
    pads: list
    lead: int
    echo: int
    color: int
    control: int
    count: int


LAYOUT = {
    "brisk": Channels(0, 1, 2, 3, [4], [8], 5, 6, 7, 9, 10),
    "lumen": Channels(0, 0, 1, 2, [3, 4, 5], [3, 4, 5], 6, 7, 8, 9, 10),
}


class Composer:
    def __init__(self, plan, rng, instruments):
        self.plan = plan
        self.rng = rng
        self.ins = instruments  # name -> 1-based instrument number
        self.theory = Theory(plan)
        self.ch = LAYOUT[plan.style]
        self.motifs = {}
        self.voicing = None
        self.brisk = plan.style == "brisk"
        self.glided = False
        # Each song picks its own bass figure and chord rhythm:
        # (row in the bar, scale steps above the root, volume).
        self.bass_figure = rng.choice(BASS_FIGURES)
        self.chord_hits = rng.choice([[0, 6, 12], [0, 3, 8, 11], [0, 10], [0, 2, 6, 10, 14]])

    # ---- melody -------------------------------------------------------
    def motif(self, letter, variant):
        key = (letter, variant)
        if key not in self.motifs:
            self.motifs[key] = make_motif(self.rng, self.plan.style)
        return self.motifs[key]

    def melody(self, chords, letter, answer):
        """Notes of a four-bar phrase as (row, length, degree)."""
        first, second = self.motif(letter, 0), self.motif(letter, 1)
        notes = []
        for bar, chord in enumerate(chords):
            root = Theory.near(chord)
            if bar < 3:
                idea = first if bar != 1 else (second if answer else first)
                for (pos, length), offset in idea:
                    notes.append((bar * BAR + pos, length, 7 + root + offset))
            else:
                rhythm = CADENCES[self.plan.style]
                last = notes[-1][2] if notes else 7
                for i, (pos, length) in enumerate(rhythm):
                    if i == len(rhythm) - 1:
                        goal = [0, 7, 14] if answer and 0 in self._tones(chord) else \
                            [7 + root + t for t in (0, 2, 4)]
                        degree = min(goal, key=lambda d: abs(d - last))
                    else:
                        degree = last + self.rng.choice([-1, 1, 2])
                    notes.append((bar * BAR + pos, length, degree))
                    last = degree
        return notes

    def _tones(self, chord):
        return {(chord + t) % 7 for t in (0, 2, 4)}

    def write_lead(self, g, notes, velocity, section):
        ch, ins, plan = self.ch.lead, self.ins["lead"], self.plan
        octave = 4 if self.brisk else 3
        previous = None
        g.effect(0, ch, EXTENDED, 0x40 | (2 if "square_vib" in plan.extras else 0))
        for i, (row, length, degree) in enumerate(notes):
            note = self.theory.note(octave, degree)
            glide = previous is not None and abs(degree - previous) <= 2 and length >= 3 and \
                self.rng.chance(18)
            if glide and "volglide" in plan.extras and self.rng.chance(50):
                g.note(row, ch, note, 0, 0xF0 | 4)
                g.effect(row, ch, TONE_PORTA, 0)
            elif glide and "portafade" in plan.extras and self.glided:
                g.note(row, ch, note, ins, vol(velocity))
                g.effect(row, ch, TONE_VOL, 0x01)
            elif glide:
                g.note(row, ch, note, ins, vol(velocity))
                g.effect(row, ch, TONE_PORTA, 0x18 if self.brisk else 0x0C)
                self.glided = True
            else:
                g.note(row, ch, note, ins, vol(velocity - (0 if row % 8 == 0 else 6)))
            self._lead_colour(g, ch, row, length, i == len(notes) - 1, section)
            previous = degree

    def _lead_colour(self, g, ch, row, length, last, section):
        extras = self.plan.extras
        if length >= 6:
            if "volvib" in extras:
                g.volume(row + 2, ch, 0xA0 | 5)
                for r in range(row + 3, row + length - 1):
                    g.volume(r, ch, 0xB0 | 3)
            else:
                for r in range(row + 2, row + length - 1):
                    g.effect(r, ch, VIBRATO, 0x54 if self.brisk else 0x33)
        if last and length >= 8:
            end = row + length - 1
            if "fall" in extras:
                g.effect(end - 1, ch, PORTA_DOWN, 0x08)
                g.effect(end, ch, PORTA_DOWN, 0x08)
            elif "vibfade" in extras:
                g.effect(end - 1, ch, VIB_VOL, 0x02)
                g.effect(end, ch, VIB_VOL, 0x02)
            if "keyoff_fx" in extras:
                g.effect(end, ch, KEY_OFF, 0)
            elif g.free(end, ch) and section != "outro":
                g.note(end, ch, NOTE_OFF, 0)
        elif length >= 4 and "bend" in extras and self.rng.chance(25):
            g.effect(row + 1, ch, EXTENDED, 0x20 | 2)
            g.effect(row + 2, ch, EXTENDED, 0x10 | 2)

    def write_echo(self, g, notes, velocity):
        ch, ins, extras = self.ch.echo, self.ins["echo"], self.plan.extras
        lag = 2 if self.brisk else 4
        for i, (row, length, degree) in enumerate(notes):
            target = row + lag
            if target >= g.rows:
                continue
            g.note(target, ch, self.theory.note(4, degree), ins,
                   vol(velocity))
            # A delayed start restarts the volume envelope at full height, which
            # would make lumen's slow-attack echo jump out; only brisk delays it.
            if "delay" in extras and self.plan.speed > 3 and self.brisk:
                g.effect(target, ch, EXTENDED, 0xD0 | 3)
            elif "finetune" in extras and i == 0:
                g.effect(target, ch, EXTENDED, 0x50 | 9)
            if length >= 4 and "xfine" in extras:
                g.effect(target + 1, ch, XFINE, 0x20 | 3)
                g.effect(target + 2, ch, XFINE, 0x10 | 3)
            if length >= 6 and "finevol" in extras:
                g.volume(target + 2, ch, 0x80 | 3)
                g.volume(target + 3, ch, 0x90 | 1)
                g.effect(target + 4, ch, EXTENDED, 0xB0 | 2)
                g.effect(target + 5, ch, EXTENDED, 0xA0 | 1)

    # ---- harmony ------------------------------------------------------
    def write_bass(self, g, chords, section):
        ch, ins, t = self.ch.bass, self.ins["bass"], self.theory
        for bar, chord in enumerate(chords):
            root = Theory.near(chord)
            base = bar * BAR
            if self.brisk:
                pattern = self.bass_figure
                if section == "intro":
                    pattern = [(0, 0, 56), (8, 0, 50)]
                for pos, step, v in pattern:
                    g.note(base + pos, ch, t.note(2, root + step), ins, vol(v))
            else:
                g.note(base, ch, t.note(2, root), ins, vol(54))
                if section not in ("intro", "outro"):
                    g.note(base + 10, ch, t.note(2, root + 4), ins, vol(44))
                    g.note(base + 14, ch, t.note(2, root), ins, vol(40))
        if "drop" in self.plan.extras and section in ("break", "outro"):
            g.effect(ROWS - 3, ch, PORTA_DOWN, 0x06)
            g.effect(ROWS - 2, ch, PORTA_DOWN, 0)

    def write_arp_chords(self, g, chords, section):
        ch, ins, t = self.ch.chords[0], self.ins["arp"], self.theory
        for bar, chord in enumerate(chords):
            base = bar * BAR
            root = Theory.near(chord)
            param = t.arp_param(chord)
            hits = self.chord_hits if section != "intro" else [0, 8]
            for pos in hits:
                g.note(base + pos, ch, t.note(4, root), ins, vol(40))
            for r in range(base, base + BAR):
                if section == "break" and "tremor" in self.plan.extras:
                    g.effect(r, ch, TREMOR, 0x21 if r == base else 0)
                else:
                    g.effect(r, ch, ARP, param)
            if "cut" in self.plan.extras and section == "B":
                g.effect(base + 14, ch, EXTENDED, 0xC0 | 3)
        if section == "outro":
            for r in range(40, ROWS):
                g.effect(r, ch, VOL_SLIDE, 0x01)

    def write_pads(self, g, chords, section, step=BAR):
        t = self.theory
        previous = self.voicing or [t.note(4, 0), t.note(4, 2), t.note(4, 4)][:len(self.ch.pads)]
        for bar, chord in enumerate(chords):
            classes = {(t.tonic + t.semis(chord + k)) % 12 for k in (0, 2, 4)}
            voicing, used = [], set()
            for p in previous:
                options = [n for n in range(p - 6, p + 7)
                           if (n - 1) % 12 in classes and n not in used]
                choice = min(options, key=lambda n: (abs(n - p), n))
                used.add(choice)
                voicing.append(choice)
            for voice, (ch, note) in enumerate(zip(self.ch.pads, voicing)):
                row = bar * step
                if note != previous[voice] or bar == 0:
                    level = (34 if voice else 38) if self.brisk else (26 if voice else 30)
                    g.note(row, ch, note, self.ins["pad"], vol(level))
                    if "envpos" in self.plan.extras and bar > 0 and voice == 2:
                        g.effect(row, ch, ENV_POS, 0x28)
            previous = voicing
        self.voicing = previous
        self._pad_motion(g, section)

    def _pad_motion(self, g, section):
        extras = self.plan.extras
        if len(self.ch.pads) < 3:
            return
        a, b, c = self.ch.pads
        if "trem" in extras:
            g.effect(1, c, EXTENDED, 0x70)
            for r in range(2, ROWS, 4):
                g.effect(r, c, TREMOLO, 0x43 if r == 2 else 0)
        for r in range(4, ROWS, 16):
            leftward = (r // 16) % 2 == 0
            g.effect(r, a, PAN_SLIDE, 0x02 if leftward else 0x20)
            for k in range(1, 8):
                g.effect(r + k, a, PAN_SLIDE, 0)
            g.volume(r + 1, b, (0xD0 if leftward else 0xE0) | 1)
        if section == "outro":
            for r in range(48, ROWS, 4):
                g.effect(r, b, VOL_SLIDE, 0x01)
            for r in range(50, 57, 2):
                g.volume(r, a, 0x60 | 1)
        if section == "intro":
            g.volume(0, b, 0xC0 | 4)
            for r in range(1, 5):
                g.volume(r, a, 0x70 | 1)

    def write_bells(self, g, chords):
        """Broken chords on the colour channel, eighth notes up and down."""
        ch, ins, t = self.ch.color, self.ins["arp" if not self.brisk else "pluck"], self.theory
        shape = [0, 2, 4, 7, 4, 2, 4, 7]
        for bar, chord in enumerate(chords):
            root = Theory.near(chord)
            for i, step in enumerate(shape):
                row = bar * BAR + 2 * i
                g.note(row, ch, t.note(5 if not self.brisk else 4, root + step), ins,
                       vol(30 - 2 * (i % 2)))
                if "pan" in self.plan.extras:
                    g.effect(row, ch, SET_PAN, 0x50 if i % 2 else 0xB0)

    # ---- drums --------------------------------------------------------
    def write_drums(self, g, section):
        c, ins = self.ch, self.ins
        style = self.plan.drums
        kicks = {"four": [0, 4, 8, 12], "break": [0, 6, 10], "electro": [0, 3, 6, 10],
                 "soft": [0], "pulse": [0, 10]}[style]
        snares = [4, 12] if self.brisk else [8]
        full = section not in ("intro", "break")
        for bar in range(4):
            base = bar * BAR
            if section != "break":
                for pos in kicks:
                    g.note(base + pos, c.kick, 49, ins["kick"], vol(60 if pos == 0 else 52))
            if full or (section == "intro" and bar >= 2):
                for pos in snares:
                    g.note(base + pos, c.snare, 49, ins["snare"], vol(56 if self.brisk else 44))
                    if not self.brisk:
                        g.effect(base + pos, c.snare, OFFSET, 0x04)
                if self.plan.drums == "break" and bar % 2:
                    g.note(base + 7, c.snare, 49, ins["snare"])
                    g.effect(base + 7, c.snare, SET_VOL, 0x14)
            self._hats(g, base, section, bar)
        if full and self.brisk:
            self._fill(g, section)

    def _hats(self, g, base, section, bar):
        c, ins, extras = self.ch, self.ins, self.plan.extras
        step = 2 if (self.brisk or section != "intro") else 4
        for pos in range(0, BAR, step):
            row = base + pos
            open_hat = self.brisk and pos in (6, 14) and bar % 2 == 1
            g.note(row, c.hat, 49, ins["openhat" if open_hat else "hat"],
                   vol(44 if pos % 4 == 2 else 30))
            if open_hat and "pan" in extras:
                g.effect(row, c.hat, SET_PAN, 0xA0)
            elif "swing" in extras and pos % 4 == 2:
                g.effect(row, c.hat, EXTENDED, 0xD0 | 1)
            elif "cut" in extras and not open_hat:
                g.effect(row, c.hat, EXTENDED, 0xC0 | 2)
            if not self.brisk and pos % 4 == 0:
                g.cells[row][c.hat][2] = 0xC0 | (5 if pos % 8 == 0 else 11)
        if "rolls" in extras and section == "B" and bar == 3:
            g.note(base + 12, c.hat, 49, ins["hat"], vol(36))
            g.effect(base + 12, c.hat, RETRIG, 0x82)
            g.effect(base + 13, c.hat, RETRIG, 0)

    def _fill(self, g, section):
        c, ins = self.ch, self.ins
        start = ROWS - 4
        if section in ("A2", "B2"):
            for r in range(start, ROWS):
                g.note(r, c.snare, 49, ins["snare"], vol(40 + 4 * (r - start)))
                g.effect(r, c.snare, EXTENDED, 0x90 | 3)
        elif "toms" in self.plan.extras:
            for i, r in enumerate(range(start, ROWS)):
                g.note(r, c.color, 49 - 3 * i, ins["tom"], vol(50))
                g.effect(r, c.color, EXTENDED, 0x80 | (12 if i % 2 else 4))
        else:
            g.note(start + 2, c.snare, 49, ins["snare"], vol(48))
            g.effect(start + 2, c.snare, OFFSET, 0x03)

    # ---- the song's own moments ---------------------------------------
    def riser(self, g, start):
        """Noise sweeping upward over one bar, into the next section."""
        ch = self.ch.color
        g.note(start, ch, 37, self.ins["noise"], vol(12))
        for r in range(start + 1, start + 9):
            g.effect(r, ch, PORTA_UP, 0x06 if r == start + 1 else 0)
        for r in range(start + 9, start + 15):
            g.effect(r, ch, VOL_SLIDE, 0x10)
        g.note(start + BAR - 1, ch, NOTE_OFF, 0)

    def control(self, g, section, next_order):
        ch, plan = self.ch.control, self.plan
        later_ticks = plan.speed - 1
        if section == "intro":
            g.effect(0, ch, GLOBAL_VOL, 16)
            # The slide is unbounded: stop short of 64 and set it exactly.
            for r in range(1, 1 + min(4, 48 // (2 * later_ticks))):
                g.effect(r, ch, GLOBAL_SLIDE, 0x20)
            g.effect(5, ch, GLOBAL_VOL, 64)
            g.effect(6, ch, SPEED, plan.speed)
            g.effect(7, ch, SPEED, plan.bpm)
        if section == "break":
            if "patloop" in plan.extras:
                # Bar two plays twice and bar three is cut, keeping four bars.
                g.effect(16, ch, EXTENDED, 0x60)
                g.effect(31, ch, EXTENDED, 0x61)
                g.effect(47, ch, BREAK, 0x00)
            if "patdelay" in plan.extras:
                g.effect(ROWS - 1, ch, EXTENDED, 0xE0 | 2)
        if section == "outro":
            if "slowdown" in plan.extras:
                for i, r in enumerate(range(48, ROWS, 4)):
                    g.effect(r, ch, SPEED, max(32, plan.bpm - 6 * (i + 1)))
            fade_rows = 60 // later_ticks
            first = max(1, ROWS - 1 - 2 * fade_rows)
            for r in range(first, ROWS - 1, 2):
                g.effect(r, ch, GLOBAL_SLIDE, 0x01)
        if section == "break" and next_order is not None:
            # The lead rests during a break, so its column carries the jump on.
            g.effect(ROWS - 1, self.ch.echo, JUMP, next_order)
