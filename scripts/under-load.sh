#!/usr/bin/env bash
# Runs a command on a busy machine, as CI may meet it: a busy loop per processor (or --busy N)
# spins beside the command for as long as it runs. Exits with the command's status.
#   scripts/under-load.sh [--busy N] COMMAND [ARGUMENT...]
# For example, two legs of the tests at once with twice as many jobs as processors:
#   scripts/under-load.sh bash -c 'ctest --test-dir build/release -j16 & \
#     ctest --test-dir build/test-address -j16; wait'
set -euo pipefail

busy=$(nproc)
if [ "${1:-}" = --busy ]; then
  busy="$2"
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: scripts/under-load.sh [--busy N] COMMAND [ARGUMENT...]" >&2
  exit 2
fi

loops=()
trap 'kill "${loops[@]}" 2>/dev/null || true' EXIT
for ((i = 0; i < busy; i++)); do
  (while :; do :; done) &
  loops+=($!)
done
status=0
"$@" || status=$?
exit "$status"
