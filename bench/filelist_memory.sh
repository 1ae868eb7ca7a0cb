#!/bin/sh
# Memory and closing time of a long analysed file list, added from a folder and from a list file,
# against unanalysed rows. Usage: bench/filelist_memory.sh [BUILD] [FILES]   (default build-bench, 2000)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
count=${2:-2000}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORCASTA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vc_filelist vc_analysis vc_app vc_run vc_job vc_params vc_process vc_profiles vc_lang vc_common -j2 >/dev/null
g++ -std=c++20 -O2 -fPIC -DQT_NO_KEYWORDS -I"$root/src" $(pkg-config --cflags Qt6Core) \
    "$root/bench/filelist_memory.cpp" -o "$build/filelist_memory_bench" \
    -Wl,--start-group "$build"/libvc_filelist.a "$build"/libvc_analysis.a "$build"/libvc_app.a \
    "$build"/libvc_run.a "$build"/libvc_job.a "$build"/libvc_params.a "$build"/libvc_process.a \
    "$build"/libvc_profiles.a "$build"/libvc_lang.a "$build"/libvc_common.a -Wl,--end-group \
    $(pkg-config --libs Qt6Core Qt6Network taglib zlib libebur128) -ldl
media=$(mktemp -d)
trap 'rm -rf "$media"' EXIT
# Short tagged files of the kinds a library holds; each copy is a file of its own.
ffmpeg -v error -f lavfi -i sine=d=0.3 -metadata title=Song -metadata artist=Band -b:a 64k "$media/seed.mp3"
ffmpeg -v error -f lavfi -i sine=d=0.3 -metadata title=Song -c:a flac "$media/seed.flac"
ffmpeg -v error -f lavfi -i sine=d=0.3 -f lavfi -i color=s=64x48:d=0.3 -shortest -c:v libx264 -c:a aac "$media/seed.mp4"
i=0
while [ "$i" -lt "$count" ]; do
    for ext in mp3 flac mp4; do
        [ "$i" -lt "$count" ] || break
        cp "$media/seed.$ext" "$media/file $i.$ext"
        i=$((i + 1))
    done
done
rm "$media"/seed.*
"$build/filelist_memory_bench" "$media"
