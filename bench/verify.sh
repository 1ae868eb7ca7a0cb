#!/usr/bin/env bash
# What "Verify outputs" costs: vorcasta-cli with -verify=on against the same job with -verify=off,
# alternating runs, median of 3, on eight 30-second FLV files, to MP3 and to FLAC.
#   bench/verify.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/cli-bench.sh"
mkdir -p "$work/in"
for i in 1 2 3 4 5 6 7 8; do
  ffmpeg -v error -f lavfi -i "testsrc=size=320x240:rate=25:duration=30" \
    -f lavfi -i "sine=frequency=$((300 + i * 40)):sample_rate=44100:duration=30" \
    -c:v libx264 -preset ultrafast -c:a aac -b:a 128k "$work/in/clip $i.flv"
done

bench_format() { # format
  local off=() on=() t0 t1
  for round in 1 2 3; do
    for verify in off on; do
      t0=$(now)
      "$work/program/vorcasta-cli" -autoconvert -format="$1" -verify=$verify -overwrite=overwrite \
        -outdir="$work/out-$1" "$work"/in/*.flv >/dev/null
      t1=$(now)
      if [[ $verify == on ]]; then on+=("$(echo "$t1 - $t0" | bc)"); else off+=("$(echo "$t1 - $t0" | bc)"); fi
    done
  done
  local a b
  a=$(median "${off[@]}"); b=$(median "${on[@]}")
  echo "$1: -verify=off ${a}s  -verify=on ${b}s  on / off: $(echo "scale=3; $b / $a" | bc)  (median of 3)"
}

bench_format mp3
bench_format flac
