#!/usr/bin/env bash
# Builds every target and runs every test.
#   scripts/test.sh          AddressSanitizer + UndefinedBehaviorSanitizer, all tests
#   scripts/test.sh --tsan   ThreadSanitizer, the tests labelled "threaded"
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

mode=address
label_args=()
if [ "${1:-}" = "--tsan" ]; then
  mode=thread
  label_args=(-L threaded)
fi

build="build/test-$mode"
# Paths relative to the checkout, so that every clone and work tree shares one compiler cache.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEX_SANITIZE="$mode" >/dev/null
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
# ThreadSanitizer of this compiler cannot map its shadow memory under the kernel's
# widest address randomisation; run the tests without it.
runner=()
if [ "$mode" = thread ] && command -v setarch >/dev/null; then
  runner=(setarch "$(uname -m)" -R)
fi
"${runner[@]}" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${label_args[@]}"
