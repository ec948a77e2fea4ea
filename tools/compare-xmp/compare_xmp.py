#!/usr/bin/env python3
"""Compares tolka-render's renders of the heroes songs with the Debian player
xmp's (used as a black box) by their loudness envelopes.

Both render each song once at 48000 Hz, 16-bit stereo, for at most --seconds.
The envelope is the RMS level of each 20 ms window (both channels). After the
xmp envelope has been shifted by the lag (within +-0.5 s) that correlates
best, the Pearson correlation of the two envelopes is reported, on the linear
RMS and on the dB scale. The players mix differently (interpolation,
amplification, ramps), so this finds gross sequencing faults (wrong rows,
tempo, missing notes, wrong loops), not differences of sound.
"""

import argparse
import array
import glob
import math
import os
import subprocess
import sys
import tempfile
import wave
from operator import mul

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "loudness"))
from loudness import pearson  # noqa: E402

RATE = 48000
WINDOW_FRAMES = RATE // 50  # 20 ms
MAX_LAG_WINDOWS = 25  # 0.5 s
SILENCE_DB = -60.0


def render_tolka(program, song, seconds, out_path):
    with open(out_path, "wb") as out:
        subprocess.run([program, "--raw", "--seconds", str(seconds), song, "-"],
                       stdout=out, stderr=subprocess.DEVNULL, check=True)


def render_xmp(song, seconds, out_path):
    subprocess.run(["xmp", "--norc", "--nocmd", "-q", "-f", str(RATE), "-d", "wav",
                    "-o", out_path, "-t", str(seconds), song],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)


def read_pcm(path):
    """Little-endian 16-bit stereo frames of a raw or WAV file."""
    if path.endswith(".wav"):
        with wave.open(path, "rb") as wav:
            if (wav.getnchannels(), wav.getsampwidth(), wav.getframerate()) != (2, 2, RATE):
                raise OSError(f"{path}: not 16-bit stereo at {RATE} Hz")
            return wav.readframes(wav.getnframes())
    with open(path, "rb") as pcm:
        return pcm.read()


def envelope(path):
    samples = array.array("h")
    data = read_pcm(path)
    samples.frombytes(data[: len(data) // 4 * 4])
    if sys.byteorder == "big":
        samples.byteswap()
    step = 2 * WINDOW_FRAMES
    rms = []
    for start in range(0, len(samples) - step + 1, step):
        window = samples[start:start + step]
        rms.append(math.sqrt(sum(map(mul, window, window)) / step))
    return rms


def to_db(values):
    return [max(SILENCE_DB, 20 * math.log10(v / 32768)) if v > 0 else SILENCE_DB for v in values]


def shifted(a, b, lag):
    """a and b with b delayed by lag windows (a negative lag delays a)."""
    return (a[lag:], b) if lag >= 0 else (a, b[-lag:])


def best_alignment(ours, theirs):
    best_lag, best = 0, -2.0
    for lag in range(-MAX_LAG_WINDOWS, MAX_LAG_WINDOWS + 1):
        r = pearson(*shifted(ours, theirs, lag))
        if not math.isnan(r) and r > best:
            best_lag, best = lag, r
    return best_lag, best


def compare(program, song, seconds, scratch):
    ours_path = os.path.join(scratch, "tolka.raw")
    theirs_path = os.path.join(scratch, "xmp.wav")
    render_tolka(program, song, seconds, ours_path)
    render_xmp(song, seconds, theirs_path)
    ours, theirs = envelope(ours_path), envelope(theirs_path)
    lag, r_linear = best_alignment(ours, theirs)
    r_db = pearson(*shifted(to_db(ours), to_db(theirs), lag))
    return len(ours) / 50, len(theirs) / 50, lag * 20, r_linear, r_db


def default_program():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    found = sorted(glob.glob(os.path.join(root, "build", "*", "apps", "tolka-render",
                                          "tolka-render")))
    return found[0] if found else "tolka-render"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=default_program(), help="the tolka-render to run")
    parser.add_argument("--seconds", type=float, default=120, help="longest render (120)")
    parser.add_argument("songs", nargs="*",
                        default=sorted(glob.glob("/usr/share/games/heroes/mod/*.xm")),
                        help="songs to compare (the heroes songs)")
    args = parser.parse_args()
    if not args.songs:
        sys.exit("compare_xmp: no songs (install heroes-sound-tracks)")
    print(f"{'song':<14} {'tolka s':>8} {'xmp s':>8} {'lag ms':>7} {'r':>6} {'r (dB)':>7}")
    with tempfile.TemporaryDirectory() as scratch:
        for song in args.songs:
            try:
                ours_s, theirs_s, lag_ms, r_linear, r_db = compare(args.program, song,
                                                                   args.seconds, scratch)
            except (subprocess.CalledProcessError, OSError) as error:
                print(f"{os.path.basename(song):<14} failed: {error}")
                continue
            print(f"{os.path.basename(song):<14} {ours_s:8.1f} {theirs_s:8.1f} {lag_ms:7d} "
                  f"{r_linear:6.3f} {r_db:7.3f}", flush=True)


if __name__ == "__main__":
    main()
