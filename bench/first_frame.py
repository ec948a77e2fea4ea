#!/usr/bin/env python3
"""Time from process start to the first frame shown: the viewer beside the
least an SDL program pays for the same (sdl_window_floor), run in turns on a
virtual X server with SDL's dummy sound driver. Both report the moment of
their first frame and their CPU time (TOLKA_REPORT_FIRST_FRAME=exit); the
wall time is counted from just before each process is started.

The X server is measured as a desktop runs it:
- one client stays connected all along (as a window manager does). An X
  server whose last client leaves resets itself, which here takes about
  55 ms and compiles the keymap again, so a program started right after
  another one ended would wait for that;
- runs are spaced apart (--pause): a start in the moment the last program
  ended still shares the machine with that program's teardown.

With --listed PACK the viewer is also started on PACK (a folder or an
archive other than quarrelwood's, given as its argument: for example the
500-file zip of bench/packs/make_pack.py), in the same turns, and the
paired difference against the viewer on the quarrelwood folder is printed.

    bench/first_frame.py --build build/bench [--runs 30] [--pause 0.5] [--display :57]
                         [--listed PACK]
"""
import argparse
import contextlib
import os
import re
import statistics
import subprocess
import sys
import time

REPORT = re.compile(r"first frame shown at (\d+) after ([\d.]+) ms CPU")


def first_frame(command, pack, env):
    """(wall ms, CPU ms) from the start of `command` to its first frame."""
    started = time.time_ns() // 1000
    result = subprocess.run(command, cwd=pack, env=env, capture_output=True, text=True,
                            timeout=60)
    found = REPORT.search(result.stderr)
    if found is None:
        sys.exit(f"first_frame.py: {command} reported no first frame: {result.stderr.strip()}")
    return (int(found[1]) - started) / 1000, float(found[2])


@contextlib.contextmanager
def resident_client(display):
    """A client connected to `display` for as long as the block runs."""
    client = subprocess.Popen(["xprop", "-root", "-spy"], env=dict(os.environ, DISPLAY=display),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.5)  # connected, and any reset before it is over
        yield
    finally:
        client.terminate()
        client.wait()


def first_frames(programs, pack, display, runs, pause):
    """{name: [(wall ms, CPU ms), ...]} for {name: [program, args...]}, run in turns."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
               TOLKA_REPORT_FIRST_FRAME="exit")
    figures = {name: [] for name in programs}
    with resident_client(display):
        for run in range(runs):
            order = list(programs) if run % 2 == 0 else list(programs)[::-1]
            for name in order:
                time.sleep(pause)
                command = [os.path.abspath(programs[name][0])] + programs[name][1:]
                figures[name].append(first_frame(command, pack, env))
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/bench", help="release build folder")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--display", default=os.environ.get("DISPLAY", ":57"))
    parser.add_argument("--pack", default="pack")
    parser.add_argument("--pause", type=float, default=0.5,
                        help="seconds between one program's end and the next start")
    parser.add_argument("--listed", help="a pack to start the viewer on as well")
    args = parser.parse_args()
    programs = {"tolka": [f"{args.build}/apps/tolka/tolka"],
                "sdl_window_floor": [f"{args.build}/bench/first_frame/sdl_window_floor"]}
    if args.listed:
        programs["tolka_listed"] = [programs["tolka"][0], os.path.abspath(args.listed)]
    figures = first_frames(programs, args.pack, args.display, args.runs, args.pause)
    print(f"{'program':18} {'wall median':>12} {'wall min':>9} {'CPU median':>11} {'CPU min':>8}")
    for name, runs in figures.items():
        wall = [w for w, _ in runs]
        cpu = [c for _, c in runs]
        print(f"{name:18} {statistics.median(wall):9.1f} ms {min(wall):6.1f} ms "
              f"{statistics.median(cpu):8.1f} ms {min(cpu):5.1f} ms")
    # The machine's speed drifts from minute to minute; the difference of
    # each pair of runs taken together does not.
    pairs = [t[0] - f[0] for t, f in zip(figures["tolka"], figures["sdl_window_floor"])]
    print(f"tolka - sdl_window_floor, median of the paired differences: "
          f"{statistics.median(pairs):.1f} ms wall")
    if args.listed:
        pairs = [t[0] - f[0] for t, f in zip(figures["tolka_listed"], figures["tolka"])]
        print(f"tolka_listed - tolka, median of the paired differences: "
              f"{statistics.median(pairs):.1f} ms wall (range {min(pairs):.1f} to "
              f"{max(pairs):.1f})")
    print(f"load average {os.getloadavg()[0]:.1f}, {args.runs} runs each, in turns, "
          f"{args.pause} s apart")


if __name__ == "__main__":
    main()
