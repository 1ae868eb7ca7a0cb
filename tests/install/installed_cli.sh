#!/usr/bin/env bash
# Installs the build into a temporary prefix and converts a generated file with the installed CLI,
# with a temporary home folder so nothing of the user's is read or written: the installed programs
# keep their settings there and read their languages from share/vorcasta.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/vorcasta-cli bin/vorcasta share/icons/hicolor/scalable/apps/vorcasta.svg \
         share/vorcasta/lang/English.ini share/applications/vorcasta.desktop \
         share/man/man1/vorcasta-cli.1.gz share/man/man1/vorcasta.1.gz \
         share/doc/vorcasta/copyright share/doc/vorcasta/changelog.gz; do
  [[ -e $prefix/$f ]] || { echo "not installed: $f"; exit 1; }
done

media=$work/media
home=$work/home
mkdir -p "$media" "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config
ffmpeg -hide_banner -loglevel error -f lavfi -i sine=frequency=440:duration=2 -c:a libmp3lame -b:a 64k \
  -f flv "$media/clip.flv"
"$prefix/bin/vorcasta-cli" -autoconvert -silent "$media/clip.flv"
[[ -s $media/clip.mp3 ]] || { echo "no output written by the installed program"; exit 1; }
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$media/clip.mp3")
awk -v d="$duration" 'BEGIN { exit !(d > 1.8 && d < 2.3) }' || { echo "output lasts $duration s"; exit 1; }

# Settings under the temporary home, languages from the installed data folder, nothing beside the
# programs; the tool reads the settings there and writes nothing, not even the profiles folder.
[[ ! -e $home/.config/Vorcasta/profiles ]] || { echo "the tool made $home/.config/Vorcasta/profiles"; exit 1; }
version=$("$prefix/bin/vorcasta-cli" --version)
expect() { grep -qF -- "$1" <<<"$version" || { echo "-version lacks \"$1\":"; echo "$version"; exit 1; }; }
expect "Mode:       installed"
expect "Settings:   $home/.config/Vorcasta/Vorcasta.ini"
expect "Languages:  $prefix/share/vorcasta/lang"
[[ $(ls "$prefix/bin") == $'vorcasta\nvorcasta-cli' ]] || { echo "written beside the programs:"; ls "$prefix/bin"; exit 1; }

# The desktop program answers --version without a display, in the same mode.
desktop=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/vorcasta" --version)
grep -qF "Settings:   $home/.config/Vorcasta/Vorcasta.ini" <<<"$desktop" || { echo "$desktop"; exit 1; }
echo "installed program converted the file ($duration s), settings in $home/.config/Vorcasta"
