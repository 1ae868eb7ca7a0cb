#!/usr/bin/env bash
# Converting a long damaged MP3 (ffmpeg prints an error line for most frames) with vorcasta-cli
# against plain ffmpeg running the identical command (taken from the script vorcasta-cli writes for
# the same job). The program reads every output line for its progress display; with a noisy input
# that reading must stay a small part of the run.
#   bench/noisy_progress.sh [BUILD_DIR] [MINUTES] [ROUNDS]   (defaults: build, 30, 3)
set -euo pipefail
source "$(dirname "$0")/cli-bench.sh"
minutes=${2:-30}
rounds=${3:-3}
mkdir -p "$work/media" "$work/out-script" "$work/out-cli"

# A clean MP3, then the same frames with random bytes changed in many of them.
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$((minutes * 60))" \
  -c:a libmp3lame -b:a 128k "$work/clean.mp3"
ffmpeg -v error -i "$work/clean.mp3" -c:a copy -bsf:a noise=amount=50 "$work/media/noisy.mp3"
rm "$work/clean.mp3"
input=$work/media/noisy.mp3
lines=$(ffmpeg -nostdin -i "$input" -f null - 2>&1 | tr '\r' '\n' | wc -l)

"$work/program/vorcasta-cli" -savebat="$work/job.sh" -outdir="$work/out-script" "$input" >/dev/null

run_script() { sh "$work/job.sh" </dev/null >/dev/null 2>&1; }
run_cli() {
  "$work/program/vorcasta-cli" -autoconvert -overwrite=overwrite -outdir="$work/out-cli" "$input" >/dev/null 2>&1 || true
}

script_times=()
cli_times=()
for ((round = 1; round <= rounds; round++)); do
  t0=$(now); run_script; t1=$(now); run_cli; t2=$(now)
  script_times+=("$(echo "$t1 - $t0" | bc)")
  cli_times+=("$(echo "$t2 - $t1" | bc)")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
s=$(median "${script_times[@]}")
c=$(median "${cli_times[@]}")
echo "input: $minutes min damaged MP3, about $lines lines of ffmpeg output"
echo "plain ffmpeg: ${s}s   vorcasta-cli: ${c}s   (median of $rounds, alternating)"
echo "ratio: $(echo "scale=3; $c / $s" | bc)   (goal: at most 1.5)"
