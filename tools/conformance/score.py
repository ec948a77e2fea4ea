#!/usr/bin/python3
"""Scores how closely a player plays the XM test suite like the tracker.

Every file of the suite pans the module's own channels hard left and plays
the tracker's recording of the same passage hard right. The file is rendered
once (48000 Hz, 16-bit stereo) and its left channel is compared with its
right one, window by window:

- level: RMS of each 20 ms window in dB, floored 45 dB below the louder
  channel's peak, after one gain offset for the whole file (the median
  difference where both channels are loud) that takes out the players'
  different amplification;
- pitch: the log-frequency magnitude spectra (100 Hz .. 8 kHz, 1/8 semitone
  steps) of 85 ms windows where both channels are loud, shifted against each
  other; the shift that matches best is the pitch difference in cents.

A file passes when neither comparison finds an audible difference; the
thresholds and why they are what they are are in README.md.
"""

import argparse
import glob
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

import listening
import xm_recording
from spectra import (MATCH_FLOOR, PITCH_TOLERANCE_CENTS, PITCH_WINDOW, STEPS_PER_SEMITONE,
                     best_shift, log_spectra)
from xm_file import read_song

RATE = 48000
# Files without a recording whose two module channels cancel when played
# right, so that the test stays (nearly) silent; their two output channels
# are the same centred mix, and they pass when that mix stays quiet.
# NoteOffFade holds no description; its song name says "Should remain silent".
QUIET_TESTS = {"DelayCombination.xm", "DelayVolume.xm", "E90.xm", "FineVol-LinkMem.xm",
               "NoteOffFade.xm", "PanMemory2.xm", "PanSlideMem.xm", "PortaResetDirection.xm",
               "SamplePortaInInstrument.xm"}
# Quiet tests whose channels cancel only where their panning envelopes are
# followed right (their samples are each other's negative).
QUIET_TESTS |= {"PanSustainRelease.xm", "SetEnvPos.xm"}
# Files without a recording that say what a right playback sounds like are
# judged by listening.py (listening.LISTENING_TESTS).
# Files that never end: their pattern loops forever and so does the
# recording (a looped sample). Each plays on for the seconds given, past the
# point where a player would stop at the song's loop, so that more than one
# pass of the loop is compared.
ENDLESS_TESTS = {"PatLoop-Infinite.xm": 10.0}
# Files whose recording is kept in samples of their own instruments, where the
# module's effects would act on it (global volume) or where it is stereo
# while the module's channels pan: the module alone is compared with the
# recorded samples taken from the file, the left one with the left output
# channel and a right one with the right (xm_recording.py, README.md).
RECORDED_IN_SAMPLES = {"FT2PanLaw.xm": (2, 3), "GlobalVolume.xm": (2,),
                       "PanSlideZero.xm": (2, 3)}
# Files whose recording is the tracker's only for their first seconds: past
# them the file tests another tracker's extension, and its recording there
# is that tracker's (README.md). Only the seconds given are judged.
TRACKER_RECORDED_S = {"PatternDelays.xm": 0.84}
QUIET_DBFS = -40.0  # the loudest 20 ms window of a quiet test
SAME_MIX_DB = 30.0  # left minus right this far below the left: one centred mix
SUITE = "/work/shared/conformance/openmpt-xm"

LEVEL_WINDOW = RATE // 50  # 20 ms
FLOOR_DB = 45.0  # below the file's peak: counted as silence
SILENCE_DBFS = -70.0  # silence whatever the peak
LOUD_DB = 25.0  # below the peak: loud enough for the gain offset
LEVEL_TOLERANCE_DB = 6.0
PITCH_HOP = 2048
PITCH_LOUD_DB = 30.0  # below the peak: loud enough for a pitch reading
MAX_DIFFERING_SHARE = 0.04
MIN_ALLOWED_WINDOWS = 2  # short files: two stray windows are still allowed
MAX_DIFFERING_RUN_S = 0.12


