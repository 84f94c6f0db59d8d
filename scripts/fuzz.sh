#!/usr/bin/env bash
# Builds the libFuzzer binaries (clang, ASan + UBSan) and runs one target or all of them.
#   scripts/fuzz.sh                 every target, 60 s each
#   scripts/fuzz.sh TARGET [SECONDS]
#   scripts/fuzz.sh all SECONDS
# Each target starts from its checked-in corpus (read only) and writes new inputs to a
# scratch folder; crashes land in build/fuzz/crashes/<target>/. Prints runs, coverage and
# crash files per target; exits 1 when any target found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

target="${1:-all}"
seconds="${2:-60}"
build=build/fuzz
export CCACHE_BASEDIR="$PWD"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVEX_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz-targets -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
found=0
ran=0
while read -r name binary corpus; do
  [ "$target" = all ] || [ "$target" = "$name" ] || continue
  ran=1
  scratch="$build/scratch/$name"
  crashes="$build/crashes/$name"
  log="$build/logs/$name.log"
  mkdir -p "$scratch" "$crashes" "$(dirname "$log")"
  status=ok
  "$binary" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$scratch" "$corpus" >"$log" 2>&1 || status=FAILED
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
  echo "$name: $status, runs $runs, coverage $coverage edges, $features features (log $log)"
  if [ "$status" != ok ] || [ -n "$(ls -A "$crashes")" ]; then
    found=1
    ls -1 "$crashes" | sed "s|^|  crash: $crashes/|"
  fi
done <"$build/fuzz-targets.txt"

if [ "$ran" = 0 ]; then
  echo "no fuzz target named $target" >&2
  exit 2
fi
exit "$found"
