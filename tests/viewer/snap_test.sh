#!/usr/bin/env bash
# tolka-snap: the same arguments give byte-identical outputs, scripted keys
# reach the viewer, and bad arguments fail with a message.
# usage: snap_test.sh TOLKA_SNAP
set -uo pipefail
snap="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "snap_test: $*" >&2
    exit 1
}

mkdir -p "$work/pack/ascii" "$work/pack/music"
printf 'info\n' >"$work/pack/ascii/tk-info.asc"
for i in $(seq 1 80); do printf 'coast %d\r\n' "$i"; done >"$work/pack/ascii/tk-coast.asc"

run() {
    "$snap" --root "$work/pack" --ms 700 --key Right@150 --hold Down@200-420 --key F1@550 \
        --png "$work/$1.png" --wav "$work/$1.wav" --state >"$work/$1.json" || fail "run $1 failed"
}
run first
run second
for ext in png wav json; do
    cmp -s "$work/first.$ext" "$work/second.$ext" || fail "the two $ext outputs differ"
done
grep -q '"art_index":2,' "$work/first.json" || fail "Right did not reach art 2: $(cat "$work/first.json")"
# The load at 200 ms resets the offset after that tick's scroll: 4 steps remain.
grep -q '"scroll_offset":-16,' "$work/first.json" || fail "Down did not scroll: $(cat "$work/first.json")"
grep -q '"font":"latin1"' "$work/first.json" || fail "F1 did not toggle: $(cat "$work/first.json")"

"$snap" --help | grep -q -- '--hold' || fail "--help shows no usage"
for bad in "--ms" "--ms ten" "--key Q" "--key Nope@5" "--hold Up@9-3" "--frobnicate"; do
    # shellcheck disable=SC2086
    message="$("$snap" $bad 2>&1 >/dev/null)" && fail "'$bad' was accepted"
    case "$message" in tolka-snap:*) ;; *) fail "'$bad' gave no prefixed message: $message" ;; esac
done
echo "snap_test: passed"
