#!/usr/bin/env bash
# One line on standard error, and the right exit code: tolka given a folder
# without a pack; tolka-play without a sound device (an ALSA device that
# doesn't exist: ALSA itself would print several lines of its own); a FIFO
# or a device named as the song, refused at once (each run has a time limit).
# usage: terminal_lines_test.sh TOLKA TOLKA_PLAY TOLKA_RENDER SONG.xm
set -uo pipefail
tolka="$1"
play="$2"
render="$3"
song="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "terminal_lines_test: $*" >&2
    exit 1
}

# expect_line NAME CODE PREFIX COMMAND...: exit code CODE and exactly one
# line on standard error, starting with PREFIX; nothing on standard output.
expect_line() {
    local name="$1" code="$2" prefix="$3"
    shift 3
    timeout 20 "$@" >"$work/out" 2>"$work/err" </dev/null
    local status=$?
    [ "$status" -eq "$code" ] || fail "$name: exit code $status, not $code: $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: not one line on stderr: $(cat "$work/err")"
    case "$(cat "$work/err")" in
        "$prefix"*) ;;
        *) fail "$name: stderr is: $(cat "$work/err")" ;;
    esac
    [ ! -s "$work/out" ] || fail "$name: wrote to stdout: $(cat "$work/out")"
}

mkdir -p "$work/plain"
expect_line "named pack that is not there" 2 "tolka: '$work/none': no such file or folder" \
    "$tolka" "$work/none"
expect_line "no pack found" 2 "tolka: no pack in the current folder" \
    sh -c 'cd "$1" && exec "$2"' sh "$work/plain" "$tolka"
expect_line "no sound device" 1 "tolka-play: no sound device could be opened: " \
    env SDL_AUDIODRIVER=alsa AUDIODEV=tolka-no-such-device "$play" "$song"
mkfifo "$work/song.xm"
for special in "$work/song.xm" /dev/zero; do
    expect_line "tolka-render $special" 1 "tolka-render: $special: not a regular file" \
        "$render" "$special" "$work/out.wav"
    expect_line "tolka-play $special" 1 "tolka-play: cannot open $special: not a regular file" \
        "$play" "$special"
done
echo "terminal_lines_test: passed"
