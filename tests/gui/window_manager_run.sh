#!/usr/bin/env bash
# The real programs on a real X server with a window manager (Xvfb and openbox), driven as a
# person would with xdotool, against the simulated AED on a pseudo-terminal:
#   1. qorvel: Get clicked twice; the progress meter stays above the main dialog in the window
#      manager's stacking order while the get runs; one get reaches the device; the closing
#      message comes; a screenshot of the meter over the dialog goes to the screenshot folder;
#      after Exit the launcher ends with status 0.
#   2. qvtesthost with each module, which makes the GUI application itself: a get, its message
#      box and Exit; the host ends with status 0.
#   3. qorvel against a device that answers slowly: a click on the main dialog while the get's
#      identification is awaited leaves the meter on top and active (the baud message under
#      it), so that Escape reaches it and ends the get: nothing more reaches the device, no
#      message comes.
#   4. qvtesthost with the current module in factory mode, the MBat console against the slow
#      device: a click on the console while a test's identification is awaited leaves the meter
#      on top and active; a click on its Cancel ends the test before its command is sent.
# Exit status 77 (skipped) with a message when the X server, the window manager or the tools
# are not there. Every wait is bounded; everything started here is ended on the way out.
#
# Environment: QORVEL_BIN (the build folder with qorvel, qvtesthost, qvregsvr, aedsim and the
# modules) and QORVEL_SCREENSHOTS (where the screenshots go).
set -uo pipefail

# The whole run is bounded as well, below the test's own time-out; at the end of the time the
# run is stopped and still ends what it started.
if [ -z "${QORVEL_WM_RUN_BOUNDED:-}" ]; then
  QORVEL_WM_RUN_BOUNDED=1 exec timeout -s TERM 200 bash "$0" "$@"
fi

bin=${QORVEL_BIN:?}
shots=${QORVEL_SCREENSHOTS:?}

