#!/usr/bin/env bash
# The viewer on packs other than the quarrelwood pack, through tolka-snap:
# a zip and a folder open, art is shown in the pack's order, songs play from
# the archive in playlist order and the next starts when one ends, the
# scrollers' texts, a manifest's order and its faults; and a program fused
# by tolka-pack finds its own pack.
# usage: listed_pack_test.sh TOLKA_SNAP TOLKA_PACK TOLKA SONG_FOLDER
set -uo pipefail
snap="$(realpath "$1")"
fuser="$(realpath "$2")"
tolka="$(realpath "$3")"
songs="$(realpath "$4")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "listed_pack_test: $*" >&2
    exit 1
}

state() {  # ROOT [snap options...]: the JSON line
    local root="$1"
    shift
    timeout 60 "$snap" --root "$root" --state "$@" 2>"$work/snap.err" || fail "snap of $root failed: $(cat "$work/snap.err")"
}

expect() {  # JSON PATTERN WHAT
    case "$1" in *"$2"*) ;; *) fail "$3: $1" ;; esac
}

# A pack of our own songs and art, with a description.
mkdir -p "$work/plain/art" "$work/plain/tunes"
printf 'first art\r\n' >"$work/plain/art/a1.asc"
printf 'second art\r\n' >"$work/plain/art/a10.asc"
printf 'Our  pack\r\n  of art\r\n' >"$work/plain/FILE_ID.DIZ"
cp "$songs/brisk/kestrel.xm" "$work/plain/tunes/2-kestrel.xm"
cp "$songs/lumen/moth.xm" "$work/plain/tunes/10-moth.xm"
(cd "$work/plain" && bsdtar -a -cf "$work/plain.zip" FILE_ID.DIZ art tunes)

for root in "$work/plain" "$work/plain.zip"; do
    json="$(state "$root" --ms 300 --key Right@150)"
    expect "$json" '"art_index":1,' "Right did not step from FILE_ID.DIZ ($root)"
    expect "$json" '"art_style":"file_colours"' "not the file's colours ($root)"
    expect "$json" '"credits":"                           Our pack of art   ' \
        "FILE_ID.DIZ not flattened into the credits ($root)"
    expect "$json" '"song_index":0,' "the first song is not 2-kestrel ($root)"
    expect "$json" 'current song : Kestrel' "the title line lacks the song ($root)"
done

# Without a description the credits count the pack; without art: No File Loaded.
rm "$work/plain/FILE_ID.DIZ"
json="$(state "$work/plain" --ms 200)"
expect "$json" '"credits":"                           plain : 2 art files, 2 songs' \
    "no counting credits"
mkdir -p "$work/songs_only"
cp "$songs/lumen/moth.xm" "$work/songs_only/"
json="$(state "$work/songs_only" --ms 200 --png "$work/songs_only.png")"
expect "$json" '"line_count":0,' "songs only: art shown instead of No File Loaded"

# A manifest orders the art and the playlist, names the bonus song; Z plays it.
cat >"$work/plain/tolka.toml" <<'TOML'
title = "Our Pack"
art = ["art/a10.asc", "art/a1.asc"]
playlist = ["tunes/10-moth.xm", "tunes/2-kestrel.xm"]
bonus = "tunes/2-kestrel.xm"
credits = "made by us"
profile = "classic"
TOML
json="$(state "$work/plain" --ms 200)"
expect "$json" '"credits":"                           made by us' "manifest credits not used"
expect "$json" 'current song : Moth' "manifest playlist not first"
json="$(state "$work/plain" --ms 400 --key Z@150)"
expect "$json" 'current song : Kestrel' "Z did not play the bonus song"
# A misspelt entry: one line with its line number, and the pack opens without it.
sed -i 's|tunes/10-moth.xm|tunes/10-mothh.xm|' "$work/plain/tolka.toml"
json="$(state "$work/plain" --ms 200)"
grep -q "^tolka-snap: tolka.toml:3: 'tunes/10-mothh.xm' is not in the pack$" "$work/snap.err" ||
    fail "no line for the misspelt entry: $(cat "$work/snap.err")"
expect "$json" 'current song : Kestrel' "the pack's own order not used after the fault"
rm "$work/plain/tolka.toml"

# A fused program: found in its own file and opened (its manifest's fault is
# reported, which only the fused pack holds).
printf 'title = "Fused"\nart = ["none.asc"]\n' >"$work/plain/tolka.toml"
(cd "$work" && "$fuser" "$work/plain" -o "$work/fused" --viewer "$tolka" >"$work/fuse.out") || fail "tolka-pack failed"
grep -q "tolka.toml" "$work/fuse.out" || fail "tolka-pack did not list the manifest: $(cat "$work/fuse.out")"
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TOLKA_REPORT_FIRST_FRAME=exit \
    ASAN_OPTIONS=detect_leaks=0 timeout 60 "$work/fused" 2>"$work/fused.err") ||
    fail "the fused program failed: $(cat "$work/fused.err")"
grep -q "^tolka: tolka.toml:2: 'none.asc' is not in the pack$" "$work/fused.err" ||
    fail "the fused program did not open its pack: $(cat "$work/fused.err")"
grep -q "first frame shown" "$work/fused.err" || fail "no first frame: $(cat "$work/fused.err")"
"$fuser" --help | grep -q -- '--windows' || fail "tolka-pack --help"
"$fuser" 2>/dev/null && fail "tolka-pack without a pack succeeded"
# The option forms of every tool: --x=y, bundled values, -V, unknown options exit 2.
(cd "$work" && "$fuser" --output="$work/fused2" --viewer="$tolka" -- "$work/plain" >/dev/null) ||
    fail "tolka-pack --output=NAME -- PACK"
[ -x "$work/fused2" ] || fail "tolka-pack --output=NAME wrote no program"
"$fuser" -V | grep -q '^tolka-pack ' || fail "tolka-pack -V"
code=0
"$fuser" --loud "$work/plain" -o "$work/x" 2>"$work/pack.err" || code=$?
[ "$code" -eq 2 ] && grep -q "^tolka-pack: unknown option '--loud' (see --help)$" "$work/pack.err" ||
    fail "tolka-pack's unknown option: exit $code, $(cat "$work/pack.err")"
[ -x "$tolka" ] || fail "no tolka"
echo "listed_pack_test: passed"
