#!/usr/bin/env bash
# Files dropped on the real window (SDL on a virtual X server), sent as a
# file manager sends them (XDND, by xdnd_drop.py): a folder opens as the
# pack, several files make one pack of them, and the caption follows.
# usage: drop_xvfb_test.sh TOLKA
set -uo pipefail
# shellcheck source=../support/x_window.sh
. "$(dirname "$0")/../support/x_window.sh"
tolka="$(realpath "$1")"
dropper="$(dirname "$(realpath "$0")")/xdnd_drop.py"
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
    echo "drop_xvfb_test: $*" >&2
    [ -f "$work/tolka.err" ] && cat "$work/tolka.err" >&2
    exit 1
}

for tool in Xvfb xdotool /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || fail "python3-xlib is not installed"

mkdir -p "$work/first" "$work/Second Pack" "$work/loose"
printf 'first\r\n' >"$work/first/a.asc"
printf 'second\r\n' >"$work/Second Pack/b.asc"
printf 'one\r\n' >"$work/loose/one.asc"
printf 'two\r\n' >"$work/loose/two.nfo"

start_xvfb
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work" && exec "$tolka" first) 2>"$work/tolka.err" &
tolka_pid=$!
wait_for_window "^tolka :: first$" "$tolka_pid"

# wait_for_caption CAPTION: the viewer's window takes that caption.
wait_for_caption() {
    local _
    for _ in $(seq 1 100); do
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the caption stayed '$(xdotool getwindowname "$window")', not '$1'"
}

/usr/bin/python3 "$dropper" "$window" "$work/Second Pack" || fail "the folder's drop failed"
wait_for_caption "tolka :: Second Pack"
/usr/bin/python3 "$dropper" "$window" "$work/loose/one.asc" "$work/loose/two.nfo" ||
    fail "the two files' drop failed"
wait_for_caption "tolka :: loose"
kill -0 "$tolka_pid" 2>/dev/null || fail "tolka ended"
echo "drop_xvfb_test: passed"
