#!/usr/bin/env python3
"""Side-by-side figures: tolka-render against xmp and openmpt123 on the
heroes songs (CPU time and peak memory of whole processes), the running
viewer's CPU use, and the start-up times.

Each song is rendered by each player as that player plays it once (to its
end, or to where it would jump back), to a 48 kHz 16-bit stereo WAV; the
lengths are printed beside the times, so that it shows when they differ. CPU time is user + system
time of the process; runs alternate between the players and the median is
reported, because the machine may be shared.

Usage: bench/compare.py [--runs N] [--build-dir DIR] [--no-viewer] [SONG.xm ...]
Installs what it needs (xmp, openmpt123, heroes-sound-tracks, xvfb) with
apt-get when run as root.
"""
import argparse
import glob
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import wave

from first_frame import first_frames

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEROES = "/usr/share/games/heroes/mod"
RATE = 48000
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
VIEWER_WARM_UP_S = 3
VIEWER_MEASURE_S = 20
FIRST_FRAME_RUNS = 20

PACKAGES = {  # what must exist -> the Debian package that brings it
    "/usr/bin/xmp": "xmp",
    "/usr/bin/openmpt123": "openmpt123",
    "/usr/bin/Xvfb": "xvfb",
    "/usr/bin/xprop": "x11-utils",
    "/usr/bin/time": "time",
    HEROES + "/heroes01.xm": "heroes-sound-tracks",
}


def install_missing():
    missing = sorted({pkg for path, pkg in PACKAGES.items() if not os.path.exists(path)})
    if not missing:
        return
    if os.geteuid() != 0:
        sys.exit("compare: missing " + " ".join(missing) + " (run as root to install)")
    subprocess.run(["apt-get", "update"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["apt-get", "install", "-y", *missing], check=True, stdout=subprocess.DEVNULL)


def build(build_dir):
    if not os.path.exists(os.path.join(build_dir, "build.ninja")):
        subprocess.run(["cmake", "-S", REPO, "-B", build_dir, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DTOLKA_BENCH=ON"],
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j2", "--target", "tolka-render", "tolka",
                    "startup_bench", "sdl_window_floor"], check=True, stdout=subprocess.DEVNULL)


def measure(command):
    """CPU seconds (user + system) and peak memory in MB of one process.

    GNU time starts it: a child forked from this Python process would count
    Python's own memory in its peak."""
    with tempfile.NamedTemporaryFile("r") as report:
        result = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", report.name, *command],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if result.returncode != 0:
            sys.exit("compare: failed: " + " ".join(command))
        user, system, kilobytes = report.read().split()[-3:]
    return float(user) + float(system), int(kilobytes) / 1024.0


def wav_seconds(path):
    with wave.open(path) as w:
        return w.getnframes() / w.getframerate()


def players(render, song, out):
    """Each player's command that renders the song once to `out`."""
    return {
        "tolka": [render, song, out],
        "xmp": ["xmp", "--norc", "--nocmd", "-q", "-f", str(RATE), "-d", "wav", "-o", out, song],
        "openmpt123": ["openmpt123", "--batch", "--quiet", "--no-float", "--samplerate",
                       str(RATE), "--force", "--output", out, song],
    }


def compare_songs(build_dir, songs, runs):
    render = os.path.join(build_dir, "apps/tolka-render/tolka-render")
    rows = []
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "out.wav")
        for song in songs:
            commands = players(render, song, out)
            cpu = {name: [] for name in commands}
            memory = {name: [] for name in commands}
            seconds = {}
            for run in range(runs):
                # Alternate the order so that a change of load hits all three alike.
                names = list(commands)
                if run % 2:
                    names.reverse()
                for name in names:
                    seconds_cpu, megabytes = measure(commands[name])
                    cpu[name].append(seconds_cpu)
                    memory[name].append(megabytes)
                    seconds[name] = wav_seconds(out)
            rows.append((os.path.basename(song), seconds,
                         {n: statistics.median(v) for n, v in cpu.items()},
                         {n: max(v) for n, v in memory.items()}))
    return rows


