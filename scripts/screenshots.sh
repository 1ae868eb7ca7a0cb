#!/usr/bin/env bash
# Starts the real desktop program under Xvfb with a few generated media files and saves pictures of
# the main window (settings area open and folded), the progress window during a conversion (held
# still, and a real one of long files with its time left), the error log window, the Output panel
# with the folder tree kept and with names from tags, the Audio panel with the ITU downmix and
# preferred languages, normalising the loudness and writing AIFF, the command-line window, the file properties window, the Directories editor, the opened profile list,
# the file list after a run (finished, renamed and failed rows), its footer and its column menu, the
# Options window, and the tools info, update check and About windows in English, Polish and German,
# the main window in French and Czech, and the main and progress windows in the dark styles, to
# build/screenshots/.
set -euo pipefail

# One picture of the virtual screen once the window has stopped changing (adding is done).
capture() {
  local file=$1 previous="" current
  for _ in $(seq 1 60); do
    current=$(ffmpeg -v error -f x11grab -video_size 1280x800 -i "$DISPLAY" -frames:v 1 -f image2pipe -c:v png - | md5sum)
    [[ $current == "$previous" ]] && break
    previous=$current
    sleep 1
  done
  ffmpeg -v error -y -f x11grab -video_size 1280x800 -i "$DISPLAY" -frames:v 1 "$file"
}

# A running conversion never holds still: one picture a fixed time after the start.
capture_at() {
  sleep "$1"
  ffmpeg -v error -y -f x11grab -video_size 1280x800 -i "$DISPLAY" -frames:v 1 "$2"
}

