#!/usr/bin/env bash
# How long the window's event loop is blocked at most while the desktop program adds 2,000
# generated files (full analysis, as a user's first start has it) and while it converts six
# 30-second files on every core, measured by a 10 ms timer on the window's thread; prints the
# figures and their ratio to the 100 ms target; then the list commands (Select all, Check/Uncheck all
# and selected, Invert, Remove checked) on a list of ROWS rows handed over in batches. Runs offscreen.
# Usage: bench/gui_responsiveness.sh [build-dir] [files] [rows]   (default: build, 2000, 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
COUNT=${2:-2000}
ROWS=${3:-100000}

if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD_DIR" --target gui_responsiveness_probe -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program/lang" "$work/media"
cp "$BUILD_DIR"/bin/lang/*.ini "$work/program/lang/" 2>/dev/null || true
printf '[MAIN]\r\nLanguageIni=English.ini\r\n' > "$work/program/Vorcasta.ini"

ffmpeg -hide_banner -nostdin -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=15:duration=2 \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 -c:v libx264 -preset ultrafast \
  -pix_fmt yuv420p -c:a libmp3lame -b:a 128k "$work/clip.flv"
for ((i = 0; i < COUNT; i++)); do
  printf -v name 'clip %05d with a longer name.flv' "$i"
  ln "$work/clip.flv" "$work/media/$name"
done

QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/gui_responsiveness_probe" commands "$work/program" "$ROWS"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/gui_responsiveness_probe" add "$work/program" "$work/media"

mkdir -p "$work/convert"
for ((i = 1; i <= 6; i++)); do
  ffmpeg -hide_banner -nostdin -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=30 \
    -f lavfi -i "sine=frequency=$((300 + i * 50)):sample_rate=44100:duration=30" -c:v libx264 -preset ultrafast \
    -pix_fmt yuv420p -c:a aac -b:a 128k "$work/convert/clip $i.flv"
done
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/gui_responsiveness_probe" convert "$work/program" "$work/convert"
