# The set-up the vorcasta-cli benchmarks share; sourced by them, never run on its own. Sets root,
# build (the script's first argument, else build/) and cli, and work: a temporary folder removed at
# exit, holding in program/ a copy of vorcasta-cli with a settings file that takes every media file.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
cli=$build/bin/vorcasta-cli
[[ -x $cli ]] || { echo "build vorcasta-cli first ($cli)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program"
cp "$cli" "$work/program/"
printf '[MAIN]\r\nAcceptAllMediaFiles=1\r\nLeft=0\r\n' > "$work/program/Vorcasta.ini"

now() { date +%s.%N; }
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
