# Sourced by the measuring scripts: builds the optimised host and the remote test peer
# (build/bench), starts Zavorirov on three simulated cards on a temporary root and links
# both remotes (the remote test peer on the devices the host prints). Sets host_pid,
# peer_pid and work (the temporary folder, removed with both programs at exit).
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/install-deps.sh

build=build/bench
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEX_SANITIZE=none >/dev/null
cmake --build "$build" -j "$(nproc)" --target Zavorirov RemotePeerRunner >/dev/null

work=$(mktemp -d)
host_pid=""
peer_pid=""
cleanup() {
  [ -n "$peer_pid" ] && kill "$peer_pid" 2>/dev/null && wait "$peer_pid" 2>/dev/null || true
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The remote firmware image the peer reports (2.0A), so both remotes link up fully.
mkdir -p "$work/root/D/Orvex/Vexil2"
head -c 64 /dev/zero >"$work/root/D/Orvex/Vexil2/Vexil2.rom"
printf '\002\000A' | dd of="$work/root/D/Orvex/Vexil2/Vexil2.rom" bs=1 seek=8 conv=notrunc status=none

"$build/programs/zavorirov/Zavorirov" --root "$work/root" --cards 3 >"$work/host.out" 2>&1 &
host_pid=$!
wait_for() {  # wait_for FILE PATTERN COUNT
  for _ in $(seq 1 600); do
    [ "$(grep -c "$2" "$1" 2>/dev/null || true)" -ge "$3" ] && return 0
    sleep 0.1
  done
  echo "timed out waiting for '$2' in $1" >&2
  cat "$1" >&2
  return 1
}
wait_for "$work/host.out" "^Running" 1
mapfile -t devices < <(sed -n 's/^Remote [12] (COM[12]:): attach the remote at //p' "$work/host.out")
[ ${#devices[@]} -eq 2 ] || { echo "the host did not print two remote devices" >&2; exit 1; }

"$build/tests/remote_peer/RemotePeerRunner" "${devices[@]}" >"$work/peer.out" 2>&1 &
peer_pid=$!
wait_for "$work/peer.out" "^linked" 2
