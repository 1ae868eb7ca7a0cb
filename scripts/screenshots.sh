#!/usr/bin/env bash
# Starts the real desktop program under Xvfb with a few generated media files and saves pictures of
# the main window (settings area open and folded) and the command-line window in English, Polish and
# German to build/screenshots/.
set -euo pipefail

# One picture of the virtual screen once the window has stopped changing (adding is done).
capture() {
  local file=$1 previous="" current
  for _ in $(seq 1 60); do
    current=$(ffmpeg -v error -f x11grab -video_size 1100x760 -i "$DISPLAY" -frames:v 1 -f image2pipe -c:v png - | md5sum)
    [[ $current == "$previous" ]] && break
    previous=$current
    sleep 1
  done
  ffmpeg -v error -y -f x11grab -video_size 1100x760 -i "$DISPLAY" -frames:v 1 "$file"
}

# Inside Xvfb: start the program on the media, take the picture, end the program.
if [[ ${1:-} == --inside ]]; then
  "$2/vorcasta" "$3"/*.flv &
  pid=$!
  capture "$4"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  exit 0
fi

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/bin
out=$root/build/screenshots
[[ -x $bin/vorcasta ]] || { echo "build first: scripts/build.sh" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

media=$work/media
mkdir -p "$media"
for clip in "concert_2019:440:4" "interview part 1:660:6" "lecture-notes:330:3"; do
  IFS=: read -r name freq secs <<<"$clip"
  ffmpeg -v error -y -f lavfi -i "testsrc=size=160x120:rate=25:duration=$secs" \
    -f lavfi -i "sine=frequency=$freq:duration=$secs" -c:v libx264 -pix_fmt yuv420p -c:a libmp3lame -b:a 128k \
    -shortest "$media/$name.flv"
done

shoot() { # language folded-flag picture-name
  local app=$work/app-$1-$2
  cp -r "$bin" "$app"
  printf '[MAIN]\r\nLanguageIni=%s.ini\r\nRightPanelCollapsed=%s\r\nLeft=0\r\nTop=0\r\nWidth=1024\r\nHeight=722\r\n' "$1" "$2" \
    >"$app/Vorcasta.ini"
  xvfb-run -a -s "-screen 0 1100x760x24" "$0" --inside "$app" "$media" "$out/$3.png"
  echo "$out/$3.png"
}

for lang in English Polish German; do
  shoot "$lang" 0 "main-$lang"
  shoot "$lang" 1 "main-folded-$lang"
done

# The command-line window with two analysed files, as the window tests show it, in the real look.
tests=$root/build/tests/test_windows
if [[ -x $tests ]]; then
  xvfb-run -a -s "-screen 0 1100x760x24" env QT_QPA_PLATFORM=xcb "$tests" \
    --gtest_filter='Languages/CmdLineWindowLanguage.*' >/dev/null
  for lang in English Polish German; do echo "$out/cmdline-$lang.png"; done
fi
