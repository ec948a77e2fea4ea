#!/usr/bin/python3
"""Proves the scorer's rules with renders that are wrong on purpose.

Each case builds a render (left) and a recording (right) from one synthetic
passage, notes of a decaying tone every 120 ms, spoils the render in one
way and checks the verdict: every rule must fail the fault it is there for
and pass the same fault made smaller than its threshold. The rules that
read a suite file (a quiet test that a silent player would pass) run when
the suite is found (--suite-dir, default ../shared/conformance/openmpt-xm beside
the repository) and are skipped otherwise.

    tools/conformance/selftest.py [--suite-dir DIR]

Exit status 0 when every case gives its verdict, 1 otherwise.
"""

import argparse
import os
import sys
import tempfile

import numpy as np

import score
import xm_file

RATE = score.RATE
ROW_S = 0.12


def passage(seconds=4.0, onset_delay_s=0.0, rows_from=0):
    """Notes of a decaying 330 Hz tone each row; from row `rows_from` on
    each note starts `onset_delay_s` late."""
    signal = np.zeros(int(seconds * RATE))
    note = np.arange(int(ROW_S * RATE)) / RATE
    tone = np.sign(np.sin(2 * np.pi * 330 * note)) * 0.4 * np.exp(-note / 0.05)
    for row in range(int(seconds / ROW_S) - 1):
        start = int((row * ROW_S + (onset_delay_s if row >= rows_from else 0.0)) * RATE)
        signal[start:start + len(tone)] += tone[:len(signal) - start]
    return signal


def gain_from(signal, db, seconds):
    """The signal with its level changed by `db` from `seconds` on."""
    changed = signal.copy()
    changed[int(seconds * RATE):] *= 10 ** (db / 20)
    return changed


def drifting(signal, ratio):
    """The signal played `ratio` times slower: its onsets drift later."""
    frames = np.arange(len(signal), dtype=np.float64)
    return np.interp(frames / ratio, frames, signal)


def verdict_of(left, right):
    return score.compare(left, right)[0]


def comparison_cases():
    recording = passage()
    return [
        ("the recording itself passes", passage(), recording, "pass"),
        ("a 6 dB step over the last second fails", gain_from(recording, -6.0, 3.0), recording,
         "level"),
        ("a 3.5 dB step over the last second fails", gain_from(recording, -3.5, 3.0), recording,
         "level"),
        ("a 3.5 dB step over 100 ms passes", gain_from(gain_from(recording, -3.5, 2.0), 3.5, 2.1),
         recording, "pass"),
        ("a 1.5 dB step passes", gain_from(recording, -1.5, 2.0), recording, "pass"),
        ("notes 12 ms late fail", passage(onset_delay_s=0.012), recording, "onsets"),
        ("notes a tick (20 ms) late from the second second fail",
         passage(onset_delay_s=0.020, rows_from=9), recording, "onsets"),
        ("notes 4 ms late pass", passage(onset_delay_s=0.004), recording, "pass"),
        ("a drift of 1 ms a second (the recording's rate) passes",
         drifting(recording, 1.001), recording, "pass"),
        ("one note 15 ms late passes", passage(onset_delay_s=0.015, rows_from=31), recording,
         "pass"),
    ]


def rate_cases():
    """The recording's rate is judged from the file's sample alone, for
    every player: played at its finetune rounded to a step of 8 it is
    restored, played at its full finetune it is left as it is."""
    rng = np.random.default_rng(7)
    data = np.convolve(rng.standard_normal(6 * 44100), np.ones(8) / 8, mode="same") * 0.3
    sample = xm_file.Sample(data, 0, 0, 0, 64, -28, 255, 29)
    full = sample.rate(xm_file.C4_NOTE) / RATE
    frames = np.arange(int(len(data) / full))
    cases = []
    for name, ratio, stepped in (("full finetune", 1.0, False),
                                 ("finetune in steps of 8", 1.0 / score.finetune_step_ratio(sample),
                                  True)):
        right = np.interp(frames * full * ratio, np.arange(len(data)), data, right=0.0)
        found = score.played_in_finetune_steps(right, sample, len(right))
        cases.append((f"a recording played at its {name} is recognised", found == stepped))
    return cases


def silent_player_cases(suite):
    """A player that renders nothing passes a quiet test by its silence; the
    file's channels alone must then be heard, so it fails."""
    song = os.path.join(suite, "E90.xm")
    if not os.path.exists(song):
        print(f"skipped: the silent player (no {song})")
        return []

    def silent_render(_player, _program, _song, seconds, out_path, endless=False):
        del endless
        with open(out_path, "wb") as out:
            out.write(bytes(int(seconds * RATE) * 4))

    rendered = score.render
    score.render = silent_render
    try:
        with tempfile.TemporaryDirectory() as scratch:
            result, _ = score.score("tracker", "tolka-render", song, 5.0, scratch)
    finally:
        score.render = rendered
    return [("a silent render of a quiet test fails", result.startswith("differs"))]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--suite-dir", default=score.SUITE, help="folder of the XM suite's files")
    args = parser.parse_args()
    failures = 0
    for name, left, right, expected in comparison_cases():
        result = verdict_of(left, right)
        right_verdict = result == "pass" if expected == "pass" else expected in result
        failures += not right_verdict
        print(f"{'ok' if right_verdict else 'FAIL'}: {name} ({result})")
    for name, held in rate_cases() + silent_player_cases(args.suite_dir):
        failures += not held
        print(f"{'ok' if held else 'FAIL'}: {name}")
    if failures:
        print(f"selftest: {failures} case(s) gave the wrong verdict", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
