#!/usr/bin/env bash
# Installs what is missing, builds Vorcasta and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh >/dev/null
if [[ -x build/bin/vorcasta ]]; then
  exec build/bin/vorcasta "$@"
fi
exec build/bin/vorcasta-cli "$@"