for tool in Xvfb openbox xdotool xprop import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/qorvel-wm.XXXXXX")
pids=()
cleanup() {
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null && { for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done; kill -9 "$pid" 2>/dev/null; }
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "FAILED: stopped (time-out or signal)"; exit 143' TERM INT HUP

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The X tools, each bounded: a window that never comes must not hold the run.
xdo() { timeout 10 xdotool "$@"; }
xprop() { timeout 10 xprop "$@"; }
import() { timeout 20 import "$@"; }

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  for ((t = 0; t < tries; t++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# The X server picks a free display itself and says which.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
if ! wait_for 10 test -s "$work/display"; then
  echo "SKIPPED: Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
  exit 77
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
if ! wait_for 10 wm_ready; then
  echo "SKIPPED: openbox did not start: $(tail -n 3 "$work/openbox.log")"
  exit 77
fi
echo "X server $DISPLAY with openbox"

mkdir -p "$work/registry" "$work/config" "$work/run" "$shots"
printf '[CommPort]\nPort=1\n' >"$work/config/Qorvel.ini"
export QORVEL_REGISTRY_DIR="$work/registry" QORVEL_CONFIG_DIR="$work/config" QORVEL_COM1="$work/com1"
unset QT_QPA_PLATFORM
"$bin/qvregsvr" -s "$bin/libQorvel10.so" >/dev/null || fail "Qorvel10 not registered"
"$bin/qvregsvr" "$bin/libQorvel32.so" >/dev/null || fail "Qorvel32 not registered"

sim_pid=""
# Starts the simulated AED of the generation ($1) on a fresh pseudo-terminal behind COM1; more
# options after it.
start_aed() {
  rm -f "$work/com1" "$work/commands.log"
  "$bin/aedsim" --pty "$work/com1" --baud 19200 "--$1" --command-log "$work/commands.log" "${@:2}" \
    >"$work/aedsim.log" 2>&1 &
  sim_pid=$!
  pids+=("$sim_pid")
  wait_for 10 test -e "$work/com1" || fail "aedsim did not start: $(cat "$work/aedsim.log")"
}
stop_aed() { kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; }
gets() { grep -c '^11$' "$work/commands.log" 2>/dev/null || true; }
commands() { tr '\n' ' ' <"$work/commands.log" 2>/dev/null; }

prog_pid=""
start_program() {
  (cd "$work/run" && exec "$@" >"$work/program.out" 2>"$work/program.err") &
  prog_pid=$!
  pids+=("$prog_pid")
}
ended() { ! kill -0 "$1" 2>/dev/null; }
# The program's exit status, or 124 when it did not end within $1 seconds.
program_status() {
  wait_for "$1" ended "$prog_pid" || return 124
  wait "$prog_pid"
}

# The visible top-level window with exactly this title (the first), or nothing.
window_titled() { xdo search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_titled "$1")" ]; }
no_window() { ! has_window "$1"; }

# Clicks the middle of a control given by its template rectangle in dialog units ($2-$5) in the
# dialog window $1, whose template is $6 x $7 dialog units: the window is laid out at the same
# scale.
click_control() {
  local win=$1 x=$2 y=$3 cx=$4 cy=$5 tcx=$6 tcy=$7
  local WIDTH HEIGHT
  eval "$(xdo getwindowgeometry --shell "$win" | grep -E '^(WIDTH|HEIGHT)=')"
  xdo mousemove --window "$win" $(((2 * x + cx) * WIDTH / (2 * tcx))) $(((2 * y + cy) * HEIGHT / (2 * tcy))) click 1
}

# Whether window $2 lies above window $1 in the window manager's stacking order: 0 above, 1
# below, 2 when the window manager does not manage both (yet).
stacked_above() {
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g')
  local lower=-1 upper=-1 i=0 id
  for id in $order; do
    [ "$((id))" -eq "$(($1))" ] && lower=$i
    [ "$((id))" -eq "$(($2))" ] && upper=$i
    i=$((i + 1))
  done
  [ "$lower" -ge 0 ] && [ "$upper" -ge 0 ] || return 2
  [ "$upper" -gt "$lower" ]
}

# The active window's title.
active_title() { xdo getwindowname "$(xdo getactivewindow)" 2>/dev/null; }

# Samples the stacking order and the active window $1 times, 0.1 s apart: each time the meter
# ($2) must lie above each of the windows after it and be the active one. Fails the run with $3
# otherwise.
meter_stays_at_work() {
  local samples=$1 meter=$2 what=$3 below bad=""
  shift 3
  for ((n = 0; n < samples; n++)); do
    for below in "$@"; do
      stacked_above "$below" "$meter" || bad+=" under $(xdo getwindowname "$below" 2>/dev/null) ($n);"
    done
    [ "$(active_title)" = "Communications Progress" ] || bad+=" not active, $(active_title) is ($n);"
    sleep 0.1
  done
  [ -z "$bad" ] || fail "$what: the meter was$bad"
}

# Presses a key in the window that has the title, made the active one first.
key_in() {
  local win
  win=$(window_titled "$1") || return 1
  [ -n "$win" ] || return 1
  timeout 5 xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  xdo key "$2"
}

# ---------------------------------------------------------------- 1. qorvel, Get clicked twice
start_aed current-generation
start_program "$bin/qorvel"
if ! wait_for 20 has_window Qorvel; then
  fail "qorvel showed no main dialog: $(cat "$work/program.err")"
else
  main=$(window_titled Qorvel)
  click_control "$main" 208 237 63 34 412 316
  sleep 0.3
  click_control "$main" 208 237 63 34 412 316
  samples=0 above=0 shot=""
  for _ in $(seq 150); do  # the get takes some 6 s; 15 s at most
    meter=$(window_titled "Communications Progress")
    order=2
    [ -n "$meter" ] && { stacked_above "$main" "$meter"; order=$?; }
    if [ "$order" -lt 2 ]; then
      samples=$((samples + 1))
      if [ "$order" -eq 0 ]; then
        above=$((above + 1))
        if [ -z "$shot" ] && import -window root "$shots/wm-meter-over-main-dialog.png" 2>/dev/null; then
          shot=yes
        fi
      fi
    fi
    has_window Qorvel10 && break
    sleep 0.1
  done
  echo "meter seen in $samples samples, above the main dialog in $above"
  [ "$samples" -gt 0 ] || fail "no progress meter came up"
  [ "$above" -eq "$samples" ] || fail "the meter was below the main dialog in $((samples - above)) of $samples samples"
  [ -n "$shot" ] || fail "no screenshot of the meter over the dialog"
  if wait_for 20 has_window Qorvel10; then
    box=$(window_titled Qorvel10)
    wait_for 5 stacked_above "$main" "$box" || fail "the closing message is not above the main dialog"
    import -window root "$shots/wm-closing-message.png" 2>/dev/null
    key_in Qorvel10 Return
    wait_for 10 no_window Qorvel10 || fail "the closing message stayed"
  else
    fail "no closing message after the get"
  fi
  sleep 1.5  # a replayed click would start another get now
  [ "$(gets)" = 1 ] || fail "the device saw $(gets) gets, not one"
  has_window "Communications Progress" && fail "a meter came up after the get"
  click_control "$main" 367 275 38 14 412 316  # Exit
fi
program_status 20
status=$?
[ "$status" = 0 ] || fail "qorvel ended with status $status: $(tail -n 5 "$work/program.err")"
stop_aed

# ---------------------------------------------------------------- 2. qvtesthost, each module
# $1 generation, $2 ProgID, $3 4: Get and Exit in the template, $5 its size; $6 its message
# boxes' title; $7 a window that comes before the transfer and is answered with Return.
host_run() {
  local generation=$1 progid=$2 get=$3 exit=$4 size=$5 boxtitle=$6 before=$7
  start_aed "$generation"
  start_program "$bin/qvtesthost" "$progid" Start3 "" 0
  if ! wait_for 20 has_window Qorvel; then
    fail "$progid: no main dialog: $(cat "$work/program.err")"
  else
    local main
    main=$(window_titled Qorvel)
    # shellcheck disable=SC2086 # the rectangles are words on purpose
    click_control "$main" $get $size
    if [ -n "$before" ]; then
      wait_for 10 has_window "$before" && key_in "$before" Return || fail "$progid: no \"$before\""
    fi
    if wait_for 30 has_window "$boxtitle"; then
      import -window root "$shots/wm-$progid-closing-message.png" 2>/dev/null
      key_in "$boxtitle" Return
      wait_for 10 no_window "$boxtitle" || fail "$progid: the message stayed"
    else
      fail "$progid: no closing message after the get"
    fi
    [ "$(gets)" = 1 ] || fail "$progid: the device saw $(gets) gets, not one"
    # shellcheck disable=SC2086
    click_control "$main" $exit $size
  fi
  program_status 20
  local status=$?
  [ "$status" = 0 ] || fail "$progid: qvtesthost ended with status $status: $(tail -n 5 "$work/program.err")"
  grep -q "errCode=" "$work/program.out" || fail "$progid: the call did not return"
  stop_aed
}
host_run current-generation Qorvel10.Qorvel10x "208 237 63 34" "367 275 38 14" "412 316" Qorvel10 ""
host_run earlier-generation Qorvel32.Qorvel9 "208 212 63 34" "367 252 38 14" "410 313" Qorvel32 \
  "Get Option Parameters"

# ---------------------------------------------------------------- 3. qorvel, a slow device
start_aed current-generation --reply-delay 9000
start_program "$bin/qorvel"
if ! wait_for 20 has_window Qorvel; then
  fail "slow device: qorvel showed no main dialog: $(cat "$work/program.err")"
else
  main=$(window_titled Qorvel)
  click_control "$main" 208 237 63 34 412 316  # Get
  if wait_for 10 has_window "Communications Progress"; then
    sleep 1  # into the wait for the identification's reply
    meter=$(window_titled "Communications Progress")
    baud=$(window_titled "Baud Rate Message")
    click_control "$main" 10 10 30 10 412 316  # the held dialog, away from its controls
    sleep 0.3
    meter_stays_at_work 3 "$meter" "a click on the main dialog" "$main" ${baud:+"$baud"}
    import -window root "$shots/wm-slow-get-meter-at-work.png" 2>/dev/null
    xdo key Escape
    wait_for 3 no_window "Communications Progress" || fail "Escape did not end the get"
    sleep 1.5  # a fallback, a second attempt or a message would come now
    [ "$(commands)" = "0c " ] || fail "the device took \"$(commands)\" after the cancelled identification"
    has_window Qorvel10 && fail "a message came after the cancel"
    has_window "Communications Progress" && fail "a meter came up after the cancel"
  else
    fail "slow device: no progress meter came up"
  fi
  click_control "$main" 367 275 38 14 412 316  # Exit
fi
program_status 20
status=$?
[ "$status" = 0 ] || fail "slow device: qorvel ended with status $status: $(tail -n 5 "$work/program.err")"
stop_aed

# ---------------------------------------------------------------- 4. the MBat console, a slow device
start_aed current-generation --reply-delay 9000
start_program "$bin/qvtesthost" Qorvel10.Qorvel10x Start3 "" 1
if ! wait_for 20 has_window "Factory Qorvel"; then
  fail "MBat: no main dialog: $(cat "$work/program.err")"
else
  main=$(window_titled "Factory Qorvel")
  click_control "$main" 360 293 45 14 412 316  # Run MBAT
  if wait_for 10 has_window "MBat/Auto Test Fixture Control"; then
    console=$(window_titled "MBat/Auto Test Fixture Control")
    click_control "$console" 14 48 146 8 340 240  # the first test of the list
    if wait_for 10 has_window "Communications Progress"; then
      sleep 1
      meter=$(window_titled "Communications Progress")
      click_control "$console" 170 150 160 20 340 240  # the held console, away from its controls
      sleep 0.3
      meter_stays_at_work 3 "$meter" "a click on the console" "$console" "$main"
      import -window root "$shots/wm-mbat-meter-at-work.png" 2>/dev/null
      click_control "$meter" 68 56 50 14 186 78  # Cancel
      wait_for 3 no_window "Communications Progress" || fail "the meter's Cancel did not end the test"
      sleep 1.5
      [ "$(commands)" = "0c " ] || fail "the device took \"$(commands)\" after the cancelled test"
      has_window "Qorvel10" && fail "a message came after the cancel"
    else
      fail "MBat: no progress meter came up"
    fi
    key_in "MBat/Auto Test Fixture Control" Escape
    wait_for 5 no_window "MBat/Auto Test Fixture Control" || fail "MBat: the console stayed"
  else
    fail "MBat: no console"
  fi
  click_control "$main" 367 275 38 14 412 316  # Exit
fi
program_status 20
status=$?
[ "$status" = 0 ] || fail "MBat: qvtesthost ended with status $status: $(tail -n 5 "$work/program.err")"
stop_aed

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
