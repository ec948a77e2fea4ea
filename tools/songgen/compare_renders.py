#!/usr/bin/env python3
"""compare_renders: plays each song in xmp and in tolka-render and compares
their loudness over time.

  compare_renders.py --render PATH [--xmp PATH] [--seconds 60] [--min 0.9] SONG.xm...

Both renders become 20 ms RMS envelopes of the first SECONDS seconds (mono
mix); the check passes when every song's two envelopes correlate (Pearson)
above MIN. Exit code 0 only when all songs pass.
"""

import argparse
import math
import os
import subprocess
import sys
import tempfile
import warnings
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "loudness"))
from loudness import pearson  # noqa: E402

PROGRAM = "compare_renders"
WINDOW_SECONDS = 0.02

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    try:
        import audioop  # C speed where the interpreter still has it
    except ImportError:
        audioop = None


class RenderError(Exception):
    pass


def envelope(path, seconds):
    """RMS of each 20 ms window of a 16-bit WAV file, channels mixed."""
    with wave.open(path, "rb") as wav:
        if wav.getsampwidth() != 2:
            raise RenderError(f"{path}: not 16-bit PCM")
        rate, channels = wav.getframerate(), wav.getnchannels()
        window = int(rate * WINDOW_SECONDS)
        frames = wav.readframes(int(rate * seconds))
    step = window * channels * 2
    values = []
    for start in range(0, len(frames) - step + 1, step):
        chunk = frames[start:start + step]
        if audioop is not None:
            values.append(float(audioop.rms(chunk, 2)))
        else:
            samples = memoryview(chunk).cast("h")
            values.append(math.sqrt(sum(s * s for s in samples) / len(samples)))
    return values


def correlation(a, b):
    r = pearson(a, b)
    return 0.0 if math.isnan(r) else r


def run(command):
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, check=False)
    if result.returncode != 0:
        raise RenderError(f"{command[0]} failed ({result.returncode}): {result.stderr.strip()}")


def compare(song, args, folder):
    name = os.path.splitext(os.path.basename(song))[0]
    ours = os.path.join(folder, name + ".tolka.wav")
    theirs = os.path.join(folder, name + ".xmp.wav")
    run([args.render, "--seconds", str(args.seconds), song, ours])
    run([args.xmp, "-q", "-f", "48000", "-o", theirs, song])
    return correlation(envelope(ours, args.seconds), envelope(theirs, args.seconds))


def main(argv):
    parser = argparse.ArgumentParser(prog=PROGRAM, description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--render", required=True, help="the tolka-render program")
    parser.add_argument("--xmp", default="xmp", help="the xmp program")
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--min", type=float, default=0.9, help="lowest correlation accepted")
    parser.add_argument("songs", nargs="+", metavar="SONG.xm")
    args = parser.parse_args(argv)

    failures = 0
    with tempfile.TemporaryDirectory(prefix="tolka-compare-") as folder:
        for song in args.songs:
            try:
                r = compare(song, args, folder)
            except (RenderError, OSError, wave.Error, EOFError) as error:
                print(f"{PROGRAM}: {song}: {error}", file=sys.stderr)
                failures += 1
                continue
            verdict = "ok" if r > args.min else "LOW"
            print(f"{os.path.basename(song):16} r = {r:.3f} {verdict}")
            if r <= args.min:
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