def print_table(rows):
    print(f"{'song':<14} {'tolka len':>9} {'xmp len':>7} {'ompt len':>8} {'tolka s':>8} {'xmp s':>7} {'ompt s':>7} "
          f"{'t/xmp':>6} {'t/ompt':>6} {'tolka MB':>8} {'xmp MB':>7} {'ompt MB':>7}")
    to_xmp, to_ompt = [], []
    for name, seconds, cpu, memory in rows:
        r_xmp = cpu["tolka"] / cpu["xmp"]
        r_ompt = cpu["tolka"] / cpu["openmpt123"]
        to_xmp.append(r_xmp)
        to_ompt.append(r_ompt)
        print(f"{name:<14} {seconds['tolka']:>9.1f} {seconds['xmp']:>7.1f} "
              f"{seconds['openmpt123']:>8.1f} {cpu['tolka']:>8.3f} {cpu['xmp']:>7.3f} "
              f"{cpu['openmpt123']:>7.3f} {r_xmp:>6.2f} {r_ompt:>6.2f} "
              f"{memory['tolka']:>8.1f} {memory['xmp']:>7.1f} {memory['openmpt123']:>7.1f}")
    print(f"median ratio: tolka/xmp {statistics.median(to_xmp):.2f} "
          f"(range {min(to_xmp):.2f}-{max(to_xmp):.2f}), "
          f"tolka/openmpt123 {statistics.median(to_ompt):.2f} "
          f"(range {min(to_ompt):.2f}-{max(to_ompt):.2f})")


def process_cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime


def start_xvfb():
    for number in range(90, 100):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            display = f":{number}"
            xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten",
                                     "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    return xvfb, display
                time.sleep(0.1)
            xvfb.terminate()
    sys.exit("compare: cannot start Xvfb")


def viewer_figures(build_dir):
    """Start-up to the first painted frame as first_frame.py measures it
    (medians of FIRST_FRAME_RUNS in turns with a bare SDL window: the
    viewer's wall and CPU time, the bare window's wall time and the median
    of the paired differences), and CPU use over 20 s."""
    viewer = os.path.join(build_dir, "apps/tolka/tolka")
    floor = os.path.join(build_dir, "bench/first_frame/sdl_window_floor")
    pack = os.path.join(REPO, "pack")
    xvfb, display = start_xvfb()
    try:
        runs = first_frames({"tolka": [viewer], "floor": [floor]}, pack, display, FIRST_FRAME_RUNS,
                            0.5)
        first_frame = (statistics.median(w for w, _ in runs["tolka"]),
                       statistics.median(c for _, c in runs["tolka"]),
                       statistics.median(w for w, _ in runs["floor"]),
                       statistics.median(t[0] - f[0] for t, f in zip(runs["tolka"], runs["floor"])))
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        process = subprocess.Popen([viewer], cwd=pack, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(VIEWER_WARM_UP_S)
        before = process_cpu_seconds(process.pid)
        time.sleep(VIEWER_MEASURE_S)
        used = process_cpu_seconds(process.pid) - before
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=10)
    finally:
        xvfb.terminate()
        xvfb.wait()
    return first_frame, 100.0 * used / VIEWER_MEASURE_S


def player_start_ms(build_dir, songs):
    largest = max(songs, key=os.path.getsize)
    result = subprocess.run([os.path.join(build_dir, "bench/startup/startup_bench"), largest,
                             "--benchmark_format=csv"], check=True, capture_output=True,
                            text=True)
    for line in result.stdout.splitlines():
        if line.startswith('"BM_PlayerStart'):
            fields = line.split(",")
            return os.path.basename(largest), float(fields[2]), float(fields[3])  # wall, CPU ms
    sys.exit("compare: startup_bench printed no figure")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--build-dir", default=os.path.join(REPO, "build/bench"))
    parser.add_argument("--no-viewer", action="store_true")
    parser.add_argument("songs", nargs="*")
    args = parser.parse_args()
    args.build_dir = os.path.abspath(args.build_dir)
    install_missing()
    build(args.build_dir)
    songs = args.songs or sorted(glob.glob(HEROES + "/*.xm"))
    print(f"load average before: {os.getloadavg()[0]:.2f}")
    print_table(compare_songs(args.build_dir, songs, args.runs))
    song, wall_ms, cpu_ms = player_start_ms(args.build_dir, songs)
    print(f"player_start of {song} (load + prefill): {wall_ms:.1f} ms wall, {cpu_ms:.1f} ms CPU")
    if not args.no_viewer:
        first_frame, cpu_percent = viewer_figures(args.build_dir)
        wall, cpu, floor_wall, difference = first_frame
        shown = (f"{wall:.1f} ms wall, {cpu:.1f} ms CPU (a bare SDL window {floor_wall:.1f} ms; "
                 f"paired difference {difference:+.1f} ms)")
        print(f"viewer: process start to first painted frame {shown}; "
              f"CPU over {VIEWER_MEASURE_S} s: {cpu_percent:.1f} % of one core")
    print(f"load average after: {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
