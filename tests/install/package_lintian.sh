#!/usr/bin/env bash
# Builds the Debian package with cpack into a temporary folder and checks it with lintian: any error
# fails (warnings are printed for the reader, they do not fail).
set -euo pipefail
build=$1
command -v lintian >/dev/null || { echo "lintian is not installed (scripts/install-deps.sh installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(find "$work" -maxdepth 1 -name 'vorcasta_*.deb' | head -n 1)
[[ -n $deb ]] || { echo "cpack made no package"; cat "$work/cpack.log"; exit 1; }
report=$(lintian --fail-on none --tag-display-limit 0 "$deb" 2>&1 || true)
echo "$report"
if grep -q '^E: ' <<<"$report"; then
  echo "lintian found errors in $(basename "$deb")"
  exit 1
fi
contents=$(dpkg-deb -c "$deb")
for f in usr/share/doc/vorcasta/copyright usr/share/doc/vorcasta/changelog.gz usr/share/man/man1/vorcasta.1.gz; do
  grep -q "\./$f\$" <<<"$contents" || { echo "not in the package: /$f"; exit 1; }
done
echo "$(basename "$deb"): no lintian errors"
