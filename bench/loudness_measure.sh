#!/usr/bin/env bash
# What the measuring pass costs: the program's own (ffmpeg decoding onto a pipe, libebur128 measuring,
# as a normalising row's first pass runs) against the pass it replaced (ffmpeg's ebur128 filter with
# true peaks), on the same six 60-second FLAC files of music-like noise, one after another, median of
# 3 alternating runs. Prints the ratio new / old.
#   bench/loudness_measure.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/cli-bench.sh"
cmake --build "$build" --target loudness_measure_probe >/dev/null
probe=$build/bench/loudness_measure_probe
mkdir -p "$work/in"
for i in 1 2 3 4 5 6; do
  ffmpeg -v error -f lavfi -i "anoisesrc=d=60:c=pink:r=44100:a=0.$((i + 1)):seed=$i,lowpass=f=14000" \
    -ac 2 -c:a flac "$work/in/track $i.flac"
done

old_pass() {
  for f in "$work"/in/*.flac; do
    ffmpeg -nostdin -v error -y -i "$f" -vn -sn -af "ebur128=peak=true:framelog=verbose" -f null - 2>/dev/null
  done
}

new=() old=()
for round in 1 2 3; do
  t0=$(now); "$probe" "$work"/in/*.flac >/dev/null; t1=$(now)
  new+=("$(echo "$t1 - $t0" | bc)")
  t0=$(now); old_pass; t1=$(now)
  old+=("$(echo "$t1 - $t0" | bc)")
done
a=$(median "${new[@]}"); b=$(median "${old[@]}")
echo "measuring six 60 s files: libebur128 on a pipe ${a}s, ebur128 filter ${b}s (ratio x$(echo "scale=3; $a / $b" | bc), median of 3)"
