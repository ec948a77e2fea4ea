"""Measures for the suite's files that hold no recording of the tracker.

Such a file says in its description (and in its song, instrument and sample
names) what a right playback sounds like: a voice that says "success" and
never "fail", words in a given order, notes panned hard right, a static
buzz. Each measure here listens for that in a render, using the file's own
samples and patterns as the reference, so that any player is judged the
same way. README.md gives every file's expectation and why.
"""

import itertools
import re
from dataclasses import dataclass

import numpy as np

from spectra import CENTS_PER_STEP, MATCH_FLOOR, PITCH_TOLERANCE_CENTS, best_shift, log_spectra
from xm_file import C4_NOTE

RATE = 48000
WINDOW = RATE // 50  # 20 ms, as the level comparison
HEARD_DB = 30.0  # below the render's loudest window: still heard
SILENCE_DBFS = -70.0

# Spoken files: a word is heard where the render correlates with the start
# of one of the file's samples (normalised cross-correlation).
WORD_TEMPLATE_S = 0.15  # the start of a sample that identifies it
WORD_ONSET = 0.1  # of the sample's peak: where its sound starts
WORD_MATCH = 0.9  # correlation of a word heard
# Players tune a sample a few cents apart (the tracker drops the finetune's
# lowest three bits: up to 5.5 cents), which over 150 ms decorrelates the
# high partials; each word is looked for at these rates (0.2 % = 3.5 cents).
WORD_DETUNINGS = (-0.006, -0.004, -0.002, 0.0, 0.002, 0.004, 0.006)
WORD_SEPARATION_S = 0.1  # words closer than this are one (a low tone matches again a period later)
UNISON_DB = 3.0  # half the 6 dB that one of two voices in unison adds
PAUSE_BEATS = 1.5

# Panning: every heard window on the right side, or centred.
RIGHT_DB = 9.0  # right above left; 0xF0 gives 12 dB (square-root law) or 24 dB (linear)
CENTRED_SIDE_DB = -20.0  # (L-R)/2 below (L+R)/2; a hard-panned sound gives 0 dB

# A steady buzz: window levels (floored at the quiet bound) within this span.
STEADY_SPAN_DB = 6.0
QUIET_DBFS = -40.0
STEADY_EDGE_S = 0.1  # onset and end of the note are not judged

# Notes: each row's pitch and timbre against the file's sample at the note.
NOTE_WINDOW = 4096  # 85 ms, as the pitch comparison
NOTE_START_S = 0.02  # into the row: past the onset


@dataclass
class Spoken:
    """Words (the file's samples, by instrument number) in a given order.
    `order` is a regular expression over the instrument numbers heard, with
    '-' before a word that comes after a pause of more than 1.5 beats (when
    `beat_rows` is set); `tail` is the repeating part, in which the render
    may stop. `unison`: every word as loud as the first (two channels play
    the same notes)."""
    order: str
    tail: str
    min_words: int
    seconds: float
    beat_rows: float = 0.0
    unison: bool = False
    note: int = C4_NOTE


@dataclass
class Panned:
    side: str  # "right" or "centred"


@dataclass
class Steady:
    pass


@dataclass
class Scale:
    """The notes of the first `rows` rows of pattern 0, channel 0, each heard
    in its row at its pitch."""
    rows: int


# Each file's expectation; README.md says why each is what it is.
LISTENING_TESTS = {
    "BidiPrecision.xm": Steady(),
    "delay2.xm": Spoken(order="(1112)+", tail="1112", min_words=8, seconds=4.0, unison=True),
    "OffsetRange.xm": Panned("centred"),
    "PanMemory.xm": Panned("right"),
    "PanOff.xm": Panned("centred"),
    "pathead.xm": Scale(rows=8),
    "PatLoop-Break.xm": Spoken(order="(-23423423434)+", tail="-23423423434", min_words=16,
                               seconds=15.0, beat_rows=4),
    "PatLoop-Overflow.xm": Spoken(order="1+", tail="1", min_words=4, seconds=10.0),
    "PatLoop-Various.xm": Spoken(order="[23]+", tail="", min_words=1, seconds=10.0),
    "PatLoop-Weird.xm": Spoken(order="(142)+(342)+", tail="342", min_words=20, seconds=15.0),
}


