#!/usr/bin/env bash
# Measures the host's CPU use while idle: Zavorirov on three simulated cards with both
# remotes linked (the remote test peer on the devices it prints), CPU time over 20 s.
#   scripts/idle-cpu.sh [SECONDS]   also lists each thread's CPU ticks and wake-ups
set -euo pipefail
seconds=${1:-20}
source "$(dirname "$0")/host-with-remotes.sh"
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
