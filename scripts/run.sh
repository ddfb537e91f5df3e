#!/usr/bin/env bash
# Installs the packages the build needs, builds Qorvel into build/, registers
# libQorvel10.so for this user and starts qorvel with the given arguments; ends
# with qorvel's exit status.
# When QORVEL_COM1 is unset or empty and the build has aedsim, the simulated AED
# is started on a pseudo-terminal, QORVEL_COM1 points at it for this run, a
# line on standard error says so before qorvel starts, and it is stopped when
# qorvel ends. It keeps its parameter record between runs in
# $XDG_STATE_HOME/qorvel/simulated-aed.bin (~/.local/state/... without it): a
# set stores there what the next run's get reads; remove the file to start
# afresh. The run keeps its settings (Qorvel.ini, port COM1) in a folder of its
# own, so that Get AED Configuration reaches the simulated AED at once and the
# user's settings stay as they are. Words in QORVEL_AEDSIM_OPTIONS go to aedsim
# (e.g. "--status 0x8000"; see the README).
# Only QORVEL_COM1 is looked at: other QORVEL_COM<n> variables and any device
# that may be attached do not matter. To use an AED on COM1, set QORVEL_COM1 to
# its device (e.g. /dev/ttyS0 or /dev/ttyUSB0); the user's settings apply then.
# Without a display, give an automation command line: "1 aed.txt 1" reads the
# AED into aed.txt in the current directory, "2 aed.txt 1" writes it back.
# QORVEL_BUILD_DIR names a build that is already made (e.g. the tests' own) to
# run from instead: nothing is then installed or built, and its libQorvel10.so
# is registered for this run only, in a folder of the run's own, so that the
# user's registrations stay as they were (build/qorvel goes on finding the
# module it found before).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sim_pid=""
run_dir=""
# Returns 0 whatever happened, so that the exit status stays qorvel's.
cleanup() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  if [ -n "$run_dir" ]; then rm -rf "$run_dir" || true; fi
}
trap cleanup EXIT
make_run_dir() {
  if [ -z "$run_dir" ]; then run_dir=$(mktemp -d "${TMPDIR:-/tmp}/qorvel-run.XXXXXX"); fi
}
if [ -n "${QORVEL_BUILD_DIR:-}" ]; then
  build=$QORVEL_BUILD_DIR
  make_run_dir
  mkdir "$run_dir/registry"
  export QORVEL_REGISTRY_DIR="$run_dir/registry"
else
  build=$top/build
  "$top/scripts/install-deps.sh"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVEL_TESTS=OFF >/dev/null
  # The build's lines only when it has something to do.
  cmake --build "$build" | { grep -v '^ninja: no work to do\.$' || true; }
fi
"$build/qvregsvr" -s "$build/libQorvel10.so"
if [ -z "${QORVEL_COM1:-}" ] && [ -x "$build/aedsim" ]; then
  make_run_dir
  link_file="$run_dir/com1"
  state_dir="${XDG_STATE_HOME:-$HOME/.local/state}/qorvel"
  mkdir -p "$state_dir"
  # shellcheck disable=SC2086 # the options are words on purpose
  "$build/aedsim" --pty "$link_file" --baud 19200 --current-generation \
    --record "$state_dir/simulated-aed.bin" ${QORVEL_AEDSIM_OPTIONS:-} >/dev/null &
  sim_pid=$!
  for _ in $(seq 50); do
    [ -e "$link_file" ] || ! kill -0 "$sim_pid" 2>/dev/null && break
    sleep 0.1
  done
  export QORVEL_COM1="$link_file"
  mkdir "$run_dir/config"
  printf '[CommPort]\nPort=1\n' >"$run_dir/config/Qorvel.ini"
  export QORVEL_CONFIG_DIR="$run_dir/config"
  # Said on every run: with a real AED on the cable, the simulated one's answers pass for its own.
  if [ -e "$link_file" ]; then
    echo "$0: COM1 is a simulated AED (aedsim, its record in $state_dir/simulated-aed.bin);" \
      "for a real AED name its device: QORVEL_COM1=/dev/ttyUSB0 $0 ..." >&2
  else
    echo "$0: the simulated AED did not start (see QORVEL_AEDSIM_OPTIONS); COM1 is not there" >&2
  fi
fi
status=0
"$build/qorvel" "$@" || status=$?
exit "$status"
