#!/usr/bin/env bash
# viewer_figures.sh TOLKA_SNAP: whole-process figures of the viewer with
# hostile art, for docs/robustness.md. A tolka-snap built without
# sanitizers gives the plain figures; with AddressSanitizer the quarantine of
# freed blocks is turned off here (it would keep a released canvas counted)
# and its shadow memory adds an eighth.
#   1. peak memory paging four times between two art files at the canvas
#      limit (12,805 line feeds each: 650 x 103,240 pixels, 256 MiB a canvas);
#   2. time per key on a 10 MB one-line file: twenty F1 presses against none.
set -euo pipefail
export ASAN_OPTIONS="quarantine_size_mb=0:detect_leaks=0"
snap="${1:?usage: viewer_figures.sh TOLKA_SNAP}"
pack="$(mktemp -d)"
trap 'rm -rf "$pack"' EXIT
mkdir -p "$pack/ascii" "$pack/music"
python3 - "$pack/ascii" <<'PY'
import sys
folder = sys.argv[1]
open(f"{folder}/tk-info.asc", "wb").write(b"A\r\n" * 12805)
open(f"{folder}/tk-coast.asc", "wb").write(b"B\r\n" * 12805)
open(f"{folder}/tk-owl.asc", "wb").write(b"\xdb" * 10_000_000)
PY

run() {
    /usr/bin/time -f "%M %e" "$snap" --root "$pack" "$@" 2>&1 >/dev/null | tail -1
}

read -r kb seconds < <(run --ms 1000 --key Right@100 --key Left@300 --key Right@500 --key Left@700)
echo "paging between two canvases at the limit: peak RSS $((kb / 1024)) MiB (${seconds} s)"

keys=()
for i in $(seq 1 20); do keys+=(--key "F1@$((1000 + 100 * i))"); done
to_owl=(--key Right@100 --key Right@200)
read -r _ base < <(run --ms 3200 "${to_owl[@]}")
read -r _ toggled < <(run --ms 3200 "${to_owl[@]}" "${keys[@]}")
echo "10 MB one-line art: $(python3 -c "print(round(($toggled - $base) / 20 * 1000))") ms per F1 (${base} s without, ${toggled} s with 20 presses)"
