# shellcheck shell=bash
# Steps shared by the scripts that check tolka in a real window on a virtual
# X server (sourced). The caller defines fail() and sets $work, a scratch
# folder; these set xvfb_pid, DISPLAY, window and differing.

# Starts Xvfb on a free display number, picked by the server itself.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    local _
    for _ in $(seq 1 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$work/display")"
}

# wait_for_window NAME PID: the first visible window whose name holds NAME,
# while the process PID runs. Generous limits: the check may run on a busy
# machine with a sanitizer build.
wait_for_window() {
    window=""
    local _
    for _ in $(seq 1 300); do
        window="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)"
        [ -n "$window" ] && return 0
        kill -0 "$2" 2>/dev/null || fail "tolka ended before its window appeared"
        sleep 0.1
    done
    fail "no window named '$1' appeared"
}

# compare_art_with_snap SNAP.png: compares the art area of $window (650x567
# at the top left) with the same area of a picture that tolka-snap drew;
# screenshots are taken until the first paint has arrived. differing is the
# count of differing pixels, "0" when they agree; the window's art is left
# in $work/window-art.png.
compare_art_with_snap() {
    convert "$1" -crop 650x567+0+0 +repage "$work/snap-art.png"
    differing="no screenshot"
    local _
    for _ in $(seq 1 60); do
        if import -window "$window" "$work/window.png" 2>/dev/null; then
            convert "$work/window.png" -crop 650x567+0+0 +repage "$work/window-art.png"
            differing="$(compare -metric AE "$work/window-art.png" "$work/snap-art.png" /dev/null 2>&1)"
            [ "$differing" = "0" ] && return 0
        fi
        sleep 0.5
    done
    return 0
}