def render_seconds(name):
    """Seconds to render `name` through its loop, or None for one pass."""
    expectation = LISTENING_TESTS.get(name)
    return expectation.seconds if isinstance(expectation, Spoken) else None


def window_db(signal):
    count = len(signal) // WINDOW
    frames = signal[:count * WINDOW].reshape(count, WINDOW)
    return 10 * np.log10(np.mean(frames ** 2, axis=1) + 1e-20)


def heard_windows(left, right):
    loudest = np.maximum(window_db(left), window_db(right))
    floor = max(loudest.max(initial=-200) - HEARD_DB, SILENCE_DBFS)
    return loudest > floor


# --- Words ---

def _word_template(sample, note, detuning=0.0):
    """The first WORD_TEMPLATE_S of the sample's sound at `note` (detuned by
    the factor 1 + `detuning`), resampled to the output rate, and the
    seconds of near silence before it."""
    data = sample.data
    onset = int(np.argmax(np.abs(data) >= WORD_ONSET * np.abs(data).max()))
    step = sample.rate(note) * (1 + detuning) / RATE
    count = min(int((len(data) - onset) / step), int(WORD_TEMPLATE_S * RATE))
    template = np.interp(onset + np.arange(count) * step, np.arange(len(data)), data)
    return template, onset / sample.rate(note)


class Signal:
    """A render prepared for correlations: its spectrum and running energy."""

    def __init__(self, samples):
        self.length = len(samples)
        self.size = 1 << int(np.ceil(np.log2(len(samples) + RATE)))
        self.spectrum = np.fft.rfft(samples, self.size)
        self.energy = np.concatenate(([0.0], np.cumsum(samples ** 2)))


def _correlation(signal, template):
    """Normalised cross-correlation of `template` (at most a second long) at
    every start in `signal`, and the gain that fits the template there."""
    n = len(template)
    products = np.fft.irfft(signal.spectrum * np.conj(np.fft.rfft(template, signal.size)),
                            signal.size)[:signal.length - n + 1]
    local = signal.energy[n:] - signal.energy[:-n]
    power = float(np.dot(template, template))
    match = products / np.sqrt(np.maximum(local, 1e-12) * power)
    return match, products / power


def _peaks(match, gains, threshold):
    """(index, match, gain) of the best start in every run above threshold."""
    above = np.nonzero(match > threshold)[0]
    if len(above) == 0:
        return []
    runs = np.split(above, np.nonzero(np.diff(above) > 1)[0] + 1)
    found = []
    for run in runs:
        best = run[int(np.argmax(match[run]))]
        found.append((int(best), float(match[best]), float(gains[best])))
    return found


def heard_words(signal, song, note):
    """[(seconds, instrument number, gain)] of the file's samples heard, in
    time order; of words closer than WORD_SEPARATION_S the best match."""
    prepared = Signal(signal)
    found = []
    for number, instrument in enumerate(song.instruments, start=1):
        for sample, detuning in itertools.product(instrument.samples, WORD_DETUNINGS):
            template, lead = _word_template(sample, note, detuning)
            if len(template) < WORD_TEMPLATE_S * RATE / 2 or not template.any():
                continue  # too short to tell a word by
            match, gains = _correlation(prepared, template)
            for index, score, gain in _peaks(match, gains, WORD_MATCH):
                found.append((index / RATE - lead, number, score, gain))
    found.sort()
    words = []
    for word in found:
        if words and word[0] - words[-1][0] < WORD_SEPARATION_S:
            if word[2] > words[-1][2]:
                words[-1] = word
        else:
            words.append(word)
    return [(time, number, gain) for time, number, _, gain in words]


def word_string(words, beat_s):
    """The instrument numbers heard, '-' before a word after a pause."""
    text, last = "", 0.0
    for time, number, _ in words:
        if beat_s and time - last > PAUSE_BEATS * beat_s:
            text += "-"
        text += str(number) if number < 10 else f"({number})"
        last = time
    return text


def order_matches(text, order, tail):
    """`text` matches `order`, or does so up to a beginning of `tail` at its
    end (the render stopped inside the repeating part)."""
    for cut in range(0, len(tail)):
        head, rest = text[:len(text) - cut], text[len(text) - cut:]
        if tail.startswith(rest) and re.fullmatch(order, head):
            return True
    return bool(re.fullmatch(order, text))


