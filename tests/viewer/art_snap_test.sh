#!/usr/bin/env bash
# tolka-snap --art: a small BIN file with a SAUCE record drawn whole: the
# PNG's size by spacing, aspect, font and columns, cell colours with and
# without iCE colours, and the errors.
# usage: art_snap_test.sh TOLKA_SNAP
set -uo pipefail
snap="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "art_snap_test: $*" >&2
    exit 1
}

# 4 columns x 2 rows. Row 0: full block bright red on blue, space on green,
# a horizontal line and 'A'. Row 1: full block blinking yellow, space with
# the blink bit over a red background, two spaces. SAUCE: BIN of width 4
# (FileType 2), 9-pixel letter spacing.
python3 - "$work/small.bin" <<'PY'
import struct, sys
cells = bytes([0xDB, 0x1C, 0x20, 0x20, 0xC4, 0x0F, 0x41, 0x07,
               0xDB, 0x8E, 0x20, 0xC0, 0x20, 0x07, 0x20, 0x07])
def field(text, size):
    return text.encode().ljust(size, b" ")
sauce = (b"SAUCE00" + field("Small", 35) + field("Tester", 20) + field("Crew", 20) +
         b"20261214" + struct.pack("<IBB4HBB", len(cells), 5, 2, 0, 0, 0, 0, 0, 0x04) +
         bytes(22))
assert len(sauce) == 128
open(sys.argv[1], "wb").write(cells + b"\x1a" + sauce)
PY

draw() {  # OUT [options...]
    local out="$1"
    shift
    "$snap" --art "$work/small.bin" --png "$work/$out.png" "$@" || fail "--art $* failed"
}
size_of() { identify -format '%wx%h' "$work/$1.png"; }
pixel() {  # NAME X Y -> RRGGBB
    convert "$work/$1.png" -format '%[hex:p{'"$2,$3"'}]' info: | cut -c1-6
}
expect_size() {  # NAME SIZE
    [ "$(size_of "$1")" = "$2" ] || fail "$1: $(size_of "$1"), not $2"
}
expect_pixel() {  # NAME X Y RRGGBB WHAT
    local got
    got="$(pixel "$1" "$2" "$3")"
    [ "$got" = "$4" ] || fail "$1 ($2,$3): $got, not $4 ($5)"
}

draw plain
expect_size plain 36x32
expect_pixel plain 0 0 FF5555 "bright red full block"
expect_pixel plain 8 15 FF5555 "the full block's ninth column repeats"
expect_pixel plain 13 5 00AA00 "green background of a space"
expect_pixel plain 35 0 000000 "the letter's ninth column is background"
expect_pixel plain 0 20 FFFF55 "a blinking cell is drawn with its foreground"
expect_pixel plain 13 20 AA0000 "the blink bit leaves the background dark without iCE"

draw ice --ice
expect_pixel ice 13 20 FF5555 "the blink bit brightens the background with iCE"

struct_case() {  # NAME SIZE OPTIONS...
    local name="$1" size="$2"
    shift 2
    draw "$name" "$@"
    expect_size "$name" "$size"
}
struct_case eight 32x32 --spacing 8
struct_case vga 36x44 --aspect vga # 32 rows x 1.35 with 9-pixel cells
struct_case vga8 32x39 --aspect vga --spacing 8 # 32 rows x 1.2, rounded up
struct_case small_font 36x16 --font 8x8
struct_case narrow 18x64 --columns 2

message="$("$snap" --art "$work/missing.ans" --png "$work/x.png" 2>&1)" && fail "a missing file was drawn"
case "$message" in tolka-snap:*missing.ans*) ;; *) fail "missing file: $message" ;; esac
printf 'XBIN' >"$work/short.xb"
message="$("$snap" --art "$work/short.xb" --png "$work/x.png" 2>&1)" && fail "a broken XBin was drawn"
case "$message" in tolka-snap:*short.xb:*) ;; *) fail "broken XBin: $message" ;; esac
[ ! -e "$work/x.png" ] || fail "a refused file left a PNG"
for bad in "--art $work/small.bin" "--spacing 8" "--art $work/small.bin --png $work/x.png --aspect wide"; do
    # shellcheck disable=SC2086
    message="$("$snap" $bad 2>&1 >/dev/null)" && fail "'$bad' was accepted"
    case "$message" in tolka-snap:*) ;; *) fail "'$bad' gave no prefixed message: $message" ;; esac
done
echo "art_snap_test: passed"
