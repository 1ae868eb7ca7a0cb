#!/usr/bin/env bash
# Where a -jobs=1 conversion spends the time that a plain loop of the same ffmpeg commands does not:
# start-up until the first tool starts, the first file's analysis, the gaps between one encoder's end
# and the next one's start, and the end after the last encoder. Traced with strace (process starts
# and ends only), on the six 90-second files of convert.sh.
#   bench/convert_timeline.sh [BUILD_DIR]        (needs strace)
set -euo pipefail
source "$(dirname "$0")/cli-bench.sh"
command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)"; exit 1; }
mkdir -p "$work/in" "$work/out"
for i in 1 2 3 4 5 6; do
  ffmpeg -v error -f lavfi -i "testsrc=size=320x240:rate=25:duration=90" \
    -f lavfi -i "sine=frequency=$((300 + i * 40)):sample_rate=44100:duration=90" \
    -c:v libx264 -preset ultrafast -c:a aac -b:a 128k "$work/in/clip $i.flv"
done

for round in 1 2 3; do
  strace -f -qq -ttt -e trace=execve,exit_group -e signal=none -o "$work/trace" \
    "$work/program/vorcasta-cli" -autoconvert -jobs=1 -overwrite=overwrite -outdir="$work/out" "$work"/in/*.flv \
    >/dev/null 2>&1
  # pid -> kind (cli, probe = "ffmpeg -i" analysis, encode), start and end times.
  awk '
    / execve\(/ && !/ENOENT/ {
      kind = "cli"
      if ($0 ~ /ffmpeg/) kind = ($0 ~ /"-y"/) ? "encode" : "probe"
      if (!(($1) in start)) { start[$1] = $2; what[$1] = kind }
    }
    /exit_group|\+\+\+ exited/ { end[$1] = $2 }
    END {
      t0 = 1e18
      for (p in start) if (what[p] == "cli") { t0 = start[p]; cliEnd = end[p] }
      firstTool = 1e18; firstEnc = 1e18; n = 0
      for (p in start) {
        if (what[p] != "cli" && start[p] < firstTool) firstTool = start[p]
        if (what[p] == "encode") { s[n] = start[p]; e[n] = end[p]; n++; if (start[p] < firstEnc) firstEnc = start[p] }
        if (what[p] == "probe") { probes++; probeSum += end[p] - start[p] }
      }
      # encoders in start order
      for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t; t = e[i]; e[i] = e[j]; e[j] = t }
      gaps = 0; enc = 0
      for (i = 0; i < n; i++) { enc += e[i] - s[i]; if (i > 0) gaps += s[i] - e[i - 1] }
      printf "total %.3f s | start to first tool %.0f ms | to first encoder %.0f ms | %d analyses, %.0f ms each | encoders %.3f s | %d gaps %.0f ms (%.0f ms each) | after last encoder %.0f ms\n",
        cliEnd - t0, (firstTool - t0) * 1000, (firstEnc - t0) * 1000, probes, probeSum / (probes ? probes : 1) * 1000,
        enc, n - 1, gaps * 1000, gaps / (n > 1 ? n - 1 : 1) * 1000, (cliEnd - e[n - 1]) * 1000
    }' "$work/trace"
done
echo "(strace slows process starts a little; the figures are for the share of each step, not absolute speed)"
