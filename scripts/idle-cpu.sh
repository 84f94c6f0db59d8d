#!/usr/bin/env bash
# Measures the host's CPU use while idle: Zavorirov on three simulated cards with both
# remotes linked (the remote test peer on the devices it prints), CPU time over 20 s.
#   scripts/idle-cpu.sh [SECONDS]   also lists each thread's CPU ticks and wake-ups
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

seconds=${1:-20}
build=build/bench
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEX_SANITIZE=none >/dev/null
cmake --build "$build" -j "$(nproc)" --target Zavorirov RemotePeerRunner >/dev/null

work=$(mktemp -d)
host_pid=""
peer_pid=""
cleanup() {
  [ -n "$peer_pid" ] && kill "$peer_pid" 2>/dev/null && wait "$peer_pid" 2>/dev/null || true
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The remote firmware image the peer reports (2.0A), so both remotes link up fully.
mkdir -p "$work/root/D/Orvex/Vexil2"
head -c 64 /dev/zero >"$work/root/D/Orvex/Vexil2/Vexil2.rom"
printf '\002\000A' | dd of="$work/root/D/Orvex/Vexil2/Vexil2.rom" bs=1 seek=8 conv=notrunc status=none

"$build/programs/zavorirov/Zavorirov" --root "$work/root" --cards 3 >"$work/host.out" 2>&1 &
host_pid=$!
wait_for() {  # wait_for FILE PATTERN COUNT
  for _ in $(seq 1 600); do
    [ "$(grep -c "$2" "$1" 2>/dev/null || true)" -ge "$3" ] && return 0
    sleep 0.1
  done
  echo "timed out waiting for '$2' in $1" >&2
  cat "$1" >&2
  return 1
}
wait_for "$work/host.out" "^Running" 1
mapfile -t devices < <(sed -n 's/^Remote [12] (COM[12]:): attach the remote at //p' "$work/host.out")
[ ${#devices[@]} -eq 2 ] || { echo "the host did not print two remote devices" >&2; exit 1; }

"$build/tests/remote_peer/RemotePeerRunner" "${devices[@]}" >"$work/peer.out" 2>&1 &
peer_pid=$!
wait_for "$work/peer.out" "^linked" 2
sleep 3  # let the link-up's screen building finish

# Per thread: name, nanoseconds on a CPU and voluntary context switches (each a wake-up).
threads() {
  for task in /proc/"$host_pid"/task/*; do
    printf '%s\t%s\t%s\t%s\n' "$(basename "$task")" "$(cut -d' ' -f1 "$task/schedstat")" \
      "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")" "$(cat "$task/comm")"
  done | sort
}
threads >"$work/threads.before"
sleep "$seconds"
threads >"$work/threads.after"
join -t $'\t' "$work/threads.before" "$work/threads.after" |
  awk -F'\t' -v s="$seconds" '
    { ns = $5 - $2; wakes = $6 - $3; total += ns; all += wakes
      line[NR] = sprintf("%8.3f%% %7.1f/s  %s", 100 * ns / (s * 1e9), wakes / s, $4) }
    END {
      printf "Threads of the host (share of one core, wake-ups a second), busiest first:\n"
      for (i = 1; i <= NR; ++i) print line[i] | "sort -rn | head -16"
      close("sort -rn | head -16")
      printf "Host idle CPU: %.2f%% of one core over %d s, %.0f wake-ups a second (%d threads)\n",
             100 * total / (s * 1e9), s, all / s, NR
    }'
echo "Load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