def judge_spoken(expectation, song, left, right):
    words = heard_words(left + right, song, expectation.note)
    text = word_string(words, expectation.beat_rows * song.row_seconds())
    shown = text if len(text) <= 40 else text[:40] + "..."
    figures = {"text": f"heard {shown or 'nothing'}"}
    if not order_matches(text, expectation.order, expectation.tail):
        return "differs: order", figures
    if len(words) < expectation.min_words:
        return "differs: too few words", figures
    if expectation.unison:
        gains = 20 * np.log10(np.maximum(np.abs([gain for _, _, gain in words]), 1e-9))
        spread = float(np.max(np.abs(gains - gains[0])))
        figures["text"] += f", loudness within {spread:.1f} dB"
        if spread > UNISON_DB:
            return "differs: not in unison", figures
    return "pass", figures


# --- Panning ---

def judge_panned(expectation, left, right):
    heard = heard_windows(left, right)
    if not heard.any():
        return "differs: nothing heard", {}
    if expectation.side == "right":
        balance = (window_db(right) - window_db(left))[heard]
        worst = float(balance.min())
        figures = {"text": f"right over left at least {worst:+.0f} dB in {heard.sum()} windows"}
        return ("pass" if worst >= RIGHT_DB else "differs: panning"), figures
    side = (window_db((left - right) / 2) - window_db((left + right) / 2))[heard]
    worst = float(side.max())
    figures = {"text": f"side at most {max(worst, -99):+.0f} dB of centre in {heard.sum()} windows"}
    return ("pass" if worst <= CENTRED_SIDE_DB else "differs: panning"), figures


# --- A steady buzz ---

def judge_steady(left, right):
    edge = int(STEADY_EDGE_S * RATE / WINDOW)
    levels = np.maximum(window_db(left + right), QUIET_DBFS)[edge:-edge]
    if len(levels) == 0:
        return "differs: nothing heard", {}
    span = float(levels.max() - levels.min())
    figures = {"text": f"level {levels.max():.1f} dBFS, varies {span:.1f} dB"}
    return ("pass" if span <= STEADY_SPAN_DB else "differs: phasing"), figures


# --- Notes ---

def _tone(sample, note, count):
    """`count` output frames of `sample` played at `note`, its loop repeated."""
    step = sample.rate(note) / RATE
    positions = np.arange(count) * step
    data = sample.data
    if sample.loop_type and sample.loop_length > 0:
        end = sample.loop_start + sample.loop_length
        over = positions >= end
        positions[over] = sample.loop_start + (positions[over] - end) % sample.loop_length
    return np.interp(positions, np.arange(len(data)), data, right=0.0)


def judge_scale(expectation, song, left, right):
    mono = left + right
    row_frames = int(song.row_seconds() * RATE)
    worst, wrong = 0.0, 0
    for row, cells in enumerate(song.patterns[song.orders[0]][:expectation.rows]):
        note, number = cells[0][0], cells[0][1]
        sample = song.instruments[number - 1].samples[0]
        start = row * row_frames + int(NOTE_START_S * RATE)
        heard = mono[start:start + NOTE_WINDOW]
        if len(heard) < NOTE_WINDOW:
            wrong += 1
            continue
        ours = log_spectra(heard, [0])[0]
        expected = log_spectra(_tone(sample, note, NOTE_WINDOW), [0])[0]
        shift, match = best_shift(ours, expected)
        cents = shift * CENTS_PER_STEP
        worst = max(worst, abs(cents), key=abs)
        if abs(cents) > PITCH_TOLERANCE_CENTS or match < MATCH_FLOOR:
            wrong += 1
    figures = {"text": f"{expectation.rows - wrong} of {expectation.rows} notes heard right, "
                       f"worst {worst:+.0f} cents"}
    return ("pass" if wrong == 0 else "differs: notes"), figures


def judge(name, song, left, right):
    """The verdict and figures of a file of LISTENING_TESTS."""
    expectation = LISTENING_TESTS[name]
    if isinstance(expectation, Spoken):
        return judge_spoken(expectation, song, left, right)
    if isinstance(expectation, Panned):
        return judge_panned(expectation, left, right)
    if isinstance(expectation, Steady):
        return judge_steady(left, right)
    return judge_scale(expectation, song, left, right)
