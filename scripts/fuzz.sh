#!/usr/bin/env bash
# Builds the parser fuzz targets with clang, libFuzzer and the address and undefined-behaviour
# sanitizers into ./build-fuzz, then runs each for SECONDS (default 60), one after another.
# A crash, a sanitizer report or a hang stops the script; the input is left in build-fuzz/crashes.
#   scripts/fuzz.sh [SECONDS] [TARGET ...]   (targets: banner ffprobe progress ini listfile cmdline pe elf cue)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(banner ffprobe progress ini listfile cmdline pe elf cue)

generator=()
if [[ ! -f build-fuzz/CMakeCache.txt ]] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORCASTA_FUZZ=ON -DVORCASTA_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p build-fuzz/crashes
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus"
  seeds=()
  [[ -d fuzz/corpus/$t ]] && seeds=(fuzz/corpus/$t)
  echo "== fuzz_$t for ${seconds}s"
  build-fuzz/fuzz/fuzz_$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix=build-fuzz/crashes/"$t"- -print_final_stats=1 "$corpus" "${seeds[@]}" 2>&1 |
    grep -E "^(==|#[0-9]+ *DONE|stat::number_of_executed_units|SUMMARY|ERROR)|runtime error|Test unit written" || true
  if ls build-fuzz/crashes/"$t"-* >/dev/null 2>&1; then
    echo "fuzz_$t found a failing input:"; ls build-fuzz/crashes/"$t"-*
    exit 1
  fi
done
echo "all fuzz targets ran ${seconds}s each without a failure"
