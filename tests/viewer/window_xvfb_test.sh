#!/usr/bin/env bash
# The viewer in a real window on a virtual X server: caption, icon and client
# size, the art where the headless backend draws it, Esc ending it with 0,
# without a sound device one line that says so, and no session bus launched.
# usage: window_xvfb_test.sh TOLKA TOLKA_SNAP ICON.png
set -uo pipefail
# shellcheck source=../support/x_window.sh
. "$(dirname "$0")/../support/x_window.sh"
tolka="$(realpath "$1")"
snap="$(realpath "$2")"
icon="$(realpath "$3")"
caption="tolka :: quarrelwood"
work="$(mktemp -d)"
xvfb_pid=""
tolka_pid=""

cleanup() {
    [ -n "$tolka_pid" ] && kill "$tolka_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "window_xvfb_test: $*" >&2
    exit 1
}

for tool in Xvfb xdotool xwininfo xprop import compare convert python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# A small pack: an information file with ink in the top rows, no songs.
mkdir -p "$work/pack/ascii" "$work/pack/music"
{
    for i in $(seq 1 12); do
        printf '%s line %02d \xdb\xdb\xb1\xb1 ##########\r\n' "quarrelwood" "$i"
    done
} >"$work/pack/ascii/tk-info.asc"

start_xvfb
# No sound device: an ALSA device that doesn't exist (ALSA itself would
# print several lines about it).
export SDL_AUDIODRIVER=alsa AUDIODEV=tolka-no-such-device
# In a sanitizer build, the X and D-Bus libraries that SDL loads keep a few
# blocks to the end of the process, some in modules already unloaded (so no
# suppression can name them). The viewer's own memory is checked for leaks by
# the headless tests; here only the window's behaviour is under test.
# Later options win, so the setting goes last.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Named on the command line, from outside the pack.
(cd "$work" && exec "$tolka" pack) 2>"$work/tolka.err" &
tolka_pid=$!

wait_for_window quarrelwood "$tolka_pid"

name="$(xdotool getwindowname "$window")"
[ "$name" = "$caption" ] || fail "caption is '$name'"
size="$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
[ "$size" = "842x567" ] || fail "client area is $size, not 842x567"

# The window's icon is the desktop entry's icon, pixel for pixel
# (_NET_WM_ICON: width, height, then one ARGB value per pixel).
expected_icon="$(convert "$icon" rgba:- | python3 -c '
import sys
d = sys.stdin.buffer.read()
print(", ".join(["48", "48"] + [str(d[i + 3] << 24 | d[i] << 16 | d[i + 1] << 8 | d[i + 2])
                                for i in range(0, len(d), 4)]))')"
window_icon="$(xprop -id "$window" -notype -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON |
    sed 's/^_NET_WM_ICON = //' | tr -d '\n\t')"
[ "$window_icon" = "$expected_icon" ] || fail "the window's icon is not $icon: ${window_icon:0:80}"

# The art part of the window must match the headless backend's picture of
# the same pack; screenshots are taken until the first paint has arrived.
"$snap" --root "$work/pack" --ms 1000 --png "$work/snap.png" || fail "tolka-snap failed"
compare_art_with_snap "$work/snap.png"
[ "$differing" = "0" ] || fail "the art differs from the headless picture: $differing"
ink="$(convert "$work/window-art.png" -crop 650x8+0+100 +repage -format '%[fx:maxima.intensity]' info:)"
[ "$ink" != "0" ] || fail "no art on row 100 of the window"

timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key Escape
for _ in $(seq 1 300); do
    kill -0 "$tolka_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$tolka_pid" 2>/dev/null && fail "Esc did not end tolka"
wait "$tolka_pid"
status=$?
tolka_pid=""
[ "$status" -eq 0 ] || fail "tolka ended with $status"
[ "$(wc -l <"$work/tolka.err")" -eq 1 ] &&
    grep -q "^tolka: no sound device, running without sound: ALSA" "$work/tolka.err" ||
    fail "not one line about the missing sound device: $(cat "$work/tolka.err")"
# With no session bus running, the viewer starts no bus launcher: the D-Bus
# library would fork one for SDL's video start-up (a stand-in on PATH tells).
mkdir -p "$work/bin" "$work/run"
printf '#!/bin/sh\ntouch "%s/launched"\nexit 1\n' "$work" >"$work/bin/dbus-launch"
chmod +x "$work/bin/dbus-launch"
(cd "$work" && exec env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/run" \
    PATH="$work/bin:$PATH" TOLKA_REPORT_FIRST_FRAME=exit "$tolka" pack) 2>"$work/start.err" ||
    fail "tolka failed to show its first frame: $(cat "$work/start.err")"
grep -q "^tolka: first frame shown" "$work/start.err" || fail "no first frame: $(cat "$work/start.err")"
[ -e "$work/launched" ] && fail "tolka started a session bus launcher"
echo "window_xvfb_test: passed"
