#!/usr/bin/env bash
# What loudness costs: vorcasta-cli with -loudness=normalize and -loudness=replaygain against the
# same job with -loudness=off, alternating runs, median of 3, on six 60-second FLAC files of music-like
# noise, to MP3 and to FLAC. For reference the same files are measured by loudnorm's own analysis
# (what a loudnorm two-pass would cost before its second, 192 kHz pass).
#   bench/loudness.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/cli-bench.sh"
mkdir -p "$work/in"
for i in 1 2 3 4 5 6; do
  ffmpeg -v error -f lavfi -i "anoisesrc=d=60:c=pink:r=44100:a=0.$((i + 1)):seed=$i,lowpass=f=14000" \
    -ac 2 -c:a flac "$work/in/track $i.flac"
done

bench_format() { # format
  local off=() norm=() rg=() t0 t1
  for round in 1 2 3; do
    for mode in off normalize replaygain; do
      t0=$(now)
      "$work/program/vorcasta-cli" -autoconvert -format="$1" -loudness=$mode -overwrite=overwrite \
        -outdir="$work/out-$1" "$work"/in/*.flac >/dev/null
      t1=$(now)
      case $mode in
        off) off+=("$(echo "$t1 - $t0" | bc)") ;;
        normalize) norm+=("$(echo "$t1 - $t0" | bc)") ;;
        replaygain) rg+=("$(echo "$t1 - $t0" | bc)") ;;
      esac
    done
  done
  local a b c
  a=$(median "${off[@]}"); b=$(median "${norm[@]}"); c=$(median "${rg[@]}")
  echo "$1: off ${a}s  normalize ${b}s (x$(echo "scale=3; $b / $a" | bc))  replaygain ${c}s (x$(echo "scale=3; $c / $a" | bc))  (median of 3)"
}

measure_all() { # filter
  for f in "$work"/in/*.flac; do ffmpeg -nostdin -v error -i "$f" -af "$1" -f null - 2>/dev/null; done
}

bench_format mp3
bench_format flac
t0=$(now); measure_all "ebur128=peak=true:framelog=verbose"; t1=$(now)
e=$(echo "$t1 - $t0" | bc)
t0=$(now); measure_all "loudnorm=print_format=json"; t1=$(now)
l=$(echo "$t1 - $t0" | bc)
echo "measuring all six, one after another: ebur128 ${e}s, loudnorm ${l}s (x$(echo "scale=2; $l / $e" | bc))"
