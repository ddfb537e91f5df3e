#!/usr/bin/env bash
# Installs the packages the build needs, builds Qorvel into build/, registers
# libQorvel10.so for this user and starts qorvel with the given arguments.
# When QORVEL_COM1 is unset or empty and build/aedsim exists, the simulated AED
# is started on a pseudo-terminal, QORVEL_COM1 points at it for this run, and
# it is stopped when qorvel ends. The run then keeps its settings (Qorvel.ini,
# port COM1) in a folder of its own, so that Get AED Configuration reaches the
# simulated AED at once and the user's settings stay as they are. Words in
# QORVEL_AEDSIM_OPTIONS go to aedsim (e.g. "--status 0x8000"; see the README).
# Only QORVEL_COM1 is looked at: other QORVEL_COM<n> variables and any device
# that may be attached do not matter. To use an AED on COM1, set QORVEL_COM1 to
# its device (e.g. /dev/ttyS0 or /dev/ttyUSB0); the user's settings apply then.
# Without a display, give an automation command line: "1 aed.txt 1" reads the
# AED into aed.txt in the current directory, "2 aed.txt 1" writes it back.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVEL_TESTS=OFF >/dev/null
cmake --build "$top/build"
"$top/build/qvregsvr" -s "$top/build/libQorvel10.so"
sim_pid=""
run_dir=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  [ -n "$run_dir" ] && rm -rf "$run_dir"
}
trap cleanup EXIT
if [ -z "${QORVEL_COM1:-}" ] && [ -x "$top/build/aedsim" ]; then
  run_dir=$(mktemp -d "${TMPDIR:-/tmp}/qorvel-run.XXXXXX")
  link_file="$run_dir/com1"
  # shellcheck disable=SC2086 # the options are words on purpose
  "$top/build/aedsim" --pty "$link_file" --baud 19200 --current-generation ${QORVEL_AEDSIM_OPTIONS:-} &
  sim_pid=$!
  for _ in $(seq 50); do [ -e "$link_file" ] && break; sleep 0.1; done
  export QORVEL_COM1="$link_file"
  mkdir "$run_dir/config"
  printf '[CommPort]\nPort=1\n' >"$run_dir/config/Qorvel.ini"
  export QORVEL_CONFIG_DIR="$run_dir/config"
fi
status=0
"$top/build/qorvel" "$@" || status=$?
exit "$status"
