#!/usr/bin/env bash
# A mirror of 10,000 files of which none changed: the time and peak memory of that run, and the
# encoder starts it made (0 expected), against a plain look at the same trees measured in the same
# run (find over the source for files newer than a mark, and a stat of every output).
# The state is made by the mirror itself taking over outputs already in place (no conversion).
# Usage: bench/mirror_unchanged.sh [build-dir] [count]   (default: build, 10000)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
COUNT=${2:-10000}
cmake --build "$BUILD_DIR" --target vorcasta-cli -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src="$work/library"
dst="$work/phone"
prog="$work/prog"
mkdir -p "$src" "$dst" "$prog"
cp "$BUILD_DIR/bin/vorcasta-cli" "$prog/"
printf '[MAIN]\r\nAcceptAllMediaFiles=1\r\nLeft=0\r\n' >"$prog/Vorcasta.ini"
starts="$work/encoder-starts"
: >"$starts"
printf '#!/bin/sh\nfor a in "$@"; do case "$a" in */.vorcasta-*) echo x >> "%s"; break;; esac; done\nexec ffmpeg "$@"\n' \
  "$starts" >"$work/ffmpeg"
chmod +x "$work/ffmpeg"

ffmpeg -hide_banner -nostdin -loglevel error -f lavfi -i sine=duration=0.2 -c:a flac "$work/one.flac"
ffmpeg -hide_banner -nostdin -loglevel error -f lavfi -i sine=duration=0.2 -b:a 32k "$work/one.mp3"
# 100 albums of 100 tracks; sources are links to one file, outputs copies made after them.
for ((a = 0; a < COUNT / 100; a++)); do
  album="Artist $((a % 10))/Album $a"
  mkdir -p "$src/$album" "$dst/$album"
  for ((t = 0; t < 100; t++)); do
    ln "$work/one.flac" "$src/$album/$(printf '%02d' "$t") track.flac"
  done
done
sleep 1
for ((a = 0; a < COUNT / 100; a++)); do
  album="Artist $((a % 10))/Album $a"
  for ((t = 0; t < 100; t++)); do
    cp "$work/one.mp3" "$dst/$album/$(printf '%02d' "$t") track.mp3"
  done
done

args=(-mirror="$src" -outdir="$dst" -format=mp3 -bitrate=32 -ffmpeg="$work/ffmpeg" -json)
"$prog/vorcasta-cli" "${args[@]}" | grep '"type":"mirror"'

python3 - "$prog/vorcasta-cli" "$src" "$dst" "$work/one.flac" "${args[@]}" <<'PY'
import os, resource, subprocess, sys, time
exe, src, dst, mark, *args = sys.argv[1:]

def measure(cmd, **kw):
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    start = time.monotonic()
    out = subprocess.run(cmd, capture_output=True, text=True, **kw)
    return time.monotonic() - start, out

def stat_walk():
    n = 0
    for root, _, files in os.walk(dst):
        for f in files:
            os.stat(os.path.join(root, f))
            n += 1
    return n

t0 = time.monotonic()
find_s, _ = measure(["find", src, "-type", "f", "-newer", mark])
walk_start = time.monotonic(); stat_walk(); walk_s = time.monotonic() - walk_start
reference = find_s + walk_s
mirror_s, out = measure([exe] + args)
peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(out.stdout.strip().splitlines()[-1])
print(f"unchanged run: {mirror_s:.2f} s, peak memory {peak_kb / 1024:.1f} MB (goal < 5 s, < 100 MB)")
print(f"reference (find -newer over the source + stat of every output): {reference:.2f} s")
print(f"ratio unchanged run / reference: {mirror_s / reference:.1f}")
PY
echo "encoder starts: $(wc -l <"$starts")"
