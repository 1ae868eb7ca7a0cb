#!/usr/bin/env bash
# Start-up of vorcasta-cli with a settings file of 60,000 sections against one of 6,000: reading
# an INI is linear in its sections when the ratio stays near 10 (quadratic reading gives ~100).
#   bench/ini_sections.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/bin/vorcasta-cli
[[ -x $cli ]] || { echo "build vorcasta-cli first ($cli)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_program() { # FOLDER SECTIONS
  mkdir -p "$1"
  cp "$cli" "$1/"
  { printf '[MAIN]\r\nLeft=0\r\n'
    for ((i = 0; i < $2; i++)); do printf '[Extra_%d]\r\nKey=%d\r\nOther=value %d\r\n' "$i" "$i" "$i"; done
  } > "$1/Vorcasta.ini"
}
make_program "$work/small" 6000
make_program "$work/large" 60000
: > "$work/none.lst"

now() { date +%s.%N; }
run() { "$1/vorcasta-cli" "$work/none.lst" >/dev/null 2>&1 || true; }
small=()
large=()
for round in 1 2 3; do
  t0=$(now); run "$work/small"; t1=$(now); run "$work/large"; t2=$(now)
  small+=("$(echo "$t1 - $t0" | bc)")
  large+=("$(echo "$t2 - $t1" | bc)")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
s=$(median "${small[@]}")
l=$(median "${large[@]}")
echo "6,000 sections: ${s}s   60,000 sections: ${l}s   (median of 3)"
echo "ratio: $(echo "scale=2; $l / $s" | bc)   (linear: about 10 or less)"
