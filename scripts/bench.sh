#!/usr/bin/env bash
# Builds the benchmarks without sanitizers (optimised) and runs them.
#   scripts/bench.sh                 every benchmark
#   scripts/bench.sh Command...      the benchmark executables named
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build/bench
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEX_SANITIZE=none >/dev/null
benchmarks=("$@")
[ ${#benchmarks[@]} -eq 0 ] && benchmarks=(CommandRoundTripBenchmark FaderToCardBenchmark MachineFrameBenchmark)
cmake --build "$build" -j "$(nproc)" --target "${benchmarks[@]}"
for name in "${benchmarks[@]}"; do
  find "$build" -type f -name "$name" -perm -u+x -exec {} \;
done
