#!/usr/bin/env bash
# Installs what is missing, builds Vorcasta and starts it with the given arguments.
# Files given on the command line are converted with the stored settings.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh >/dev/null
if [[ -x build/bin/vorcasta ]]; then
  exec build/bin/vorcasta "$@"
fi
if (($# > 0)); then
  exec build/bin/vorcasta-cli -autoconvert "$@"
fi
exec build/bin/vorcasta-cli
