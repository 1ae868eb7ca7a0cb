#!/usr/bin/env bash
# Measures the quick analysis (MediaInfo + tags, no child process) of 200 small media files.
# Usage: bench/analysis.sh [build-dir]   (default: build-analysis; configured when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build-analysis}
COUNT=200

if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD_DIR" --target test_analysis -j2 >/dev/null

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
