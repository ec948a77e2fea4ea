#!/usr/bin/env bash
# Installs the Debian package into this machine with dpkg, checks that the
# installed tolka-snap draws the installed pack's first screen and that
# tolka started from /tmp under a virtual X server shows the installed pack,
# then removes the package again. Needs root; called by scripts/test.
# usage: check_deb.sh tolka_VERSION_ARCH.deb
set -uo pipefail
deb="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=../tests/support/x_window.sh
. "$here/../tests/support/x_window.sh"
expected="$here/../docs/pack-shots/first-screen.png"
work="$(mktemp -d)"
xvfb_pid=""
tolka_pid=""
installed=""

cleanup() {
    [ -n "$tolka_pid" ] && kill "$tolka_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$installed" ] && dpkg -r tolka >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "check_deb: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "installing a package needs root"
dpkg-query -W -f='${Status}' tolka 2>/dev/null | grep -q "install ok installed" &&
    fail "a tolka package is installed already; remove it first (dpkg -r tolka)"

dpkg-deb --field "$deb" Depends | grep -q "libsdl2" || fail "no library dependencies recorded"
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$work/dpkg.log")"
installed=yes
for path in /usr/bin/tolka /usr/bin/tolka-render /usr/bin/tolka-play /usr/bin/tolka-snap \
    /usr/share/applications/tolka.desktop /usr/share/icons/hicolor/48x48/apps/tolka.png \
    /usr/share/doc/tolka/copyright /usr/share/doc/tolka/FONTS.md \
    /usr/share/man/man1/tolka.1.gz /usr/share/tolka/pack/ascii/tk-info.asc \
    /usr/share/tolka/pack/music/brisk/tideline.xm; do
    [ -e "$path" ] || fail "not installed: $path"
done
grep -qx "Path=/usr/share/tolka/pack" /usr/share/applications/tolka.desktop ||
    fail "the desktop entry does not start in the installed pack"

# The first screen, exactly as the tour in docs/pack.md shows it.
(cd "$work" && /usr/bin/tolka-snap --root /usr/share/tolka/pack --ms 2500 --png out.png) ||
    fail "tolka-snap failed"
differing="$(compare -metric AE "$work/out.png" "$expected" /dev/null 2>&1)"
[ "$differing" = "0" ] || fail "the first screen differs from docs/pack-shots/first-screen.png: $differing"

# tolka from /tmp, where there is no pack, shows the installed one.
start_xvfb
(cd /tmp && SDL_AUDIODRIVER=dummy exec /usr/bin/tolka) 2>"$work/tolka.err" &
tolka_pid=$!
wait_for_window quarrelwood "$tolka_pid"
# The art area shows the information file as tolka-snap draws it (the side
# panel moves, so only the art is compared).
compare_art_with_snap "$work/out.png"
[ "$differing" = "0" ] || fail "tolka started in /tmp does not show the installed pack: $differing"
kill "$tolka_pid" 2>/dev/null
wait "$tolka_pid" 2>/dev/null
tolka_pid=""

dpkg -r tolka >/dev/null 2>&1 || fail "dpkg -r failed"
installed=""
[ -e /usr/bin/tolka ] && fail "/usr/bin/tolka is still there after removal"
echo "check_deb: passed ($(basename "$deb"))"
