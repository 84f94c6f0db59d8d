#!/usr/bin/env bash
# Builds the system and starts the mainframe host program. Extra arguments go to the host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_SANITIZE=none >/dev/null
cmake --build "$build" -j "$(nproc)"
host="$build/platform/host/Zavorirov"
if [ ! -x "$host" ]; then
  echo "Built everything; the host program is not part of the build yet."
  exit 0
fi
exec "$host" "$@"
