#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what the project's .clang-format makes of it;
# names every such file. Run it from anywhere; `clang-format -i FILE` puts a file right.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'fuzz/*.cpp' 2>/dev/null ||
  find src tests bench fuzz -name '*.cpp' -o -name '*.h')
drift=()
for f in "${files[@]}"; do
  [[ -f $f ]] || continue
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then drift+=("$f"); fi
done
if ((${#drift[@]} > 0)); then
  printf 'not formatted with the project'"'"'s .clang-format: %s\n' "${drift[@]}"
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
