#!/usr/bin/env bash
# Conversion speed of vorcasta-cli against the identical ffmpeg commands (taken from the script
# vorcasta-cli writes for the same job), run one after another by a plain loop and per core by
# xargs -P. Alternating pairs, median of 3, on two sets: six 90-second files and 24 of 10-30 s, to
# MP3; the short set also to Opus and to FLAC.
#   bench/convert.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/cli-bench.sh"
cores=$(nproc)

make_set() { # name count min max
  local dir=$work/$1 i seconds
  mkdir -p "$dir"
  for ((i = 1; i <= $2; i++)); do
    seconds=$(($3 + (i - 1) * ($4 - $3) / ($2 > 1 ? $2 - 1 : 1)))
    ffmpeg -v error -f lavfi -i "testsrc=size=320x240:rate=25:duration=$seconds" \
      -f lavfi -i "sine=frequency=$((300 + i * 40)):sample_rate=44100:duration=$seconds" \
      -c:v libx264 -preset ultrafast -c:a aac -b:a 128k "$dir/clip $i.flv"
  done
}

bench_set() { # set label [vorcasta-cli settings...]
  local files=("$work/$1"/*.flv) tag=$1-$2
  shift 2
  local extra=("$@")
  "$work/program/vorcasta-cli" "${extra[@]}" -savebat="$work/$tag.sh" -outdir="$work/$tag-script" "${files[@]}" >/dev/null
  mkdir -p "$work/$tag-script"
  # The script's ffmpeg lines, one command per line, for xargs.
  local exe
  exe=$(sed -n "s/^ffmpeg='\(.*\)'$/\1/p" "$work/$tag.sh")
  sed -n "s|^\"\$ffmpeg\"|'$exe'|p" "$work/$tag.sh" > "$work/$tag.cmds"
  local loop=() one=() many=() par=() t0 t1
  for round in 1 2 3; do
    t0=$(now); sh "$work/$tag.sh" </dev/null >/dev/null 2>&1; t1=$(now); loop+=("$(echo "$t1 - $t0" | bc)")
    t0=$(now); "$work/program/vorcasta-cli" "${extra[@]}" -autoconvert -jobs=1 -overwrite=overwrite \
      -outdir="$work/$tag-cli" "${files[@]}" >/dev/null; t1=$(now); one+=("$(echo "$t1 - $t0" | bc)")
    t0=$(now); xargs -d '\n' -P "$cores" -I{} sh -c '{} </dev/null >/dev/null 2>&1' < "$work/$tag.cmds"
    t1=$(now); par+=("$(echo "$t1 - $t0" | bc)")
    t0=$(now); "$work/program/vorcasta-cli" "${extra[@]}" -autoconvert -overwrite=overwrite -outdir="$work/$tag-cli" \
      "${files[@]}" >/dev/null; t1=$(now); many+=("$(echo "$t1 - $t0" | bc)")
  done
  local l o p m
  l=$(median "${loop[@]}"); o=$(median "${one[@]}"); p=$(median "${par[@]}"); m=$(median "${many[@]}")
  echo "$tag: loop ${l}s  -jobs=1 ${o}s  xargs -P$cores ${p}s  default jobs ${m}s  (median of 3)"
  echo "  -jobs=1 / loop:        $(echo "scale=3; $o / $l" | bc)   (target <= 1.03)"
  echo "  default / loop:        $(echo "scale=3; $m / $l" | bc)   (target <= 0.56 on 2 cores)"
  echo "  default / xargs -P$cores: $(echo "scale=3; $m / $p" | bc)   (target <= 1.03)"
}

make_set long 6 90 90
make_set short 24 10 30
bench_set long mp3
bench_set short mp3
bench_set short opus -format=opus
bench_set short flac -format=flac
