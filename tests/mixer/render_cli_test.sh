#!/bin/sh
# tolka-render as a program: exit codes, the WAV header, raw PCM size, the
# error line for a refused song. Arguments: the program, a real song, a
# scratch folder.
set -u
render="$1"
song="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Bytes at an offset, as unsigned decimal numbers of the given width.
read_u16() { od -An -tu2 -j "$2" -N 2 "$1" | tr -d ' '; }
read_u32() { od -An -tu4 -j "$2" -N 4 "$1" | tr -d ' '; }
read_text() { dd if="$1" bs=1 skip="$2" count=4 2>/dev/null; }

if [ ! -f "$song" ]; then
    echo "SKIP: $song is not installed"
    exit 0
fi

"$render" --seconds 2 "$song" "$work/out.wav" > "$work/report.txt"
[ $? -eq 0 ] || fail "rendering to WAV did not exit with 0"
[ "$(read_text "$work/out.wav" 0)" = "RIFF" ] || fail "no RIFF tag"
[ "$(read_text "$work/out.wav" 8)" = "WAVE" ] || fail "no WAVE tag"
[ "$(read_u16 "$work/out.wav" 22)" = "2" ] || fail "not stereo"
[ "$(read_u32 "$work/out.wav" 24)" = "48000" ] || fail "not 48000 Hz"
[ "$(read_u16 "$work/out.wav" 34)" = "16" ] || fail "not 16 bits"
grep -q "^channels: " "$work/report.txt" || fail "no channel count in the report"
grep -q "^rendered: 2.000 s" "$work/report.txt" || fail "rendered length not reported"

"$render" --raw --seconds 1 "$song" - > "$work/out.raw" 2> "$work/raw_report.txt"
[ $? -eq 0 ] || fail "raw rendering did not exit with 0"
[ "$(wc -c < "$work/out.raw" | tr -d ' ')" = "192000" ] || fail "raw PCM is not 1 s of frames"
grep -q "^title: " "$work/raw_report.txt" || fail "raw report not on standard error"

"$render" --raw --seconds 1 "$song" > "$work/out_default.raw" 2> /dev/null
[ $? -eq 0 ] || fail "--raw without OUT did not exit with 0"
cmp -s "$work/out.raw" "$work/out_default.raw" || fail "--raw without OUT is not standard output"

"$render" --raw --volume 0 --seconds 1 "$song" "$work/silent.raw" > /dev/null
[ "$(tr -d '\000' < "$work/silent.raw" | wc -c | tr -d ' ')" = "0" ] || fail "--volume 0 is not silent"

"$render" --info "$song" > "$work/info.txt"
[ $? -eq 0 ] || fail "--info did not exit with 0"
grep -q "^period table: " "$work/info.txt" || fail "--info shows no period table"
grep -q "^profile: classic\$" "$work/info.txt" || fail "--info does not show the classic profile"
"$render" --info --profile described "$song" | grep -q "^profile: classic\$" ||
    fail "--profile described is not taken as classic"
"$render" --info --profile tracker "$song" | grep -q "^profile: tracker\$" ||
    fail "--info does not show the tracker profile"
"$render" --profile fast "$song" "$work/p.wav" > /dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown profile did not exit with 2"

head -c 400 /dev/zero > "$work/zeros.xm"
"$render" "$work/zeros.xm" "$work/never.wav" 2> "$work/refused.txt"
[ $? -eq 1 ] || fail "a refused song did not exit with 1"
[ "$(wc -l < "$work/refused.txt" | tr -d ' ')" = "1" ] || fail "refusal is not one line"
grep -q "^tolka-render: $work/zeros.xm: not an XM, MOD, S3M or IT module\$" "$work/refused.txt" ||
    fail "refusal line: $(cat "$work/refused.txt")"
[ ! -e "$work/never.wav" ] || fail "a refused song left an output file"

for unreadable in "$work/no-such-song.xm" "$work"; do
    "$render" "$unreadable" "$work/never.wav" 2> "$work/unreadable.txt"
    [ $? -eq 1 ] || fail "$unreadable as the song did not exit with 1"
    [ "$(wc -l < "$work/unreadable.txt" | tr -d ' ')" = "1" ] ||
        fail "unreadable song: $(cat "$work/unreadable.txt")"
    grep -q "^tolka-render: $unreadable: " "$work/unreadable.txt" ||
        fail "unreadable song line: $(cat "$work/unreadable.txt")"
done

"$render" > /dev/null 2>&1
[ $? -eq 2 ] || fail "a missing song argument did not exit with 2"
"$render" --loop "$song" "$work/loop.wav" > /dev/null 2>&1
[ $? -eq 2 ] || fail "--loop without --seconds did not exit with 2"
"$render" --volume loud "$song" "$work/v.wav" > /dev/null 2>&1
[ $? -eq 2 ] || fail "a bad volume did not exit with 2"
"$render" --help | grep -q -- "--seconds" || fail "--help does not explain --seconds"
"$render" --volume loud "$song" "$work/v.wav" 2> "$work/argument.txt"
[ "$(wc -l < "$work/argument.txt" | tr -d ' ')" = "1" ] || fail "argument error is not one line"
grep -q "^tolka-render: --volume needs a level from 0 to 25 (see --help)\$" "$work/argument.txt" ||
    fail "argument error line: $(cat "$work/argument.txt")"

"$render" /dev/zero "$work/never.wav" 2> "$work/device.txt"
[ $? -eq 1 ] || fail "/dev/zero as the song did not exit with 1"
grep -q "^tolka-render: /dev/zero: not a regular file\$" "$work/device.txt" ||
    fail "/dev/zero line: $(cat "$work/device.txt")"

# Several songs into a folder: one file each, played once to the frame that
# --info reports; a refused song gets its line and exit code 1.
frames=$(sed -n 's/^played once frames: //p' "$work/info.txt")
[ -n "$frames" ] || fail "--info shows no played-once frames"
rm -rf "$work/batch"
"$render" -o "$work/batch" -j 2 "$song" "$work/zeros.xm" > "$work/batch.txt" 2> "$work/batch_errors.txt"
[ $? -eq 1 ] || fail "a batch with a refused song did not exit with 1"
name=$(basename "$song" .xm)
[ "$(wc -c < "$work/batch/$name.wav" | tr -d ' ')" = "$((44 + 4 * frames))" ] ||
    fail "the batch file does not end on the song's last frame"
[ ! -e "$work/batch/zeros.wav" ] || fail "a refused song left a batch file"
grep -q "^tolka-render: $work/zeros.xm: " "$work/batch_errors.txt" || fail "no line for the refused song"

[ $failures -eq 0 ] && echo "all tolka-render checks passed"
exit $failures
