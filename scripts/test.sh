#!/usr/bin/env bash
# Builds every target and runs every test.
#   scripts/test.sh            AddressSanitizer + UndefinedBehaviorSanitizer, all tests
#   scripts/test.sh --tsan     ThreadSanitizer, the tests labelled "threaded"
#   scripts/test.sh --release  the optimised build users run (scripts/run.sh's build/release:
#                              RelWithDebInfo, no sanitizer), all tests, then every test
#                              program whole and shuffled (scripts/whole-test-programs.sh)
# --build-only (with any mode) builds and runs no test.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=address
type=Debug
build=build/test-address
label_args=()
run_tests=1
for argument in "$@"; do
  case "$argument" in
    --tsan)
      mode=thread
      build=build/test-thread
      label_args=(-L threaded)
      ;;
    --release)
      mode=none
      type=RelWithDebInfo
      build=build/release
      ;;
    --build-only) run_tests=0 ;;
    *)
      echo "usage: scripts/test.sh [--tsan | --release] [--build-only]" >&2
      exit 2
      ;;
  esac
done
bash scripts/install-deps.sh

# Paths relative to the checkout, so that every clone and work tree shares one compiler cache.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DORVEX_SANITIZE="$mode" >/dev/null
cmake --build "$build" -j "$(nproc)"
[ "$run_tests" = 1 ] || exit 0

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
# CTest runs one case per process; the optimised build's programs also run whole, in a
# shuffled order, so that no case depends on what an earlier one left.
if [ "$mode" = none ]; then
  bash scripts/whole-test-programs.sh "$build"
fi
