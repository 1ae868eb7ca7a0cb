#!/usr/bin/env bash
# Installs the build into a temporary prefix and converts a generated file with the installed CLI,
# with a temporary home folder so nothing of the user's is read or written.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/vorcasta-cli share/icons/hicolor/scalable/apps/vorcasta.svg share/vorcasta/lang/English.ini \
         share/man/man1/vorcasta-cli.1; do
  [[ -e $prefix/$f ]] || { echo "not installed: $f"; exit 1; }
done

media=$work/media
mkdir -p "$media" "$work/home"
ffmpeg -hide_banner -loglevel error -f lavfi -i sine=frequency=440:duration=2 -c:a libmp3lame -b:a 64k \
  -f flv "$media/clip.flv"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config "$prefix/bin/vorcasta-cli" -autoconvert -silent \
  "$media/clip.flv"
[[ -s $media/clip.mp3 ]] || { echo "no output written by the installed program"; exit 1; }
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$media/clip.mp3")
awk -v d="$duration" 'BEGIN { exit !(d > 1.8 && d < 2.3) }' || { echo "output lasts $duration s"; exit 1; }
echo "installed program converted the file ($duration s)"
