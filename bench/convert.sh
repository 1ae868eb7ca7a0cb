#!/usr/bin/env bash
# Conversion overhead of vorcasta-cli against a plain shell loop running the identical ffmpeg
# commands (taken from the script vorcasta-cli writes for the same job).
#   bench/convert.sh [BUILD_DIR] [FILES]   (defaults: build, 6 files of one to three minutes)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
count=${2:-6}
cli=$build/bin/vorcasta-cli
[[ -x $cli ]] || { echo "build vorcasta-cli first ($cli)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/media"
cp "$cli" "$work/program/"
printf '[MAIN]\r\nAcceptAllMediaFiles=1\r\nLeft=0\r\n' > "$work/program/Vorcasta.ini"

files=()
for ((i = 1; i <= count; i++)); do
  seconds=$((60 + (i - 1) * 120 / (count > 1 ? count - 1 : 1)))
  f="$work/media/clip $i.flv"
  ffmpeg -v error -f lavfi -i "testsrc=size=320x240:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=$((300 + i * 40)):sample_rate=44100:duration=$seconds" \
    -c:v libx264 -preset ultrafast -c:a aac -b:a 128k "$f"
  files+=("$f")
done

"$work/program/vorcasta-cli" -savebat="$work/job.sh" -outdir="$work/out-script" "${files[@]}" >/dev/null
mkdir -p "$work/out-script"

now() { date +%s.%N; }
run_script() { sh "$work/job.sh" </dev/null >/dev/null 2>&1; }
run_cli() {
  "$work/program/vorcasta-cli" -autoconvert -overwrite=overwrite -outdir="$work/out-cli" "${files[@]}" >/dev/null
}

script_times=()
cli_times=()
for round in 1 2 3; do
  t0=$(now); run_script; t1=$(now); run_cli; t2=$(now)
  script_times+=("$(echo "$t1 - $t0" | bc)")
  cli_times+=("$(echo "$t2 - $t1" | bc)")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
s=$(median "${script_times[@]}")
c=$(median "${cli_times[@]}")
echo "files: $count (60-180 s each)"
echo "plain ffmpeg loop: ${s}s   vorcasta-cli: ${c}s   (median of 3)"
echo "ratio: $(echo "scale=3; $c / $s" | bc)"
