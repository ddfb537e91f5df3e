#!/usr/bin/env bash
# Builds Qorvel, registers its modules for this user and starts the launcher.
# With no AED attached (no QORVEL_COM<n> set and no port given), the simulated
# AED is started on a pseudo-terminal and COM1 points at it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVEL_TESTS=OFF >/dev/null
cmake --build "$top/build"
"$top/build/qvregsvr" -s "$top/build/libQorvel10.so"
sim_pid=""
if [ -z "${QORVEL_COM1:-}" ] && [ -x "$top/build/aedsim" ]; then
  link_file=$(mktemp -u "${TMPDIR:-/tmp}/qorvel-aedsim.XXXXXX")
  "$top/build/aedsim" --pty "$link_file" --baud 19200 &
  sim_pid=$!
  for _ in $(seq 50); do [ -e "$link_file" ] && break; sleep 0.1; done
  export QORVEL_COM1="$link_file"
fi
status=0
"$top/build/qorvel" "$@" || status=$?
[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
exit "$status"
