#!/usr/bin/python3
"""Scores how closely a player plays a format's test suite (XM, MOD, ...)
like the format's own tracker (--suite; the suites: suites.py).

Every file of a suite pans the module's own channels hard left and plays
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
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import listening
import suites
import xm_recording
from spectra import (MATCH_FLOOR, PITCH_TOLERANCE_CENTS, PITCH_WINDOW, STEPS_PER_SEMITONE,
                     best_shift, log_spectra)
import xm_file
from suites import SUITES

RATE = 48000
# The players: tolka-render's profiles (the --profile given; tolka: none,
# the default) and two peers. "classic" is the default profile's name to
# users; tolka-render still takes "described" for it.
PROFILES = {"tracker": "tracker", "classic": "classic", "described": "classic", "tolka": None}
PEERS = ("xmp", "openmpt123")
# The suites and the files each judges otherwise than left against right:
# suites.py.
QUIET_DBFS = -40.0  # the loudest 20 ms window of a quiet test
SAME_MIX_DB = 30.0  # left minus right this far below the left: one centred mix
REPOSITORY = suites.REPOSITORY
SUITE = SUITES["xm"].folder()  # the default suite's folder

LEVEL_WINDOW = RATE // 50  # 20 ms
FLOOR_DB = 45.0  # below the file's peak: counted as silence
SILENCE_DBFS = -70.0  # silence whatever the peak
LOUD_DB = 25.0  # below the peak: loud enough for the gain offset
LEVEL_TOLERANCE_DB = 6.0
# A smaller step that lasts: the level differs by this much, the same way,
# over a run longer than MAX_DIFFERING_RUN_S, where both channels are well
# above the floor.
LEVEL_STEP_DB = 3.0
STEP_HEADROOM_DB = 10.0  # above the floor: a step there is not a fading tail
# Onsets: the level in 5 ms windows every millisecond; an onset is a rise or
# fall of ONSET_DB within ONSET_SPAN_MS in the recording, and where the
# render crosses the middle of the same change is found within
# +-ONSET_SEARCH_MS (about a tick).
ONSET_WINDOW = RATE // 200  # 5 ms
ONSET_HOP = RATE // 1000  # 1 ms
ONSET_DB = 12.0
ONSET_SPAN_MS = 10
ONSET_SEARCH_MS = 25
ONSET_SHIFT_MS = 10.0  # an onset this far off is heard as a flam
MAX_DRIFT = 0.002  # ms of shift per ms of song: a recording's rate, not a fault
ONSET_RUN = 3  # consecutive shifted onsets (or a quarter of them, at least this many)
# Quiet tests and the steady buzz pass on silence, so each must also show
# that the player plays the file's sounds: a channel alone, with its notes
# and instruments only, is heard at least this loud.
SOUNDS_PLAY_DBFS = -30.0
PITCH_HOP = 2048
PITCH_LOUD_DB = 30.0  # below the peak: loud enough for a pitch reading
MAX_DIFFERING_SHARE = 0.04
MIN_ALLOWED_WINDOWS = 2  # short files: two stray windows are still allowed
MAX_DIFFERING_RUN_S = 0.12


def render(player, program, song, seconds, out_path, endless=False):
    """Renders `song`; `endless` plays on through the song's loop for the
    whole `seconds`."""
    if player in PROFILES:
        command = [program, "--raw", "--seconds", str(seconds)]
        if PROFILES[player]:
            command += ["--profile", PROFILES[player]]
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


def render_path(player, scratch, name):
    """Where `player` writes a render: the peers write WAV, tolka-render raw."""
    return os.path.join(scratch, name + (".wav" if player in PEERS else ".raw"))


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
        "floor_db": floor,
        "active": int(active.sum()),
        "differs": int(differs.sum()),
        "run_s": longest_run(differs) * LEVEL_WINDOW / RATE,
        "step_run_s": longest_step(ours_f, theirs_f, floor) * LEVEL_WINDOW / RATE,
    }


def longest_step(ours, theirs, floor):
    """The longest run of windows in which `ours` is LEVEL_STEP_DB louder
    (or quieter) than `theirs`, among the windows where both are
    STEP_HEADROOM_DB above the floor. Windows near the floor (between notes,
    in a fading tail) neither count nor break the run; onsets a little apart
    are judged by compare_onsets, not here."""
    clear = (ours > floor + STEP_HEADROOM_DB) & (theirs > floor + STEP_HEADROOM_DB)
    gaps = (ours - theirs)[clear]
    return max(longest_run(gaps > LEVEL_STEP_DB), longest_run(gaps < -LEVEL_STEP_DB))


def fine_levels(signal, offset_db, floor):
    """Level in dB of 5 ms windows every millisecond, floored."""
    squares = np.concatenate(([0.0], np.cumsum(signal ** 2)))
    starts = np.arange(0, max(0, len(signal) - ONSET_WINDOW), ONSET_HOP)
    power = (squares[starts + ONSET_WINDOW] - squares[starts]) / ONSET_WINDOW
    return np.maximum(10 * np.log10(np.maximum(power, 1e-18)) - offset_db, floor)


def onset_times(levels):
    """Milliseconds at which the level rises or falls ONSET_DB within
    ONSET_SPAN_MS: the steepest point of each change, 30 ms apart at least."""
    span = ONSET_SPAN_MS
    if len(levels) <= 2 * span:
        return []
    change = np.abs(levels[span:] - levels[:-span])
    candidates = np.nonzero(change >= ONSET_DB)[0]
    onsets = []
    for index in candidates:
        if onsets and index - onsets[-1] < 30:
            if change[index] > change[onsets[-1]]:
                onsets[-1] = index
            continue
        onsets.append(index)
    return [index + span // 2 for index in onsets]


def crossings(levels, middle, rising, start, stop):
    """Milliseconds in start..stop at which `levels` crosses `middle`
    upward (rising) or downward."""
    start, stop = max(start, 1), min(stop, len(levels) - 1)
    if stop <= start:
        return np.zeros(0, dtype=int)
    above = (levels[start - 1:stop + 1] >= middle) if rising else \
        (levels[start - 1:stop + 1] <= middle)
    return np.nonzero(~above[:-1] & above[1:])[0] + start


def without_drift(times, shifts):
    """The shifts less a steady drift from the song's start: some recordings
    run up to 0.15 % faster or slower than their sample's tuning says (in
    every player alike), which moves the onsets apart by about 1 ms a
    second. Only a drift of at most MAX_DRIFT is taken out; a shift that is
    there from the start stays."""
    if len(times) < 3:
        return [int(shift) for shift in shifts]
    slope = float(np.polyfit(times, shifts, 1)[0])
    slope = max(-MAX_DRIFT, min(MAX_DRIFT, slope))
    return [int(round(shift - slope * time)) for time, shift in zip(times, shifts)]


def compare_onsets(left, right, offset_db, floor):
    """How far the render makes each of the recording's sharp changes of
    level from where the recording makes it: where each crosses the middle
    of the change, in the same direction, within ONSET_SEARCH_MS."""
    ours, theirs = fine_levels(left, offset_db, floor), fine_levels(right, 0.0, floor)
    count = min(len(ours), len(theirs))
    ours, theirs = ours[:count], theirs[:count]
    reach = ONSET_SPAN_MS
    times, shifts = [], []
    for time in onset_times(theirs):
        if time - reach < 1 or time + reach >= count:
            continue
        before, after = theirs[time - reach], theirs[time + reach]
        middle, rising = (before + after) / 2, after > before
        theirs_at = crossings(theirs, middle, rising, time - reach, time + reach)
        ours_at = crossings(ours, middle, rising, time - ONSET_SEARCH_MS, time + ONSET_SEARCH_MS)
        if len(theirs_at) == 0 or len(ours_at) == 0:
            continue  # the render does not make this change: the level judges it
        heard = theirs_at[np.argmin(np.abs(theirs_at - time))]
        times.append(heard)
        shifts.append(int(ours_at[np.argmin(np.abs(ours_at - heard))] - heard))
    shifts = without_drift(times, shifts)
    late = [shift >= ONSET_SHIFT_MS for shift in shifts]
    early = [shift <= -ONSET_SHIFT_MS for shift in shifts]
    shifted = sum(late) + sum(early)
    return {
        "onsets": len(shifts),
        "shifted": shifted,
        "shift_run": max(longest_run(late), longest_run(early)),
        "worst_ms": max(shifts, key=abs) if shifts else 0,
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


def verdict(levels, pitch, onsets=None):
    failed = []
    if (too_many(levels["differs"], levels["active"]) or levels["run_s"] > MAX_DIFFERING_RUN_S
            or levels["step_run_s"] > MAX_DIFFERING_RUN_S):
        failed.append("level")
    if too_many(pitch["differs"], pitch["voiced"]) or pitch["run_s"] > MAX_DIFFERING_RUN_S:
        failed.append("pitch")
    if onsets and (onsets["shift_run"] >= ONSET_RUN or
                   onsets["shifted"] >= max(ONSET_RUN, onsets["onsets"] / 4)):
        failed.append("onsets")
    return "differs: " + ", ".join(failed) if failed else "pass"


def compare(left, right):
    """Level, pitch and onsets of the render (left) against the recording
    (right): the verdict and the figures behind it."""
    levels = compare_levels(left, right)
    pitch = compare_pitch(left, right, levels["offset_db"])
    onsets = compare_onsets(left, right, levels["offset_db"], levels["floor_db"])
    figures = {"levels": levels, "pitch": pitch, "onsets": onsets}
    return verdict(levels, pitch, onsets), figures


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


def compared_with_samples(player, program, song, seconds, scratch, out, suite):
    """The module alone against the recording kept in its samples: a mono
    recording against the left output channel, a stereo one side by side,
    with one gain offset for both sides (a silent gap keeps the sides'
    windows apart)."""
    instruments = suite.recorded_in_samples[os.path.basename(song)]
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
    return compare(left, right)


def recording_sample(song):
    """The recording: the longest sample panned hard right (None if none)."""
    samples = [sample for instrument in song.instruments
               for sample in instrument.samples if sample.panning == 255]
    return max(samples, key=lambda sample: len(sample.data)) if samples else None


def finetune_step_ratio(sample):
    """How much slower than its tuning a player that knows the finetune in
    the tracker's steps of 8 only plays `sample` (1.0 where it is such a step)."""
    return 2.0 ** ((sample.finetune - sample.finetune // 8 * 8) / 1536.0)


def played_in_finetune_steps(right, sample, span):
    """Whether the player played the recording at the rate its finetune
    rounded down to a step of 8 gives, rather than at its full finetune:
    the recording near the end of its span is predicted from the file's
    sample at both rates (from where both first sound), and the rate that
    correlates better is the one the player used."""
    def first_sound(signal):
        peak = np.max(np.abs(signal)) if len(signal) else 0.0
        loud = np.nonzero(np.abs(signal) > 0.01 * peak)[0]
        return int(loud[0]) if len(loud) else None
    start_right, start_sample = first_sound(right[:span]), first_sound(sample.data)
    if start_right is None or start_sample is None:
        return False
    end = span - RATE // 10
    frames = np.arange(max(start_right, end - RATE // 2), end)
    if len(frames) < RATE // 10:
        return False
    full = sample.rate(xm_file.C4_NOTE) / RATE
    scores = []
    for ratio in (1.0, 1.0 / finetune_step_ratio(sample)):
        at = start_sample + (frames - start_right) * full * ratio
        if sample.loop_type and sample.loop_length:
            # A looped recording (PatLoop-Infinite) goes round its loop.
            past = np.maximum(at - sample.loop_start, 0)
            at = np.where(at >= sample.loop_start,
                          sample.loop_start + np.mod(past, sample.loop_length), at)
        predicted = np.interp(at, np.arange(len(sample.data)), sample.data, right=0.0)
        heard = right[frames]
        scores.append(np.dot(predicted, heard) /
                      (np.linalg.norm(predicted) * np.linalg.norm(heard) + 1e-12))
    return scores[1] > scores[0]


def restore_recording_rate(right, song):
    """The recording as it was made. Most recordings are tuned with finetune
    -28 (rate 44096 Hz, the recording's 44.1 kHz); a player that keeps the
    finetune in the tracker's steps of 8 plays them as if tuned -32 (44018
    Hz): 0.18 % slow, their rhythm drifting against the module's channels by
    11 ms in 6 s. The finetune is the measurement's, not the music's: for
    every player that played the recording so, the right channel is played
    back at the rate it was meant for."""
    sample = recording_sample(song)
    if sample is None or finetune_step_ratio(sample) == 1.0:
        return right
    span = recording_span(right)
    if span is None or not played_in_finetune_steps(right, sample, span):
        return right
    frames = np.arange(len(right), dtype=np.float64)
    return np.interp(frames * finetune_step_ratio(sample), frames, right, right=0.0)


def sounds_play(player, program, song, scratch, suite):
    """The loudest 20 ms window (dBFS) of the file's channels played alone,
    each with its notes and instruments only (no volumes or effects)."""
    alone, out = os.path.join(scratch, "channel-alone.xm"), render_path(player, scratch, "alone")
    loudest = -180.0
    parsed = suite.read_song(song)
    for channel in range(parsed.channels):
        if not any(row[channel][0] for pattern in parsed.patterns for row in pattern):
            continue
        xm_recording.channel_alone(song, channel, alone)
        render(player, program, alone, 10.0, out)
        loudest = max(loudest, loudest_db(np.concatenate(read_stereo(out))))
    return loudest


def score(player, program, song, seconds, scratch, suite=SUITES["xm"]):
    """The verdict and the figures behind it, of one file of `suite`."""
    out = render_path(player, scratch, "render")
    name = os.path.basename(song)
    if name in suite.no_recording:
        return "not judged: no recording", {}
    if name in suite.recorded_in_samples:
        return compared_with_samples(player, program, song, seconds, scratch, out, suite)
    endless_seconds = suite.endless.get(name) or listening.render_seconds(name)
    render(player, program, song, endless_seconds or seconds, out, endless_seconds is not None)
    left, right = read_stereo(out)
    if name in suite.sounds_must_play:
        heard = sounds_play(player, program, song, scratch, suite)
        if heard < SOUNDS_PLAY_DBFS:
            return "differs: its sounds do not play", {"text": f"channels alone {heard:.1f} dBFS"}
    if name in suite.quiet:
        return quiet_verdict(left, right)
    if name in listening.LISTENING_TESTS:
        return listening.judge(name, suite.read_song(song), left, right)
    if loudest_db(left) < QUIET_DBFS and loudest_db(right) < QUIET_DBFS:
        return "differs: nothing heard", {}
    if same_mix(left, right):
        return "not judged: no recording", {}
    if suite.finetune_in_steps:
        right = restore_recording_rate(right, suite.read_song(song))
    if name in suite.tracker_recorded_s:
        left, right = (side[:int(suite.tracker_recorded_s[name] * RATE)]
                       for side in (left, right))
    span = recording_span(right)
    if span is None:
        return "differs: no recording heard", {}
    left, right = left[:span], right[:span]
    return compare(left, right)


def figures_text(figures):
    if "text" in figures:
        return figures["text"]
    if "loudest_db" in figures:
        return f"loudest {figures['loudest_db']:.1f} dBFS"
    if "levels" not in figures:
        return ""
    levels, pitch, onsets = figures["levels"], figures["pitch"], figures["onsets"]
    return (f"level {levels['differs']}/{levels['active']} run {levels['run_s']:.2f}s "
            f"step {levels['step_run_s']:.2f}s, "
            f"pitch {pitch['differs']}/{pitch['voiced']} worst {pitch['worst_cents']:+.0f} cents, "
            f"onsets {onsets['shifted']}/{onsets['onsets']} worst {onsets['worst_ms']:+d} ms")


def default_program():
    found = sorted(glob.glob(os.path.join(REPOSITORY, "build", "*", "apps", "tolka-render",
                                          "tolka-render")))
    return found[0] if found else "tolka-render"


def score_safely(player, program, song, seconds, scratch, suite):
    try:
        return score(player, program, song, seconds, scratch, suite)
    except (subprocess.CalledProcessError, OSError, ValueError) as error:
        return f"failed: {error}", {}


def read_verdicts(path):
    """The pinned verdicts: {player: {file: "pass" or "differs"}} from lines
    `FILE PLAYER=VERDICT ...` ('#' starts a comment)."""
    pinned = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            words = line.split("#", 1)[0].split()
            for word in words[1:]:
                player, _, verdict_word = word.partition("=")
                pinned.setdefault(player, {})[words[0]] = verdict_word
    return pinned


def score_all(args, tasks):
    """Scores (player, song) tasks, args.jobs at a time, each in a scratch
    folder of its own; yields (player, song, result, figures) in the tasks'
    order as soon as each and those before it are done."""
    suite = SUITES[args.suite]

    def one(task):
        player, song = task
        with tempfile.TemporaryDirectory() as scratch:
            return score_safely(player, args.program, song, args.seconds, scratch, suite)

    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for (player, song), (result, figures) in zip(tasks, pool.map(one, tasks)):
            yield player, song, result, figures


def check(args, songs):
    """Scores every pinned file with every pinned player and fails when a
    file that passed no longer does. Files that pass where they differed are
    listed, so that the pin can be moved up with --pin."""
    pinned = read_verdicts(args.check)
    wanted = {os.path.basename(song) for song in songs} if args.songs else None
    tasks = [(player, os.path.join(args.suite_dir, name))
             for player, files in pinned.items() for name in files
             if wanted is None or name in wanted]
    worse = better = 0
    for player, song, result, figures in score_all(args, tasks):
        name = os.path.basename(song)
        was = pinned[player][name]
        now = "pass" if result == "pass" else "differs"
        if was == "pass" and now != "pass":
            worse += 1
            print(f"worse: {name} {player}: {result} {figures_text(figures)}", flush=True)
        elif was != "pass" and now == "pass":
            better += 1
            print(f"better: {name} {player} now passes (pin it with --pin)", flush=True)
    print(f"\ncheck: {worse} verdict(s) worse, {better} better than {args.check}")
    return 1 if worse else 0


def pin(args, songs):
    """Writes the verdicts of the suite's pinned tolka players for every file."""
    players = SUITES[args.suite].pinned_players
    lines = ["# Per-file conformance verdicts of the tolka profiles, checked by",
             "# `tools/conformance/score.py --check` (written by --pin)."]
    verdicts = {}
    tasks = [(player, song) for song in songs for player in players]
    for player, song, result, _ in score_all(args, tasks):
        verdicts.setdefault(song, []).append(
            f"{player}={'pass' if result == 'pass' else 'differs'}")
    for song in songs:
        lines.append(" ".join([os.path.basename(song)] + verdicts[song]))
    with open(args.pin, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--player", default="tracker",
                        choices=list(PROFILES) + list(PEERS),
                        help="tolka's tracker or classic profile (tolka: no --profile), "
                             "xmp or openmpt123 (default tracker)")
    parser.add_argument("--program", default=default_program(), help="the tolka-render to run")
    parser.add_argument("--seconds", type=float, default=90, help="longest render (90)")
    parser.add_argument("--suite", default="xm", choices=list(SUITES),
                        help="the format whose suite is scored (default xm)")
    parser.add_argument("--suite-dir", help="folder of the suite's files "
                        "(default ../shared/conformance/openmpt-FORMAT beside the repository)")
    parser.add_argument("--jobs", "-j", type=int, default=2,
                        help="files rendered and scored at once (2)")
    parser.add_argument("--markdown", action="store_true", help="print a Markdown table")
    parser.add_argument("--check", metavar="VERDICTS",
                        help="score the pinned files with the pinned players; exit 1 when a "
                             "pinned pass no longer passes")
    parser.add_argument("--pin", metavar="VERDICTS",
                        help="write the verdicts of the suite's tolka players (XM: both "
                             "profiles) to VERDICTS")
    parser.add_argument("songs", nargs="*", help="files to score (all of the suite's)")
    args = parser.parse_args()
    suite = SUITES[args.suite]
    args.suite_dir = args.suite_dir or suite.folder()
    songs = args.songs or sorted(glob.glob(os.path.join(args.suite_dir, "*" + suite.extension)),
                                 key=str.lower)
    if not songs:
        print(f"score: no {suite.extension} files in {args.suite_dir}", file=sys.stderr)
        return 77 if args.check else 1
    if args.check:
        return check(args, songs)
    if args.pin:
        return pin(args, songs)
    passed = 0
    if args.markdown:
        print("| file | verdict | figures |")
        print("|---|---|---|")
    for _, song, result, figures in score_all(args, [(args.player, song) for song in songs]):
        name = os.path.basename(song)
        passed += result == "pass"
        if args.markdown:
            print(f"| {name} | {result} | {figures_text(figures)} |", flush=True)
        else:
            print(f"{name:<28} {result:<28} {figures_text(figures)}", flush=True)
    print(f"\n{args.player}: {passed} of {len(songs)} files play like the recording")
    return 0


if __name__ == "__main__":
    sys.exit(main())
