#!/usr/bin/env bash
# Installs what is missing, builds Vorcasta and starts it with the given arguments.
# Files given on the command line are converted with the stored settings; relative names are
# taken from the folder run.sh was started in.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
if [[ -x $root/build/bin/vorcasta ]]; then
  exec "$root/build/bin/vorcasta" "$@"
fi
if (($# > 0)); then
  exec "$root/build/bin/vorcasta-cli" -autoconvert "$@"
fi
exec "$root/build/bin/vorcasta-cli"
