#!/usr/bin/env bash
# Installs the packages the build needs, builds Qorvel into build/, registers
# libQorvel10.so for this user and starts qorvel with the given arguments.
# When QORVEL_COM1 is unset or empty and build/aedsim exists, the simulated AED
# is started on a pseudo-terminal, QORVEL_COM1 points at it for this run, and
# it is stopped when qorvel ends. Only QORVEL_COM1 is looked at: the port that
# Qorvel.ini or the command line names, other QORVEL_COM<n> variables and any
# device that may be attached do not matter. To use an AED on COM1, set
# QORVEL_COM1 to its device (e.g. /dev/ttyS0 or /dev/ttyUSB0).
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
