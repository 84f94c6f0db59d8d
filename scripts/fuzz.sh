#!/usr/bin/env bash
# Builds the libFuzzer binaries (clang, ASan + UBSan) and runs one target or all of them.
#   scripts/fuzz.sh                 every target, 60 s each
#   scripts/fuzz.sh TARGET [SECONDS]
#   scripts/fuzz.sh all SECONDS
# Each target starts from its checked-in corpus (read only) and writes new inputs to a
# scratch folder; crashes land in build/fuzz/crashes/<target>/. Prints runs, coverage and
# crash files per target; exits 1 when any target found a crash, a leak, a time-out or
# ran out of memory. FUZZ_JOBS=N runs N
# targets at a time (default 1; the machine may be shared).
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
jobs="${FUZZ_JOBS:-1}"

# Runs one target and prints its figures; fails when it found a crash.
run_target() {
  local name="$1" binary="$2" corpus="$3"
  local scratch="$build/scratch/$name" crashes="$build/crashes/$name" log="$build/logs/$name.log"
  mkdir -p "$scratch" "$crashes" "$(dirname "$log")"
  local status=ok
  "$binary" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$scratch" "$corpus" >"$log" 2>&1 || status=FAILED
  local runs coverage features
  runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  coverage=$(grep -ao 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
  features=$(grep -ao 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
  echo "$name: $status, runs $runs, coverage $coverage edges, $features features (log $log)"
  # Inputs that only ran long (slow-unit-*) are noted, not findings: a loaded machine
  # makes them too.
  ls -1 "$crashes" | grep '^slow-unit-' | sed "s|^|  slow: $crashes/|" || true
  if [ "$status" != ok ] || ls -1 "$crashes" | grep -qv '^slow-unit-'; then
    ls -1 "$crashes" | grep -v '^slow-unit-' | sed "s|^|  crash: $crashes/|"
    return 1
  fi
}

found=0
ran=0
pids=()
while read -r name binary corpus; do
  [ "$target" = all ] || [ "$target" = "$name" ] || continue
  ran=1
  run_target "$name" "$binary" "$corpus" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || found=1
    pids=("${pids[@]:1}")
  fi
done <"$build/fuzz-targets.txt"
for pid in "${pids[@]}"; do
  wait "$pid" || found=1
done

if [ "$ran" = 0 ]; then
  echo "no fuzz target named $target" >&2
  exit 2
fi
exit "$found"
