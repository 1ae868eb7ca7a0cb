#!/usr/bin/env bash
# Measures the time from the start of `vorcasta-cli FILE` to its first tool run, with the program
# folder under a small parent, under /usr/lib (a system folder) and under a parent holding 5,000
# sub-folders. The tools are not in the program folder, so each start goes through the whole lookup
# (tools folder, version files beside the program folder, PATH) before anything runs.
# Usage: bench/startup.sh [build-dir]   (default: build; configured when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
RUNS=21
CROWD=5000

if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD_DIR" --target vorcasta-cli -j2 >/dev/null

work=$(mktemp -d)
system_prog=""
cleanup() {
  rm -rf "$work"
  [[ -n "$system_prog" ]] && rm -rf "$system_prog"
  return 0
}
trap cleanup EXIT

ffmpeg -hide_banner -nostdin -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=15:duration=1 \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 -c:v libx264 -preset ultrafast \
  -pix_fmt yuv420p -c:a libmp3lame -b:a 128k "$work/clip.flv"

# The first tool the program starts notes the time and hands over to the real one.
mkdir -p "$work/wrap"
for tool in ffmpeg ffprobe ffplay; do
  real=$(command -v "$tool")
  printf '#!/bin/bash\necho "$EPOCHREALTIME" >> "$VORCASTA_BENCH_STAMPS"\nexec %q "$@"\n' "$real" \
    >"$work/wrap/$tool"
  chmod +x "$work/wrap/$tool"
done

place() { # place PROGRAM_FOLDER: a copy of the built program folder
  mkdir -p "$(dirname "$1")"
  cp -r "$BUILD_DIR/bin" "$1"
}

# Milliseconds from the start to the first tool run, once.
measure_once() {
  local prog=$1 start first stamps="$work/stamps"
  : >"$stamps"
  start=$EPOCHREALTIME
  VORCASTA_BENCH_STAMPS=$stamps PATH="$work/wrap:$PATH" "$prog/vorcasta-cli" "$work/clip.flv" >/dev/null 2>&1 ||
    true
  first=$(head -n 1 "$stamps")
  [[ -n "$first" ]] || { echo "no tool ran from $prog" >&2; exit 1; }
  awk -v a="$start" -v b="$first" 'BEGIN { printf "%.1f", (b - a) * 1000 }'
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

place "$work/small/vorcasta"
mkdir -p "$work/crowd"
(cd "$work/crowd" && seq -f 'folder%05g' 1 "$CROWD" | xargs mkdir)
place "$work/crowd/vorcasta"
progs=("$work/small/vorcasta" "$work/crowd/vorcasta")
labels=("small parent" "parent of $CROWD folders")
if [[ -w /usr/lib ]]; then
  system_prog=/usr/lib/vorcasta-bench-$$
  place "$system_prog"
  progs+=("$system_prog")
  labels+=("/usr/lib")
fi

# The places take turns, so a machine that gets busier or quieter during the run weighs on each alike.
declare -A times
for ((i = 0; i < RUNS; i++)); do
  for k in "${!progs[@]}"; do
    times[$k]+=" $(measure_once "${progs[$k]}")"
  done
done

# shellcheck disable=SC2086
small=$(median ${times[0]})
printf '%-23s %6.1f ms (reference)\n' "${labels[0]}" "$small"
for k in "${!progs[@]}"; do
  ((k == 0)) && continue
  # shellcheck disable=SC2086
  awk -v l="${labels[$k]}" -v t="$(median ${times[$k]})" -v r="$small" \
    'BEGIN { printf "%-23s %6.1f ms  %+6.1f ms  ratio %.2f\n", l, t, t - r, t / r }'
done
[[ -w /usr/lib ]] || echo "/usr/lib                not writable: skipped"
