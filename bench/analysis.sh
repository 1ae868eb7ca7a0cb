#!/usr/bin/env bash
# Measures the quick analysis (MediaInfo + tags, no child process) of 200 small media files, then
# the Full-mode adding (MediaInfo, tags, ffmpeg and ffprobe where needed) of 24 longer files one at a
# time, with one worker and with one worker per core, as ratios from the same run.
# Usage: bench/analysis.sh [build-dir]   (default: build-analysis; configured when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build-analysis}
COUNT=200

if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD_DIR" --target test_analysis test_filelist -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src="$work/src"
media="$work/media"
mkdir -p "$src" "$media"

# Four kinds of 2-second files, each copied under 50 names: FLV/MP3, MP4/AAC, WAV, MKV/Vorbis.
ff() { ffmpeg -hide_banner -nostdin -loglevel error -y "$@"; }
video=(-f lavfi -i testsrc=size=160x120:rate=15:duration=2)
tone=(-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2)
ff "${video[@]}" "${tone[@]}" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a libmp3lame -b:a 128k "$src/a.flv"
ff "${video[@]}" "${tone[@]}" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 96k "$src/b.mp4"
ff "${tone[@]}" -c:a pcm_s16le "$src/c.wav"
ff "${tone[@]}" -c:a libvorbis "$src/d.mkv"
kinds=("$src"/*)
for ((i = 0; i < COUNT; i++)); do
  f=${kinds[$((i % ${#kinds[@]}))]}
  cp "$f" "$media/$(printf '%03d' "$i")_$(basename "$f")"
done

VORCASTA_BENCH_DIR="$media" "$BUILD_DIR/tests/test_analysis" \
  --gtest_also_run_disabled_tests --gtest_filter='AnalysisBench.*' | grep -E 'quick analysis|FAILED|PASSED'

# Full mode: 30-second files as a user lists them: FLV with MP3 or AAC, MP4, MKV with chapters.
full="$work/full"
mkdir -p "$full"
long_video=(-f lavfi -i testsrc=size=640x360:rate=25:duration=30)
long_tone=(-f lavfi -i sine=frequency=440:sample_rate=44100:duration=30)
chapters="$work/chapters.txt"
printf ';FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=10000\ntitle=One\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=10000\nEND=30000\ntitle=Two\n' >"$chapters"
ff "${long_video[@]}" "${long_tone[@]}" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a libmp3lame -b:a 128k "$full/a.flv"
ff "${long_video[@]}" "${long_tone[@]}" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 96k "$full/b.flv"
ff "${long_video[@]}" "${long_tone[@]}" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 96k "$full/c.mp4"
ff "${long_tone[@]}" -i "$chapters" -map 0 -map_metadata 1 -c:a libvorbis "$full/d.mkv"
full_kinds=("$full"/*)
mkdir -p "$full/set"
for ((i = 0; i < 24; i++)); do
  f=${full_kinds[$((i % ${#full_kinds[@]}))]}
  cp "$f" "$full/set/$(printf '%02d' "$i")_$(basename "$f")"
done

VORCASTA_BENCH_DIR="$full/set" "$BUILD_DIR/tests/test_filelist" \
  --gtest_also_run_disabled_tests --gtest_filter='FileAdderBench.*' | grep -E '^full analysis|^  [0-9o]|FAILED|PASSED'
