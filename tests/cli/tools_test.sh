#!/usr/bin/env bash
# The tools' command lines as a user meets them: the option forms of other
# tools, the same answers to -h, --version and an unknown option in every
# tool, messages that say what is wrong with a song or an output, and the
# outputs tolka-render refuses to write.
# usage: tools_test.sh SONG.xm TOLKA_RENDER TOLKA_SNAP [TOLKA_PLAY TOLKA]
set -uo pipefail
song="$(realpath "$1")"
render="$(realpath "$2")"
snap="$(realpath "$3")"
play="${4:+$(realpath "$4")}"
tolka="${5:+$(realpath "$5")}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "tools_test: $*" >&2
    failures=$((failures + 1))
}

# expect CODE STDERR_PATTERN COMMAND...: the exit code, and standard error
# matching the pattern (a grep -E expression; "" for no check).
expect() {
    local code="$1" pattern="$2"
    shift 2
    timeout 60 "$@" >"$work/out" 2>"$work/err" </dev/null
    local status=$?
    if [ "$status" -ne "$code" ]; then
        fail "$*: exit code $status, not $code: $(head -c 300 "$work/err")"
    elif [ -n "$pattern" ] && ! grep -Eq -- "$pattern" "$work/err"; then
        fail "$*: standard error is not /$pattern/: $(head -c 300 "$work/err")"
    fi
}

mkdir -p "$work/pack/ascii" "$work/pack/music" "$work/empty"
printf 'info\n' >"$work/pack/ascii/tk-info.asc"

# The same answers in every tool.
for tool in "$render" "$snap" ${play:+"$play"} ${tolka:+"$tolka"}; do
    name="$(basename "$tool")"
    expect 0 "" "$tool" --version
    grep -qx "$name [0-9.]*" "$work/out" || fail "$name --version: $(cat "$work/out")"
    expect 0 "" "$tool" -V
    for help in -h --help; do
        expect 0 "" "$tool" "$help"
        grep -q "^usage: $name" "$work/out" || fail "$name $help shows no usage"
    done
    expect 2 "^$name: unknown option '--frobnicate' \(see --help\)\$" "$tool" --frobnicate=1
    expect 2 "^$name: unknown option '-Q' \(see --help\)\$" "$tool" -Q
    expect 2 "^$name: --help takes no value \(see --help\)\$" "$tool" --help=yes
done

# The forms of other tools: "-j2", "--x=y", bundled short options, "--".
cd "$work" || exit 1
cp "$song" "$work/-dash.xm"
expect 0 "" "$render" --seconds=0.2 -- -dash.xm
[ -s "$work/-dash.wav" ] || fail "-- -dash.xm did not write -dash.wav beside the song"
expect 0 "" "$render" -fj2 --seconds 0.2 --output-dir="$work/batch" -- "$song" -dash.xm
expect 0 "" "$render" -j2 --sec=0.2 -fo "$work/batch" "$song"
[ -s "$work/batch/-dash.wav" ] || fail "-fj2 --output-dir=DIR wrote no file"
expect 2 "^tolka-render: -j needs a number of songs at once, from 1 to 256" \
    "$render" -j 300 -o "$work/batch" "$song"
expect 0 "" "$snap" --root="$work/pack" --ms=50 --png="$work/shot.png"
[ -s "$work/shot.png" ] || fail "tolka-snap --png=OUT wrote no picture"
if [ -n "$play" ]; then
    # A song that cannot be opened is told before any sound device is asked.
    expect 1 "^tolka-play: cannot open -missing.xm: " "$play" -ns --profile=classic -- -missing.xm
fi
if [ -n "$tolka" ]; then
    expect 2 "^tolka: '-nopack': no such file or folder" "$tolka" -- -nopack
fi

# A pack that is not there: tolka-snap refuses it as tolka does.
expect 2 "^tolka-snap: '$work/nowhere': no such file or folder" "$snap" --root "$work/nowhere" --png "$work/x.png"
[ ! -e "$work/x.png" ] || fail "tolka-snap wrote a picture of a pack that is not there"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "tolka-snap's refusal is not one line"

# What is wrong with a song, in words.
printf 'just some words\n' >"$work/notes.xm"
printf '\211PNG\r\n\032\n0000000000000000' >"$work/picture.xm"
: >"$work/nothing.xm"
while IFS='|' read -r file message; do
    expect 1 "^tolka-render: $work/$file: $message\$" "$render" "$work/$file" "$work/never.wav"
    [ ! -e "$work/never.wav" ] || fail "$file left an output"
done <<'TABLE'
notes.xm|not an XM, MOD, S3M or IT module
picture.xm|a PNG image, not an XM, MOD, S3M or IT module
nothing.xm|an empty file, not an XM, MOD, S3M or IT module
missing.xm|No such file or directory
TABLE
expect 1 "^tolka-render: $work/no/such/out.wav: folder '$work/no/such': No such file or directory\$" \
    "$render" "$song" "$work/no/such/out.wav"
expect 1 "^tolka-snap: cannot write 'no/such/x.png': folder 'no/such': No such file or directory\$" \
    "$snap" --root "$work/pack" --png no/such/x.png

# Outputs: not replaced without --force, never the song itself (by
# identity, whatever the name), and nothing left by a refused one.
echo keep >"$work/kept.wav"
expect 1 "^tolka-render: $work/kept.wav: exists \(--force replaces it\)\$" \
    "$render" --seconds 0.1 "$song" "$work/kept.wav"
[ "$(cat "$work/kept.wav")" = keep ] || fail "an existing output was replaced without --force"
expect 0 "" "$render" --force --seconds 0.1 "$song" "$work/kept.wav"
[ "$(head -c 4 "$work/kept.wav")" = RIFF ] || fail "--force did not replace the output"
grep -q "^title: " "$work/out" || fail "no title before the rendering"
mkdir -p "$work/own"
cp "$song" "$work/own/song.wav"
ln "$work/own/song.wav" "$work/own/hardlink.wav"
expect 1 "is the song .* itself" "$render" -f -o "$work/own" "$work/own/song.wav"
expect 1 "is the song .* itself" "$render" -f "$work/own/song.wav" "$work/own/hardlink.wav"
expect 1 "is the song .* itself" "$render" -f "$work/own/song.wav" "$work/own/../own/song.wav"
cmp -s "$song" "$work/own/song.wav" || fail "a song was overwritten by its own rendering"

# A FLAC cut short by a full disk (the file size limit standing in): one
# line without libsndfile's words, and no broken file left.
expect 1 "^tolka-render: $work/cut.flac: " \
    bash -c 'ulimit -f 64; trap "" XFSZ; exec "$@"' sh "$render" --seconds 20 "$song" "$work/cut.flac"
grep -qi "coder" "$work/err" && fail "the full-disk message speaks of a coder: $(cat "$work/err")"
[ ! -e "$work/cut.flac" ] || fail "a FLAC cut short by a full disk was left behind"

[ "$failures" -eq 0 ] && echo "tools_test: passed"
exit "$failures"