def render(player, program, song, seconds, out_path, endless=False):
    """Renders `song`; `endless` plays on through the song's loop for the
    whole `seconds`."""
    if player in ("tolka", "classic", "described", "tracker"):
        command = [program, "--raw", "--seconds", str(seconds)]
        if player != "tolka":
            command += ["--profile", player]
        if endless:
            command += ["--loops", "0"]
        with open(out_path, "wb") as out:
            subprocess.run(command + [song, "-"], stdout=out, stderr=subprocess.DEVNULL,
                           check=True)
    elif player == "xmp":
        subprocess.run(["xmp", "--norc", "--nocmd", "-q", "-f", str(RATE), "-P", "100", "-d",
                        "wav", "-o", out_path, "-t", str(seconds)] + (["--loop"] if endless else [])
                       + [song], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    elif player == "openmpt123":
        subprocess.run(["openmpt123", "--batch", "--quiet", "--samplerate", str(RATE),
                        "--channels", "2", "--no-float", "--stereo", "100", "--end-time",
                        str(seconds), "--force"] + (["--repeat", "-1"] if endless else [])
                       + ["--output", out_path, song],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    else:
        raise ValueError(player)


def read_stereo(path):
    if path.endswith(".wav"):
        with wave.open(path, "rb") as wav:
            if (wav.getnchannels(), wav.getsampwidth(), wav.getframerate()) != (2, 2, RATE):
                raise OSError(f"{path}: not 16-bit stereo at {RATE} Hz")
            data = wav.readframes(wav.getnframes())
    else:
        with open(path, "rb") as pcm:
            data = pcm.read()
    frames = np.frombuffer(data[: len(data) // 4 * 4], dtype="<i2").astype(np.float64)
    frames = frames.reshape(-1, 2) / 32768.0
    return frames[:, 0], frames[:, 1]


def window_db(signal, window, hop):
    count = max(0, (len(signal) - window) // hop + 1)
    if count == 0:
        return np.zeros(0)
    index = np.arange(window)[None, :] + hop * np.arange(count)[:, None]
    rms = np.sqrt(np.mean(signal[index] ** 2, axis=1))
    return 20 * np.log10(np.maximum(rms, 1e-9))


def longest_run(flags):
    best = run = 0
    for flag in flags:
        run = run + 1 if flag else 0
        best = max(best, run)
    return best


def compare_levels(left, right):
    ours = window_db(left, LEVEL_WINDOW, LEVEL_WINDOW)
    theirs = window_db(right, LEVEL_WINDOW, LEVEL_WINDOW)
    peak = max(ours.max(initial=-180), theirs.max(initial=-180))
    loud = (ours > peak - LOUD_DB) & (theirs > peak - LOUD_DB)
    offset = float(np.median(ours[loud] - theirs[loud])) if loud.any() else 0.0
    floor = max(peak - FLOOR_DB, SILENCE_DBFS)
    ours_f = np.maximum(ours - offset, floor)
    theirs_f = np.maximum(theirs, floor)
    active = (ours_f > floor) | (theirs_f > floor)
    # A window matches when the other channel's level in it or in a window
    # next to it is close: onsets may fall up to one window apart.
    gap = np.abs(ours_f - theirs_f)
    padded = np.concatenate(([np.inf], theirs_f, [np.inf]))
    for shift in (0, 2):
        gap = np.minimum(gap, np.abs(ours_f - padded[shift:shift + len(ours_f)]))
    differs = active & (gap > LEVEL_TOLERANCE_DB)
    return {
        "offset_db": offset,
        "active": int(active.sum()),
        "differs": int(differs.sum()),
        "run_s": longest_run(differs) * LEVEL_WINDOW / RATE,
    }


def compare_pitch(left, right, offset_db):
    ours = window_db(left, PITCH_WINDOW, PITCH_HOP) - offset_db
    theirs = window_db(right, PITCH_WINDOW, PITCH_HOP)
    peak = max(ours.max(initial=-180), theirs.max(initial=-180))
    loud = max(peak - PITCH_LOUD_DB, SILENCE_DBFS)
    voiced = np.nonzero((ours > loud) & (theirs > loud))[0]
    starts = voiced * PITCH_HOP
    ours_s, theirs_s = log_spectra(left, starts), log_spectra(right, starts)
    differs = np.zeros(len(ours), dtype=bool)
    cents = []
    for i, window in enumerate(voiced):
        shift, match = best_shift(ours_s[i], theirs_s[i])
        cents.append(shift * 100 / STEPS_PER_SEMITONE)
        if abs(cents[-1]) > PITCH_TOLERANCE_CENTS or match < MATCH_FLOOR:
            differs[window] = True
    return {
        "voiced": len(voiced),
        "differs": int(differs.sum()),
        "run_s": longest_run(differs) * PITCH_HOP / RATE,
        "worst_cents": max(cents, key=abs) if cents else 0.0,
    }


def too_many(differing, compared):
    return differing > max(MIN_ALLOWED_WINDOWS, MAX_DIFFERING_SHARE * compared)


def verdict(levels, pitch):
    level_bad = too_many(levels["differs"], levels["active"]) or levels["run_s"] > MAX_DIFFERING_RUN_S
    pitch_bad = too_many(pitch["differs"], pitch["voiced"]) or pitch["run_s"] > MAX_DIFFERING_RUN_S
    if level_bad and pitch_bad:
        return "differs: level, pitch"
    if level_bad:
        return "differs: level"
    if pitch_bad:
        return "differs: pitch"
    return "pass"


def recording_span(right):
    """Frames up to the end of the recording: past its last window above the
    floor there is nothing to compare with, and that window itself holds the
    recording's cut, which the module plays on through. None when the right
    channel stays silent: the player did not play the recording."""
    levels = window_db(right, LEVEL_WINDOW, LEVEL_WINDOW)
    heard = np.nonzero(levels > max(levels.max(initial=-180) - FLOOR_DB, SILENCE_DBFS))[0]
    return int(heard[-1]) * LEVEL_WINDOW if len(heard) else None


def energy_db(signal):
    return 10 * np.log10(np.mean(signal ** 2) + 1e-20) if len(signal) else -200.0


def same_mix(left, right):
    """True when both channels carry one centred mix: no recording is there."""
    return energy_db(left - right) < energy_db(left) - SAME_MIX_DB


def loudest_db(signal):
    return float(window_db(signal, LEVEL_WINDOW, LEVEL_WINDOW).max(initial=-180))


def quiet_verdict(*channels):
    loudest = max(loudest_db(channel) for channel in channels)
    verdict = "pass" if loudest < QUIET_DBFS else "differs: not quiet"
    return verdict, {"loudest_db": loudest}


def compared_with_samples(player, program, song, seconds, scratch, out):
    """The module alone against the recording kept in its samples: a mono
    recording against the left output channel, a stereo one side by side,
    with one gain offset for both sides (a silent gap keeps the sides'
    windows apart)."""
    instruments = RECORDED_IN_SAMPLES[os.path.basename(song)]
    alone = os.path.join(scratch, "module-alone.xm")
    xm_recording.module_alone(song, instruments, alone)
    render(player, program, alone, seconds, out)
    ours = read_stereo(out)
    theirs = xm_recording.recording(song, instruments, RATE)
    span = max(recording_span(side) or 0 for side in theirs)
    gap = np.zeros(PITCH_WINDOW)

    def side_by_side(sides):
        cut = [np.pad(side[:span], (0, max(0, span - len(side)))) for side in sides]
        return np.concatenate([np.concatenate((side, gap)) for side in cut])

    left = side_by_side(ours[:len(theirs)])
    right = side_by_side(theirs)
    levels = compare_levels(left, right)
    pitch = compare_pitch(left, right, levels["offset_db"])
    return verdict(levels, pitch), {"levels": levels, "pitch": pitch}


def restore_recording_rate(right, song):
    """The recording as it was made. The tracker keeps a sample's finetune
    in steps of 8 only, so the tracker profile plays a recording tuned with
    finetune -28 (rate 44096 Hz, the recording's 44.1 kHz) as if it were
    -32 (44018 Hz): 0.18 % slow, its rhythm drifting against the module's
    channels by 11 ms in 6 s. The finetune is the measurement's, not the
    music's: the right channel is played back at the rate it was meant for.
    The recording is the longest sample panned hard right."""
    samples = [sample for instrument in read_song(song).instruments
               for sample in instrument.samples if sample.panning == 255]
    if not samples:
        return right
    finetune = max(samples, key=lambda sample: len(sample.data)).finetune
    ratio = 2.0 ** ((finetune - finetune // 8 * 8) / 1536.0)
    if ratio == 1.0:
        return right
    frames = np.arange(len(right), dtype=np.float64)
    return np.interp(frames * ratio, frames, right, right=0.0)


def score(player, program, song, seconds, scratch):
    """The verdict and the figures behind it, of one file."""
    out = os.path.join(scratch, "render.wav" if player in ("xmp", "openmpt123") else "render.raw")
    name = os.path.basename(song)
    if name in RECORDED_IN_SAMPLES:
        return compared_with_samples(player, program, song, seconds, scratch, out)
    endless_seconds = ENDLESS_TESTS.get(name) or listening.render_seconds(name)
    render(player, program, song, endless_seconds or seconds, out, endless_seconds is not None)
    left, right = read_stereo(out)
    if name in QUIET_TESTS:
        return quiet_verdict(left, right)
    if name in listening.LISTENING_TESTS:
        return listening.judge(name, read_song(song), left, right)
    if loudest_db(left) < QUIET_DBFS and loudest_db(right) < QUIET_DBFS:
        return "differs: nothing heard", {}
    if same_mix(left, right):
        return "not judged: no recording", {}
    if player == "tracker":
        right = restore_recording_rate(right, song)
    if name in TRACKER_RECORDED_S:
        left, right = (side[:int(TRACKER_RECORDED_S[name] * RATE)] for side in (left, right))
    span = recording_span(right)
    if span is None:
        return "differs: no recording heard", {}
    left, right = left[:span], right[:span]
    levels = compare_levels(left, right)
    pitch = compare_pitch(left, right, levels["offset_db"])
    return verdict(levels, pitch), {"levels": levels, "pitch": pitch}


def figures_text(figures):
    if "text" in figures:
        return figures["text"]
    if "loudest_db" in figures:
        return f"loudest {figures['loudest_db']:.1f} dBFS"
    if "levels" not in figures:
        return ""
    levels, pitch = figures["levels"], figures["pitch"]
    return (f"level {levels['differs']}/{levels['active']} run {levels['run_s']:.2f}s, "
            f"pitch {pitch['differs']}/{pitch['voiced']} worst {pitch['worst_cents']:+.0f} cents")


def default_program():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    found = sorted(glob.glob(os.path.join(root, "build", "*", "apps", "tolka-render",
                                          "tolka-render")))
    return found[0] if found else "tolka-render"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--player", default="tracker",
                        choices=["tracker", "classic", "described", "tolka", "xmp", "openmpt123"],
                        help="tolka's tracker or classic profile (described: the classic "
                             "profile's old name; tolka: no --profile), "
                             "xmp or openmpt123 (default tracker)")
    parser.add_argument("--program", default=default_program(), help="the tolka-render to run")
    parser.add_argument("--seconds", type=float, default=90, help="longest render (90)")
    parser.add_argument("--suite", default=SUITE, help="folder of the suite's files")
    parser.add_argument("--markdown", action="store_true", help="print a Markdown table")
    parser.add_argument("songs", nargs="*", help="files to score (all of the suite's)")
    args = parser.parse_args()
    songs = args.songs or sorted(glob.glob(os.path.join(args.suite, "*.xm")), key=str.lower)
    if not songs:
        sys.exit(f"score: no .xm files in {args.suite}")
    passed = 0
    if args.markdown:
        print("| file | verdict | figures |")
        print("|---|---|---|")
    with tempfile.TemporaryDirectory() as scratch:
        for song in songs:
            name = os.path.basename(song)
            try:
                result, figures = score(args.player, args.program, song, args.seconds, scratch)
            except (subprocess.CalledProcessError, OSError, ValueError) as error:
                result, figures = f"failed: {error}", {}
            passed += result == "pass"
            if args.markdown:
                print(f"| {name} | {result} | {figures_text(figures)} |", flush=True)
            else:
                print(f"{name:<28} {result:<28} {figures_text(figures)}", flush=True)
    print(f"\n{args.player}: {passed} of {len(songs)} files play like the recording")


if __name__ == "__main__":
    main()
