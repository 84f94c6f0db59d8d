#!/usr/bin/env bash
# Puts the built algorithm modules in place of those in the root's algorithm folder
# (%SystemDrive%\Orvex\App\Algorithms on the drive the root boots: the one [Platform]
# SystemDrive in Settings.ini pins, else the partition C:\boot.ini names, else D; the host
# itself says which), before the host starts on that root.
#   scripts/place-modules.sh HOST MODULE_FOLDER [HOST ARGUMENT...]
# The host's arguments name the root as they do for the host (the last --root DIR or
# --root=DIR, else ORVEX_ROOT, else the user's data folder). The host reads the whole command
# line first: one it refuses ends the script here with the host's status, the root untouched.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: scripts/place-modules.sh HOST MODULE_FOLDER [HOST ARGUMENT...]" >&2
  exit 2
fi
host="$1"
modules="$2"
shift 2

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

# The drive is asked quietly: the host started afterwards tells what it cannot use in the
# settings, once; a refusal is asked for again aloud.
if ! drive=$("$host" "$@" --system-drive 2>/dev/null); then
  "$host" "$@" --system-drive >/dev/null && exit 1 || exit
fi
# The algorithm folder holds the modules alone, writable by their owner only: the core skips
# a folder or file that others may change. The folders made here (the root too, on a first
# run) are their owner's alone under any umask, as those the programs make.
algorithms="$root/$drive/Orvex/App/Algorithms"
(umask "$(printf '%03o' "$((8#$(umask) | 8#022))")" && mkdir -p "$algorithms")
chmod go-w "$algorithms"
rm -f "$algorithms"/*.so
install -m 0755 "$modules"/*.so "$algorithms/"
