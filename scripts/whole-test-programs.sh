#!/usr/bin/env bash
# Runs every GoogleTest program of a build directly, whole (all its cases in one process), in
# shuffled order, as a developer runs one; CTest runs one case per process and so never sees
# state that one case leaves to the next.
#   scripts/whole-test-programs.sh [--seed N] [--jobs N] [--programs REGEX] [BUILD_DIR]
# BUILD_DIR defaults to build/release. The seed (default: a random one) is printed and given
# to every program, so that a failing order can be run again. At most --jobs programs run at
# once (default and most: half the processors; the machine may be shared). --programs runs
# only the programs whose name matches the (grep -E) expression. Prints each
# program that failed with its failed cases and the end of its output, and exits 1 when any
# failed. Under a ThreadSanitizer build the programs run without address randomisation, as
# scripts/test.sh runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

most=$(($(nproc) / 2))
[ "$most" -ge 1 ] || most=1
jobs=$most
seed=$((RANDOM % 99999 + 1))
build=build/release
only=.
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --programs) only="$2"; shift 2 ;;
    -*)
      echo "usage: scripts/whole-test-programs.sh [--seed N] [--jobs N] [--programs REGEX] [BUILD_DIR]" >&2
      exit 2
      ;;
    *) build="$1"; shift ;;
  esac
done
[ "$jobs" -le "$most" ] || jobs=$most
[ "$jobs" -ge 1 ] || jobs=1
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "no test build in $build (build it with scripts/test.sh --build-only first)" >&2
  exit 2
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
runner=()
if grep -qs '^ORVEX_SANITIZE:[A-Z]*=thread$' "$build/CMakeCache.txt" && command -v setarch >/dev/null; then
  runner=(setarch "$(uname -m)" -R)
fi

# Each GoogleTest program CTest knows, once, with the folder CTest runs it in; a program that
# is not built (CTest then knows only NAME_NOT_BUILT) as "-" and its name.
programs=$(ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, os, sys
seen = set()
for test in json.load(sys.stdin)["tests"]:
    if test["name"].endswith("_NOT_BUILT"):
        print("-\t" + test["name"][: -len("_NOT_BUILT")])
        continue
    command = test.get("command") or []
    if len(command) < 2 or not any(a.startswith("--gtest_filter=") for a in command[1:]):
        continue
    if command[0] in seen:
        continue
    seen.add(command[0])
    folder = os.path.dirname(command[0])
    for p in test.get("properties", []):
        if p["name"] == "WORKING_DIRECTORY":
            folder = p["value"]
    print(command[0] + "\t" + folder)
' | while IFS=$'\t' read -r binary folder; do
  name=$folder
  [ "$binary" = - ] || name=$(basename "$binary")
  if printf '%s\n' "$name" | grep -Eq -- "$only"; then printf '%s\t%s\n' "$binary" "$folder"; fi
done)
count=$(printf '%s\n' "$programs" | grep -c . || true)
echo "whole-test-programs: $count programs of $build, --gtest_shuffle --gtest_random_seed=$seed, $jobs at once"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
started=$SECONDS

# Runs one program whole; its output goes to a log, its exit status to a file beside it, both
# named by the program's number. A program that has not ended after 15 minutes is stopped and
# counts as failed.
run_program() {
  local number="$1" binary="$2" folder="$3"
  local status=0
  (cd "$folder" && timeout --signal=KILL 900 "${runner[@]}" "$binary" --gtest_shuffle \
    --gtest_random_seed="$seed" --gtest_brief=1) >"$logs/$number.out" 2>&1 || status=$?
  echo "$status" >"$logs/$number.status"
}

number=0
names=()
missing=()
while IFS=$'\t' read -r binary folder; do
  [ -n "$binary" ] || continue
  if [ "$binary" = - ]; then
    missing+=("$folder")
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  names+=("$binary")
  run_program "$number" "$binary" "$folder" &
  number=$((number + 1))
done <<<"$programs"
wait

failed=${#missing[@]}
for name in "${missing[@]}"; do echo "FAILED: $name is not built"; done
for ((i = 0; i < number; i++)); do
  status=$(cat "$logs/$i.status" 2>/dev/null || echo "no status")
  [ "$status" = 0 ] && continue
  failed=$((failed + 1))
  echo "FAILED: ${names[i]} (exit status $status)"
  echo "  again: ${names[i]} --gtest_shuffle --gtest_random_seed=$seed"
  grep -a '^\[  FAILED  \]' "$logs/$i.out" | sort -u | sed 's/^/  /' || true
  tail -n 30 "$logs/$i.out" | sed 's/^/  | /'
done
echo "whole-test-programs: $((number + ${#missing[@]} - failed)) of $((number + ${#missing[@]})) programs passed" \
  "in $((SECONDS - started)) s" \
  "(seed $seed)"
[ "$failed" = 0 ]
