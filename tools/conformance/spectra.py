"""Log-frequency magnitude spectra and the shift that matches two of them
best: the pitch comparison of score.py and the note check of listening.py."""

import numpy as np

RATE = 48000
PITCH_WINDOW = 4096  # 85 ms
STEPS_PER_SEMITONE = 8
MAX_SHIFT_SEMITONES = 13
CENTS_PER_STEP = 100 / STEPS_PER_SEMITONE
PITCH_TOLERANCE_CENTS = 30.0
MATCH_FLOOR = 0.5  # spectra less alike than this count as different sounds


def log_spectra(signal, starts):
    low, high = 100.0, 8000.0
    steps = int(np.log2(high / low) * 12 * STEPS_PER_SEMITONE)
    grid = low * 2 ** (np.arange(steps) / (12 * STEPS_PER_SEMITONE))
    size = 4 * PITCH_WINDOW
    bins = np.fft.rfftfreq(size, 1 / RATE)
    taper = np.hanning(PITCH_WINDOW)
    spectra = []
    for start in starts:
        magnitude = np.abs(np.fft.rfft(signal[start:start + PITCH_WINDOW] * taper, size))
        spectra.append(np.log1p(np.interp(grid, bins, magnitude) * 100))
    return np.array(spectra)


def best_shift(ours, theirs):
    """Shift (in steps) of `ours` that matches `theirs` best, and how well:
    the correlation of the two mean-free spectra at that shift."""
    max_shift = MAX_SHIFT_SEMITONES * STEPS_PER_SEMITONE
    a = ours - ours.mean()
    b = theirs - theirs.mean()
    norm = np.sqrt((a * a).sum() * (b * b).sum())
    if norm == 0:
        return 0, 0.0
    n = len(a)
    full = np.correlate(b, a, "full")[n - 1 - max_shift:n + max_shift] / norm
    index = int(np.argmax(full))
    return index - max_shift, float(full[index])
