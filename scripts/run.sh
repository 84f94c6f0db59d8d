#!/usr/bin/env bash
# Builds the programs and the plug-in modules (the CMake target "programs", no tests) and
# starts the mainframe host program. Extra arguments go to the host.
# Before the host starts, the built algorithm modules replace those in the root's
# algorithm folder (scripts/place-modules.sh).
# The script stays in the folder it was called from, so a relative root (--root DIR,
# ORVEX_ROOT) is taken from there, as every program takes it.
set -euo pipefail
checkout="$(cd "$(dirname "$0")/.." && pwd)"
bash "$checkout/scripts/install-deps.sh"
build="$checkout/build/release"
cmake -S "$checkout" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_SANITIZE=none >/dev/null
cmake --build "$build" --target programs -j "$(nproc)"
host="$build/programs/zavorirov/Zavorirov"
if [ ! -x "$host" ]; then
  echo "Built the programs and the plug-in modules (target \"programs\"); the host program is not among them yet."
  exit 0
fi

# Help goes to the host before anything in the root changes.
for argument in "$@"; do
  if [ "$argument" = --help ] || [ "$argument" = -h ]; then exec "$host" "$@"; fi
done

# The built modules go into the root's algorithm folder; a command line the host refuses
# ends the script there, with the root untouched.
bash "$checkout/scripts/place-modules.sh" "$host" "$build/algorithms/modules" "$@"

exec "$host" "$@"
