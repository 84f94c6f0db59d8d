#!/usr/bin/env bash
# Builds the programs and the plug-in modules (the CMake target "programs", no tests) and
# starts the mainframe host program. Extra arguments go to the host.
# Before the host starts, the built algorithm modules replace those in the root's
# algorithm folder (%SystemDrive%\Orvex\App\Algorithms on the drive the root boots: the
# one [Platform] SystemDrive in Settings.ini pins, else the partition C:\boot.ini names,
# else D; the host itself says which).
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

# The host's root: the last --root DIR or --root=DIR, else ORVEX_ROOT, else the user's data
# folder.
root="${ORVEX_ROOT:-}"
if [ -z "$root" ]; then
  if [[ "${XDG_DATA_HOME:-}" == /* ]]; then root="$XDG_DATA_HOME/orvex"; else root="$HOME/.local/share/orvex"; fi
fi
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --root) if ((i + 1 < ${#args[@]})); then root="${args[i + 1]}"; fi ;;
    --root=*) root="${args[i]#--root=}" ;;
  esac
done

# The algorithm folder holds the modules alone, writable by their owner only: the core
# skips a folder or file that others may change. The host reads the whole command line
# first: one it refuses ends the script here, with the root untouched. The drive is asked
# quietly: the host started below tells what it cannot use in the settings, once; a refusal
# is asked for again aloud.
if ! drive=$("$host" "$@" --system-drive 2>/dev/null); then
  "$host" "$@" --system-drive >/dev/null && exit 1 || exit
fi
algorithms="$root/$drive/Orvex/App/Algorithms"
# The folders it makes (the root too, on a first run) are their owner's alone under any
# umask, as those the programs make.
(umask "$(printf '%03o' "$((8#$(umask) | 8#022))")" && mkdir -p "$algorithms")
chmod go-w "$algorithms"
rm -f "$algorithms"/*.so
install -m 0755 "$build"/algorithms/modules/*.so "$algorithms/"

exec "$host" "$@"
