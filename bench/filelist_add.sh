#!/bin/sh
# Builds and runs the file-list adding benchmark against a build folder (default build-bench, Release).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
count=${2:-2000}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORCASTA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vc_filelist vc_analysis vc_app vc_run vc_job vc_params vc_process vc_profiles vc_lang vc_common -j2 >/dev/null
g++ -std=c++20 -O2 -DQT_NO_KEYWORDS -I"$root/src" $(pkg-config --cflags Qt6Core) \
    "$root/bench/filelist_add.cpp" -o "$build/filelist_add_bench" \
    -Wl,--start-group "$build"/libvc_filelist.a "$build"/libvc_analysis.a "$build"/libvc_app.a \
    "$build"/libvc_run.a "$build"/libvc_job.a "$build"/libvc_params.a "$build"/libvc_process.a \
    "$build"/libvc_profiles.a "$build"/libvc_lang.a "$build"/libvc_common.a -Wl,--end-group \
    $(pkg-config --libs Qt6Core Qt6Network taglib zlib libebur128) -ldl
"$build/filelist_add_bench" "$count"
