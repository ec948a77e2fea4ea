#!/usr/bin/env bash
# Checks the Debian package as it would be installed: lintian finds no error
# or warning, its library dependencies are recorded and present, the files
# are where they belong, the installed tolka-snap draws the installed pack's
# first screen, and tolka started from /tmp under a virtual X server shows
# the installed pack.
#
# The system is left as it was found. With no tolka package installed (and
# run as root) the package is installed with dpkg and removed again
# afterwards; when one is installed already, or without root, the package is
# unpacked into a private root instead (the programs find the pack relative
# to themselves), and the installed one is not touched.
# Called by scripts/test.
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
root=""  # where the package's /usr is: "" for the system itself

cleanup() {
    [ -n "$tolka_pid" ] && kill "$tolka_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$installed" ] && dpkg -P tolka >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "check_deb: $*" >&2
    exit 1
}

package_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Each dependency (the first of its alternatives) is installed here.
check_dependencies() {
    local depends name
    depends="$(dpkg-deb --field "$deb" Depends)"
    grep -q "libsdl2" <<<"$depends" || fail "no library dependencies recorded"
    while read -r name; do
        package_installed "$name" || fail "the dependency $name is not installed"
    done < <(tr ',' '\n' <<<"$depends" | sed -e 's/|.*//' -e 's/(.*)//' -e 's/:any//' -e 's/ //g')
}

check_dependencies
# No error or warning from Debian's package checker (it warns when run as
# root; that line is not about the package).
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$work/lintian.log")"
if [ "$(id -u)" -eq 0 ] && ! package_installed tolka; then
    dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$work/dpkg.log")"
    installed=yes
    how="installed with dpkg"
else
    root="$work/root"
    dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
    how="unpacked into a private root"
fi

for path in /usr/bin/tolka /usr/bin/tolka-render /usr/bin/tolka-play /usr/bin/tolka-snap /usr/bin/tolka-pack \
    /usr/share/applications/tolka.desktop /usr/share/icons/hicolor/48x48/apps/tolka.png \
    /usr/share/icons/hicolor/256x256/apps/tolka.png /usr/share/icons/hicolor/scalable/apps/tolka.svg \
    /usr/share/doc/tolka/copyright /usr/share/doc/tolka/changelog.gz /usr/share/doc/tolka/FONTS.md \
    /usr/share/man/man1/tolka.1.gz /usr/share/tolka/pack/ascii/tk-info.asc \
    /usr/share/tolka/pack/music/brisk/tideline.xm; do
    [ -e "$root$path" ] || fail "not installed: $path"
done
grep -qx "Path=/usr/share/tolka/pack" "$root/usr/share/applications/tolka.desktop" ||
    fail "the desktop entry does not start in the installed pack"

# The first screen, exactly as the tour in docs/pack.md shows it.
(cd "$work" && "$root/usr/bin/tolka-snap" --root "$root/usr/share/tolka/pack" --ms 2500 --png out.png) ||
    fail "tolka-snap failed"
differing="$(compare -metric AE "$work/out.png" "$expected" /dev/null 2>&1)"
[ "$differing" = "0" ] || fail "the first screen differs from docs/pack-shots/first-screen.png: $differing"

# tolka from /tmp, where there is no pack, shows the installed one.
start_xvfb
(cd /tmp && SDL_AUDIODRIVER=dummy exec "$root/usr/bin/tolka") 2>"$work/tolka.err" &
tolka_pid=$!
wait_for_window quarrelwood "$tolka_pid"
# The art area shows the information file as tolka-snap draws it (the side
# panel moves, so only the art is compared).
compare_art_with_snap "$work/out.png"
[ "$differing" = "0" ] || fail "tolka started in /tmp does not show the installed pack: $differing"
kill "$tolka_pid" 2>/dev/null
wait "$tolka_pid" 2>/dev/null
tolka_pid=""

if [ -n "$installed" ]; then
    dpkg -P tolka >/dev/null 2>&1 || fail "dpkg -P failed"
    installed=""
    [ -e /usr/bin/tolka ] && fail "/usr/bin/tolka is still there after removal"
fi
echo "check_deb: passed ($(basename "$deb"), $how)"
