#!/usr/bin/env bash
# Job files through GNU parallel over ssh: two sshd on loopback ports (own host keys, a key pair made
# here, a private ssh config) stand for two hosts. The job's outputs must equal a one-machine
# -autoconvert byte for byte, every row must report once, a host lost mid-run must leave only rows that
# --resume-failed completes, and no file name may run as shell code on the way.
set -euo pipefail
build=$(cd "$1" && pwd)
cli=$build/bin/vorcasta-cli
work=$(mktemp -d)
cd "$work" # where a name run as a command would leave its trace
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n ${KEEP:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# --- two hosts ---------------------------------------------------------------------------------
ssh_dir=$work/ssh
mkdir -p "$ssh_dir" /run/sshd 2>/dev/null || mkdir -p "$ssh_dir"
ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/user_key"
cp "$ssh_dir/user_key.pub" "$ssh_dir/authorized_keys"
free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
start_sshd() { # NAME PORT
  cat >"$ssh_dir/sshd_$1.conf" <<CONF
Port $2
ListenAddress 127.0.0.1
HostKey $ssh_dir/host_key
PidFile $ssh_dir/sshd_$1.pid
AuthorizedKeysFile $ssh_dir/authorized_keys
UsePAM no
StrictModes no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
CONF
  /usr/sbin/sshd -f "$ssh_dir/sshd_$1.conf" -E "$ssh_dir/sshd_$1.log"
  for _ in $(seq 50); do [[ -s $ssh_dir/sshd_$1.pid ]] && break; sleep 0.1; done
  pids+=("$(cat "$ssh_dir/sshd_$1.pid")")
}
port1=$(free_port)
port2=$(free_port)
start_sshd one "$port1"
start_sshd two "$port2"
cat >"$ssh_dir/config" <<CONF
Host hostone
  Port $port1
Host hosttwo
  Port $port2
Host *
  HostName 127.0.0.1
  User $(id -un)
  IdentityFile $ssh_dir/user_key
  IdentitiesOnly yes
  BatchMode yes
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  LogLevel ERROR
  KexAlgorithms curve25519-sha256
CONF
printf '2/hostone\n2/hosttwo\n' >"$work/hosts"
echo 2/hostone >"$work/hosts-one"
ssh -F "$ssh_dir/config" hostone true || fail "no ssh login on the first test host"
ssh -F "$ssh_dir/config" hosttwo true || fail "no ssh login on the second test host"
run_parallel() { # JOBFILE OUTPUT HOSTS [parallel options...]
  local jobs=$1 out=$2 hosts=$3
  shift 3
  parallel --ssh "ssh -F $ssh_dir/config" --sshloginfile "$hosts" "$@" <"$jobs" >>"$out" || true
}

# --- media: plain files of several types, a file with chapters, hostile names --------------------
media=$work/media
mkdir -p "$media/sub"
tone() { # FILE FREQUENCY [ffmpeg options...]
  local file=$1 freq=$2
  shift 2
  ffmpeg -hide_banner -loglevel error -f lavfi -i "sine=frequency=$freq:duration=1" "$@" -- "$file" 2>/dev/null ||
    ffmpeg -hide_banner -loglevel error -f lavfi -i "sine=frequency=$freq:duration=1" "$@" "$file"
}
tone "$media/plain.wav" 300 -metadata title="Plain" -metadata artist="Artist A"
tone "$media/with space.flac" 320 -metadata title="Spaced out"
tone "$media/it's quoted.mp3" 340 -metadata artist="O'Brien"
tone "$media/\$HOME and \$(touch PWNED1).ogg" 360
tone "$media/back\`touch PWNED2\`tick.m4a" 380
tone "$media/-leading dash.wav" 400
tone "$media/Grüße ünïcødé.flac" 420 -metadata title="Grüße"
tone "$media/semi;colon & amp.wav" 440
tone "$media/sub/deep one.mp3" 460
tone "$media/sub/deep two.wav" 480
for i in 1 2 3 4 5 6; do tone "$media/sub/track $i.wav" $((500 + i * 20)); done
printf ';FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=One\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Two\n' >"$work/chapters.txt"
ffmpeg -hide_banner -loglevel error -f lavfi -i sine=frequency=700:duration=2 -i "$work/chapters.txt" \
  -map_metadata 1 -map_chapters 1 -c:a flac "$media/chaptered.mkv"
# A smaller set for the other formats.
few=$work/few
mkdir -p "$few"
cp "$media/plain.wav" "$media/it's quoted.mp3" "$media/Grüße ünïcødé.flac" "$media/chaptered.mkv" "$few/"

# --- one machine, then the same job through both hosts (shared storage) ---------------------------
# FORMAT: the reference outputs in ref-FORMAT, the job's in out-FORMAT.
export_and_run() { # FORMAT FOLDER
  local format=$1 folder=$2
  "$cli" -autoconvert -silent=1 -format="$format" -outdir="$work/ref-$format" "$folder" >/dev/null ||
    fail "the one-machine $format conversion failed"
  "$cli" -savejobs="$work/jobs-$format.txt" -format="$format" -outdir="$work/out-$format" "$folder" >/dev/null ||
    fail "the $format export failed"
}
same_outputs() { # FORMAT
  local format=$1
  (cd "$work/ref-$format" && find . -type f | sort) >"$work/ref-$format.list"
  (cd "$work/out-$format" && find . -type f | sort) >"$work/out-$format.list"
  diff "$work/ref-$format.list" "$work/out-$format.list" || fail "$format: the job wrote other files than one machine"
  while IFS= read -r f; do
    cmp -s "$work/ref-$format/$f" "$work/out-$format/$f" || fail "$format: $f differs from the one-machine output"
  done <"$work/ref-$format.list"
  /usr/bin/python3 - "$work/ref-$format" "$work/out-$format" <"$work/ref-$format.list" <<'PY' || fail "$format: tags differ"
import sys, mutagen
ref, out = sys.argv[1], sys.argv[2]
for name in sys.stdin.read().splitlines():
    a, b = mutagen.File(f"{ref}/{name}"), mutagen.File(f"{out}/{name}")
    tags = lambda f: sorted((str(k), str(v)) for k, v in (f.tags or {}).items())
    if tags(a) != tags(b):
        sys.exit(f"{name}: {tags(a)} != {tags(b)}")
PY
}
report_once() { # JOBFILE OUTPUTS... : every row of the job reported exactly once, none missing
  local jobs=$1
  shift
  "$cli" -report="$jobs" -json "$@" >"$work/report.jsonl" || { cat "$work/report.jsonl"; fail "the report's exit code is not 0"; }
  /usr/bin/python3 - "$jobs" "$work/report.jsonl" <<'PY' || fail "the merged report does not name every row once"
import json, sys
rows = sum(1 for line in open(sys.argv[1], encoding="utf-8") if line.strip())
objs = [json.loads(l) for l in open(sys.argv[2], encoding="utf-8")]
ids = [o["jobRow"] for o in objs if o["type"] == "row"]
summary = objs[-1]
assert sorted(ids) == list(range(1, rows + 1)), ids
assert summary["converted"] == rows and summary["neverReported"] == 0, summary
PY
}

# MP3, with one host lost mid-run.
export_and_run mp3 "$media"
rows=$(wc -l <"$work/jobs-mp3.txt")
((rows >= 18)) || fail "the mp3 job has $rows lines, expected one per file and chapter"
: >"$work/res-mp3.jsonl"
run_parallel "$work/jobs-mp3.txt" "$work/res-mp3.jsonl" "$work/hosts" --joblog "$work/log-mp3" &
parallel_pid=$!
for _ in $(seq 300); do
  (($(grep -c '"type":"row"' "$work/res-mp3.jsonl" || true) >= 3)) && break
  sleep 0.1
done
# The second host goes away with the rows it is converting.
host_two=$(cat "$ssh_dir/sshd_two.pid")
pkill -KILL -P "$host_two" || true
kill -KILL "$host_two"
wait "$parallel_pid" || true
if "$cli" -report="$work/jobs-mp3.txt" "$work/res-mp3.jsonl" "$work/log-mp3" >"$work/report-lost.txt"; then
  fail "the report of a run with a lost host ends with exit code 0"
fi
grep -q '^Never reported: row ' "$work/report-lost.txt" || { cat "$work/report-lost.txt"; fail "no row named as never reported"; }
missing=$(grep -c '^Never reported: row ' "$work/report-lost.txt")
reported=$(grep -c '"type":"row"' "$work/res-mp3.jsonl")
((missing + reported == rows)) || fail "$missing missing + $reported reported rows, the job has $rows"
# Nothing half-written under a final name: every file there is whole and equal to one machine's.
while IFS= read -r -d '' f; do
  [[ -s $f ]] || continue # the reservation of a row not yet converted
  cmp -s "$f" "$work/ref-mp3/${f#"$work/out-mp3/"}" || fail "a partial file under its final name: $f"
done < <(find "$work/out-mp3" -type f ! -name '.*' -print0)
: >"$work/res-mp3-resumed.jsonl"
run_parallel "$work/jobs-mp3.txt" "$work/res-mp3-resumed.jsonl" "$work/hosts-one" --joblog "$work/log-mp3" --resume-failed
same_outputs mp3
report_once "$work/jobs-mp3.txt" "$work/res-mp3.jsonl" "$work/res-mp3-resumed.jsonl" "$work/log-mp3"
[[ -z $(find "$work/out-mp3" -name '.*' -type f) ]] || fail "hidden partial files left: $(find "$work/out-mp3" -name '.*')"
# A second run of the whole job converts nothing again: every row is already done.
head -4 "$work/jobs-mp3.txt" >"$work/jobs-again.txt"
: >"$work/res-again.jsonl"
run_parallel "$work/jobs-again.txt" "$work/res-again.jsonl" "$work/hosts-one"
(($(grep -c 'Already converted by an earlier run of this job' "$work/res-again.jsonl") == 4)) ||
  fail "a finished row was converted again"

# FLAC on the one host left.
export_and_run flac "$few"
: >"$work/res-flac.jsonl"
run_parallel "$work/jobs-flac.txt" "$work/res-flac.jsonl" "$work/hosts-one"
same_outputs flac
report_once "$work/jobs-flac.txt" "$work/res-flac.jsonl"

# No shared storage: names relative to the working folder; GNU parallel sends each input and
# brings its output back (rsync on both sides). Without rsync the same lines run in a folder of
# their own on the host, the files copied there and back by hand. Debian's rsync quotes the names
# GNU parallel has quoted already; RSYNC_OLD_ARGS=1 leaves the quoting to GNU parallel.
rel=$work/rel
mkdir -p "$rel/in"
cp "$few"/* "$rel/in/"
"$cli" -autoconvert -silent=1 -format=wav -outdir="$work/ref-wav" "$few" >/dev/null || fail "the one-machine wav conversion failed"
(cd "$rel" && "$cli" -savejobs=jobs.txt -jobpaths=relative -format=wav -outdir=out in >/dev/null) ||
  fail "the export with relative paths failed"
grep -q "$rel" "$rel/jobs.txt" && fail "a relative job line names the working folder"
: >"$rel/res.jsonl"
if command -v rsync >/dev/null; then
  (cd "$rel" && RSYNC_OLD_ARGS=1 parallel --ssh "ssh -F $ssh_dir/config" --sshloginfile "$work/hosts-one" --colsep '\t' \
    --workdir ... --transferfile {2} --return {3} --cleanup '{=1 uq()=}' <jobs.txt >>res.jsonl) || true
else
  n=0
  while IFS=$'\t' read -r command input output; do
    n=$((n + 1))
    remote=$work/remote-$n
    mkdir -p "$remote/$(dirname "$input")"
    cp "$rel/$input" "$remote/$input"
    ssh -n -F "$ssh_dir/config" hostone "cd '$remote' && $command" >>"$rel/res.jsonl" || true
    cp "$remote/$output" "$rel/$output"
  done <"$rel/jobs.txt"
fi
for f in "$work/ref-wav"/*; do
  cmp -s "$f" "$rel/out/$(basename "$f")" || fail "relative paths: $(basename "$f") differs from one machine's"
done
report_once "$rel/jobs.txt" "$rel/res.jsonl"

# Names that are shell syntax ran nothing anywhere.
[[ -z $(find "$work" "$HOME" -maxdepth 2 -name 'PWNED*' 2>/dev/null | head -1) ]] || fail "a file name ran as a command"

# --- bad lines: each fails alone, with its reason, writing nothing but its own output -------------
bad=$work/bad
mkdir -p "$bad"
head -1 "$work/jobs-flac.txt" | sed 's/-volume=100/-volume=150/' >"$bad/edited.txt"
head -1 "$work/jobs-flac.txt" | sed "s/ '-jobcheck=.*//" >"$bad/cut.txt"
head -1 "$work/jobs-flac.txt" | sed 's/-jobcheck=1:/-jobcheck=7:/' >"$bad/other-version.txt"
for kind in edited cut other-version; do
  if bash "$bad/$kind.txt" >"$bad/$kind.out" 2>"$bad/$kind.err"; then fail "the $kind line ran"; fi
  grep -q 'Job line' "$bad/$kind.err" || { cat "$bad/$kind.err"; fail "the $kind line fails without saying why"; }
done
grep -q 'changed after export' "$bad/edited.err" || fail "the edited line does not say it was changed"
grep -q 'cut short' "$bad/cut.err" || fail "the cut line does not say it was cut"
grep -q 'another version' "$bad/other-version.err" || fail "the other version's line does not say so"
# A host without ffmpeg: the row fails with the tool-missing message and reports it.
line=$(sed -n 2p "$work/jobs-flac.txt")
rm -rf "$work/out-flac" # its output would be done already
if env PATH=/nonexistent /bin/bash -c "$line" >"$bad/noffmpeg.out" 2>"$bad/noffmpeg.err"; then
  fail "a row ran without ffmpeg"
fi
grep -qi 'ffmpeg' "$bad/noffmpeg.err" || { cat "$bad/noffmpeg.err"; fail "no tool-missing message"; }
grep -q '"outcome":"failed"' "$bad/noffmpeg.out" || fail "the row without ffmpeg reports no failure"

# Album modes cannot be split over hosts: refused at export, naming the option.
if "$cli" -savejobs="$work/album.txt" -loudness=replaygain -albumgain=on -outdir="$work/album" "$media" 2>"$work/album.err"; then
  fail "an album job was exported"
fi
grep -q -- '-albumgain' "$work/album.err" || fail "the album refusal does not name -albumgain"
[[ ! -e $work/album.txt ]] || fail "a refused export wrote a job file"
echo "job files over ssh: $rows rows through two hosts, one lost and resumed; flac and relative wav equal too"