# Inside Xvfb: start the program on the media (and the extra parameters), take the picture, end it.
if [[ ${1:-} == --inside ]]; then
  # A process group of its own, so a running encoder ends with the program.
  setsid "$2/vorcasta" "${@:5}" "$3"/*.flv &
  pid=$!
  if [[ -n ${CAPTURE_AT:-} ]]; then capture_at "$CAPTURE_AT" "$4"; else capture "$4"; fi
  kill -- -"$pid"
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

# The progress window needs a conversion that holds still: an encoder in place of ffmpeg that
# reports one progress line and waits (the analyses still run the real ffmpeg).
standin=$work/standin-ffmpeg
cat >"$standin" <<EOF
#!/bin/sh
if [ "\$1" = -y ]; then
  echo 'size=     312kB time=00:00:01.50 bitrate= 128.0kbits/s speed=3.21x'
  exec sleep 600
fi
exec '$(command -v ffmpeg)' "\$@"
EOF
chmod +x "$standin"
damaged=$work/damaged
mkdir -p "$damaged"
cp "$media/concert_2019.flv" "$damaged/"
head -c 20000 /dev/urandom >"$damaged/broken recording.flv"
# Long recordings (sound only) that the real encoder needs a while for: the time left is known.
long=$work/long
mkdir -p "$long"
for clip in "audiobook chapter 01:330" "audiobook chapter 02:440" "audiobook chapter 03:550"; do
  IFS=: read -r name freq <<<"$clip"
  ffmpeg -v error -y -f lavfi -i "sine=frequency=$freq:sample_rate=22050:duration=900" -c:a libmp3lame -b:a 64k \
    "$long/$name.flv"
done

shoot() { # language folded-flag picture-name media-folder [parameters...]; STYLE_NAME: the visual style,
  # JOBS: files converted at once (2), CAPTURE_AT: the picture that many seconds after the start,
  # EXTRA_INI: more [MAIN] lines, LAST_PROFILE: the [AUDIO] lines of the last session's profile
  local app=$work/app-$1-$2-$3
  cp -r "$bin" "$app"
  if [[ -n ${LAST_PROFILE:-} ]]; then
    mkdir -p "$app/profiles"
    printf '[AUDIO]\r\n%s' "$LAST_PROFILE" >"$app/profiles/__Last.ini"
  fi
  printf '[MAIN]\r\nLanguageIni=%s.ini\r\nRightPanelCollapsed=%s\r\nLeft=0\r\nTop=0\r\nWidth=1024\r\nHeight=722\r\nJobs=%s\r\nStyleName=%s\r\n%s' "$1" "$2" "${JOBS:-2}" "${STYLE_NAME:-Windows}" "${EXTRA_INI:-}" \
    >"$app/Vorcasta.ini"
  xvfb-run -a -s "-screen 0 1280x800x24" "$0" --inside "$app" "$4" "$out/$3.png" "${@:5}"
  echo "$out/$3.png"
}

for lang in English Polish German; do
  shoot "$lang" 0 "main-$lang" "$media"
  shoot "$lang" 1 "main-folded-$lang" "$media"
  shoot "$lang" 0 "progress-$lang" "$media" -autoconvert "-ffmpeg=$standin"
  shoot "$lang" 0 "errors-$lang" "$damaged" -autoconvert
  JOBS=1 CAPTURE_AT=6 shoot "$lang" 0 "progress-time-left-$lang" "$long" -autoconvert
done
JOBS=2 CAPTURE_AT=6 shoot English 0 "progress-time-left-jobs-English" "$long" -autoconvert

# The Output panel with a custom folder and the folder tree kept.
for lang in English German; do
  EXTRA_INI=$'OutDirMode=CUSTOM\r\nOutDir=/tmp\r\nKeepFolderTree=1\r\nfpProfileExpanded=0\r\nfpAudioExpanded=0\r\n' \
    shoot "$lang" 0 "output-keeptree-$lang" "$media"
done

# The Audio panel with the audio normalised (album gain on), and with a stream copy that cannot
# normalise; the panels above it folded.
for lang in English German Polish; do
  EXTRA_INI=$'fpOutputExpanded=0\r\nfpProfileExpanded=0\r\n' LAST_PROFILE=$'Loudness=normalize\r\nAlbumGain=1\r\n' \
    shoot "$lang" 0 "audio-loudness-$lang" "$media"
done
EXTRA_INI=$'fpOutputExpanded=0\r\nfpProfileExpanded=0\r\n' \
  LAST_PROFILE=$'OutputFormat=extract\r\nLoudness=normalize\r\n' shoot English 0 "audio-loudness-copy-English" "$media"

# The Output panel naming outputs from tags, and the Audio panel with the ITU downmix and preferred
# track languages.
for lang in English German Polish; do
  EXTRA_INI=$'OutDirMode=CUSTOM\r\nOutDir=/tmp\r\nNamePattern=%artist%/%album%/%track% %title%\r\nfpProfileExpanded=0\r\nfpAudioExpanded=0\r\n' \
    shoot "$lang" 0 "output-names-from-tags-$lang" "$media"
  EXTRA_INI=$'fpOutputExpanded=0\r\nfpProfileExpanded=0\r\n' LAST_PROFILE=$'Downmix=itu\r\nTrackLanguages=pol,eng\r\n' \
    shoot "$lang" 0 "audio-downmix-languages-$lang" "$media"
done

# The Audio panel with AIFF chosen: its note in the format's setting row.
for lang in English German Polish; do
  EXTRA_INI=$'fpOutputExpanded=0\r\nfpProfileExpanded=0\r\n' LAST_PROFILE=$'OutputFormat=AIFF\r\n' \
    shoot "$lang" 0 "audio-aiff-$lang" "$media"
done

# The longest and the most accented of the other shipped translations.
for lang in French Czech; do
  shoot "$lang" 0 "main-$lang" "$media"
done

for style in Carbon Auric Cobalt; do
  STYLE_NAME=$style shoot English 0 "main-$style" "$media"
  STYLE_NAME=$style shoot English 0 "progress-$style" "$media" -autoconvert "-ffmpeg=$standin"
done

# The command-line window with two analysed files, the file list after a run with its footer and its
# column menu, and the information windows, as the window tests show them, in the real look.
tests=$root/build/tests/test_windows
if [[ -x $tests ]]; then
  xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb "$tests" \
    --gtest_filter='Languages/CmdLineWindowLanguage.*:Languages/FileListLanguage.*:Languages/ProfileListLanguage.*:Languages/InfoWindowsLanguage.*:Languages/FileInfoWindowLanguage.*:Languages/ListFileEditLanguage.*:Languages/OptionsWindowLanguage.*' >/dev/null
  for lang in English Polish German; do
    for shot in cmdline list-after-run footer column-menu profiles-open toolsinfo checkupdate about fileinfo dirlist options; do
      echo "$out/$shot-$lang.png"
    done
  done
fi
