#!/usr/bin/env bash
# Conversion of a mixed set like a real collection (FLV with MP3, AAC and Speex; MP4 with AAC and with
# AC-3 5.1; MKV with Vorbis and with chapters; WebM; 3GP; WMA; MP3 with a cover; 0.3 s to 3 min) to
# MP3 128k by vorcasta-cli with its default jobs, against the same ffmpeg commands (from the script
# vorcasta-cli writes for the job) run per core by xargs -P. Alternating pairs, median of 3; also the
# ffmpeg starts and the processor seconds of each side.
#   bench/mixed_media.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/cli-bench.sh"
cores=$(nproc)
mkdir -p "$work/set" "$work/wrap"

# Every ffmpeg start is counted by a wrapper in front of the real program.
real=$(command -v ffmpeg)
printf '#!/bin/sh\necho x >> "$STARTS"\nexec %s "$@"\n' "$real" > "$work/wrap/ffmpeg"
chmod +x "$work/wrap/ffmpeg"

gen() { # name seconds video-args audio-args...
  local name=$1 seconds=$2 video=$3
  shift 3
  # shellcheck disable=SC2086
  "$real" -v error -y -f lavfi -i "testsrc=size=320x240:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$seconds" \
    $video "$@" "$work/set/$name"
}
h264='-map 0:v -map 1:a -c:v libx264 -preset ultrafast -pix_fmt yuv420p'
novideo='-map 1:a'
gen 'flv mp3 a.flv' 45 "$h264" -c:a libmp3lame -b:a 128k
gen 'flv mp3 b.flv' 120 "$h264" -c:a libmp3lame -b:a 96k
gen 'flv aac a.flv' 30 "$h264" -c:a aac -b:a 96k
gen 'flv aac b.flv' 201 "$h264" -c:a aac -b:a 128k
gen 'flv speex.flv' 60 "$h264" -c:a libspeex -ar 16000 -ac 1
gen 'mp4 aac a.mp4' 90 "$h264" -c:a aac -b:a 128k
gen 'mp4 aac b.mp4' 0.3 "$h264" -c:a aac -b:a 128k
gen 'mp4 ac3 51.mp4' 60 "$h264" -c:a ac3 -ac 6 -b:a 384k
gen 'mkv vorbis.mkv' 75 "$h264" -c:a libvorbis -q:a 4
gen 'webm opus.webm' 40 '-map 0:v -map 1:a -c:v libvpx -deadline realtime -cpu-used 8 -b:v 200k' -c:a libopus -b:a 96k
gen '3gp aac.3gp' 20 '-map 0:v -map 1:a -c:v mpeg4 -s 176x144' -c:a aac -ar 16000 -ac 1 -b:a 24k
gen 'wma a.wma' 50 "$novideo" -c:a wmav2 -b:a 128k
gen 'wma b.wma' 5 "$novideo" -c:a wmav2 -b:a 64k
gen 'mp3 a.mp3' 180 "$novideo" -c:a libmp3lame -b:a 192k
gen 'mp3 b.mp3' 2 "$novideo" -c:a libmp3lame -b:a 128k
# MKV with chapters (split into three rows) and an MP3 with a cover picture.
printf ';FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=20000\ntitle=One\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=20000\nEND=40000\ntitle=Two\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=40000\nEND=60000\ntitle=Three\n' > "$work/chapters.txt"
"$real" -v error -y -f lavfi -i "sine=frequency=330:duration=60" -i "$work/chapters.txt" -map 0:a \
  -map_metadata 1 -c:a libvorbis "$work/set/mkv chapters.mkv"
"$real" -v error -y -f lavfi -i "testsrc=size=300x300:duration=1" -frames:v 1 "$work/cover.png"
"$real" -v error -y -f lavfi -i "sine=frequency=550:duration=150" -i "$work/cover.png" -map 0:a -map 1:v \
  -c:a libmp3lame -b:a 128k -c:v png -disposition:v attached_pic -id3v2_version 3 "$work/set/mp3 cover.mp3"
gen 'flv mp3 c.flv' 10 "$h264" -c:a libmp3lame -b:a 64k
gen 'mp4 aac c.mp4' 150 "$h264" -c:a aac -b:a 160k
files=("$work/set"/*)

cpu() { awk '/^[0-9.]+ [0-9.]+$/ { print $1 + $2 }' "$1"; }

"$work/program/vorcasta-cli" -savebat="$work/set.sh" -outdir="$work/script" "${files[@]}" >/dev/null
mkdir -p "$work/script"
exe=$(sed -n "s/^ffmpeg='\(.*\)'$/\1/p" "$work/set.sh")
sed -n "s|^\"\$ffmpeg\"|'$work/wrap/ffmpeg'|p" "$work/set.sh" > "$work/set.cmds"
[[ $exe == "$real" ]] || echo "note: the script runs $exe"

par=() many=() parcpu=() manycpu=() parstarts=0 manystarts=0
for round in 1 2 3; do
  : > "$work/starts"
  t0=$(now)
  STARTS=$work/starts /usr/bin/time -f '%U %S' -o "$work/t" \
    xargs -d '\n' -P "$cores" -I{} sh -c '{} </dev/null >/dev/null 2>&1' < "$work/set.cmds"
  t1=$(now); par+=("$(echo "$t1 - $t0" | bc)"); parcpu+=("$(cpu "$work/t")")
  parstarts=$(wc -l < "$work/starts")
  : > "$work/starts"
  t0=$(now)
  STARTS=$work/starts /usr/bin/time -f '%U %S' -o "$work/t" "$work/program/vorcasta-cli" -autoconvert \
    -ffmpeg="$work/wrap/ffmpeg" -overwrite=overwrite -outdir="$work/cli" "${files[@]}" >/dev/null
  t1=$(now); many+=("$(echo "$t1 - $t0" | bc)"); manycpu+=("$(cpu "$work/t")")
  manystarts=$(wc -l < "$work/starts")
done
p=$(median "${par[@]}"); m=$(median "${many[@]}")
pc=$(median "${parcpu[@]}"); mc=$(median "${manycpu[@]}")
echo "mixed set, ${#files[@]} files: xargs -P$cores ${p}s (${pc} cpu-s, $parstarts ffmpeg starts)  default jobs ${m}s (${mc} cpu-s, $manystarts ffmpeg starts)  (median of 3)"
echo "  default / xargs -P$cores: $(echo "scale=3; $m / $p" | bc)   (target <= 1.03)"
