#!/usr/bin/env bash
# Measures the host's resident memory while idle: Zavorirov on three simulated cards with
# both remotes linked (the remote test peer on the devices it prints), read from the
# kernel at the link-up and at 1, 5 and 10 minutes after it.
#   scripts/host-memory.sh [MINUTES...]   other times (whole minutes after the link-up)
set -euo pipefail
minutes=("$@")
[ ${#minutes[@]} -gt 0 ] || minutes=(1 5 10)
source "$(dirname "$0")/host-with-remotes.sh"

resident() { awk '/^VmRSS/ {print $2 " " $3}' "/proc/$host_pid/status"; }
linked_at=$(date +%s)
echo "Host resident memory with two idle remotes (pid $host_pid):"
echo "  at link-up: $(resident)"
for minute in "${minutes[@]}"; do
  sleep $((linked_at + 60 * minute - $(date +%s)))
  kill -0 "$host_pid" 2>/dev/null || { echo "the host ended" >&2; cat "$work/host.out" >&2; exit 1; }
  echo "  after ${minute} min: $(resident)"
done
echo "  remotes linked: $(grep -c '^linked' "$work/peer.out")"
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
