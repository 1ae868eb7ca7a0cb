#!/usr/bin/env bash
# Configures and builds Vorcasta with its tests into ./build (Release unless BUILD_TYPE says otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TYPE=${BUILD_TYPE:-Release}
generator=()
if [[ ! -f build/CMakeCache.txt ]] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
# Configured every time, so a build folder set up otherwise (a benchmark, a Debug build) is put right.
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DVORCASTA_BUILD_TESTS=ON "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
