#!/usr/bin/env bash
# A job file through GNU parallel on two loopback "hosts" (two sshd on this machine, 1 job each)
# against vorcasta-cli -autoconvert -jobs=2 of the same 40 files on one machine: both share the same
# cores, so the ratio is the cost of the job file, ssh and GNU parallel. Median of 3.
#   bench/parallel_jobs.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/cli-bench.sh"
ssh_dir=$work/ssh
mkdir -p "$ssh_dir" "$work/in"
[[ -d /run/sshd ]] || mkdir -p /run/sshd
ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/user_key"
cp "$ssh_dir/user_key.pub" "$ssh_dir/authorized_keys"
sshd_pids=()
trap 'kill "${sshd_pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
{
  echo "Host *"
  echo "  HostName 127.0.0.1"
  echo "  User $(id -un)"
  echo "  IdentityFile $ssh_dir/user_key"
  echo "  IdentitiesOnly yes"
  echo "  BatchMode yes"
  echo "  StrictHostKeyChecking no"
  echo "  UserKnownHostsFile /dev/null"
  echo "  LogLevel ERROR"
} >"$ssh_dir/config"
for name in one two; do
  port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  printf 'Port %s\nListenAddress 127.0.0.1\nHostKey %s\nPidFile %s\nAuthorizedKeysFile %s\nUsePAM no\nStrictModes no\nPermitRootLogin prohibit-password\n' \
    "$port" "$ssh_dir/host_key" "$ssh_dir/$name.pid" "$ssh_dir/authorized_keys" >"$ssh_dir/$name.conf"
  /usr/sbin/sshd -f "$ssh_dir/$name.conf"
  sleep 0.3
  sshd_pids+=("$(cat "$ssh_dir/$name.pid")")
  printf 'Host host%s\n  Port %s\n' "$name" "$port" | cat - "$ssh_dir/config" >"$ssh_dir/config.new"
  mv "$ssh_dir/config.new" "$ssh_dir/config"
done
printf '1/hostone\n1/hosttwo\n' >"$work/hosts"

for ((i = 1; i <= 40; i++)); do
  ffmpeg -v error -f lavfi -i "sine=frequency=$((200 + i * 20)):sample_rate=44100:duration=$((8 + i % 5))" \
    -c:a flac "$work/in/track $i.flac"
done

local_run=() jobs_run=()
for round in 1 2 3; do
  rm -rf "$work/one" "$work/two"
  t0=$(now)
  "$work/program/vorcasta-cli" -autoconvert -silent=1 -jobs=2 -outdir="$work/one" "$work/in" >/dev/null
  t1=$(now)
  local_run+=("$(echo "$t1 - $t0" | bc)")
  t0=$(now)
  "$work/program/vorcasta-cli" -savejobs="$work/jobs.txt" -outdir="$work/two" "$work/in" >/dev/null
  parallel --ssh "ssh -F $ssh_dir/config" --sshloginfile "$work/hosts" <"$work/jobs.txt" >"$work/out.jsonl"
  t1=$(now)
  jobs_run+=("$(echo "$t1 - $t0" | bc)")
done
l=$(median "${local_run[@]}")
j=$(median "${jobs_run[@]}")
echo "40 files: one machine -autoconvert -jobs=2 ${l}s, export + GNU parallel on two loopback hosts ${j}s (median of 3)"
echo "  job file / one machine: $(echo "scale=3; $j / $l" | bc)   (target <= 1.15)"
