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
#   5. qorvel's automation run of the MBat test against the slow device, its meter on the
#      screen: Escape while the identification's answer is awaited ends the run with status 3,
#      a log that says it was cancelled, and nothing more sent.
# Exit status 77 (skipped) with a message only when one of the tools is not installed; when the
# X server or the window manager cannot be started although they are, the run fails and says
# why. Every wait is bounded in wall time, generously enough for a machine whose cores are all
# busy with other work; everything started here is ended on the way out.
#
# Environment: QORVEL_BIN (the build folder with qorvel, qvtesthost, qvregsvr, aedsim and the
# modules) and QORVEL_SCREENSHOTS (where the screenshots go).
set -uo pipefail

# The whole run is bounded as well, below the test's own time-out (tests/CMakeLists.txt); at
# the end of the time the run is stopped and still ends what it started.
if [ -z "${QORVEL_WM_RUN_BOUNDED:-}" ]; then
  QORVEL_WM_RUN_BOUNDED=1 exec timeout -s TERM 420 bash "$0" "$@"
fi

bin=${QORVEL_BIN:?}
shots=${QORVEL_SCREENSHOTS:?}

for tool in Xvfb xdpyinfo openbox xdotool xprop import; do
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

# Milliseconds of wall time.
now_ms() { local us=${EPOCHREALTIME//[!0-9]/}; echo $((us / 1000)); }

# Waits until the time $1 (now_ms) at most, however long each try takes, for the command after
# it to succeed; it is tried once more at the end of the time.
wait_until() {
  local deadline=$1
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
# Waits up to $1 seconds of wall time for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  wait_until $(($(now_ms) + seconds * 1000)) "$@"
}

ended() { ! kill -0 "$1" 2>/dev/null; }
# Ends a process started here: TERM, then KILL when it has not ended after 5 seconds.
stop() {
  kill "$1" 2>/dev/null && { wait_for 5 ended "$1" || kill -9 "$1" 2>/dev/null; }
  wait "$1" 2>/dev/null
}

# Why a start did not come up: the process ended (with its status), or what was not seen of it
# ($2) within the 60 seconds.
how_it_went() {
  if ended "$1"; then
    wait "$1" 2>/dev/null
    echo "ended with status $?:"
  else
    echo "$2 after 60 s:"
  fi
}

# The X server picks a free display itself and says which; it is up once a client gets its
# answer. A start that fails is tried again with a fresh server.
xvfb_pid=""
xvfb_said_or_ended() { [ -s "$work/display" ] || ended "$xvfb_pid"; }
x_answers() { ! ended "$xvfb_pid" && timeout 20 xdpyinfo >/dev/null 2>&1; }
start_x_server() {
  local attempt
  for attempt in 1 2 3; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    if wait_for 60 xvfb_said_or_ended && [ -s "$work/display" ]; then
      DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
      export DISPLAY
      wait_for 60 x_answers && return 0
      echo "X server $DISPLAY, attempt $attempt: $(how_it_went "$xvfb_pid" "no answer to xdpyinfo")" \
        "$(tail -n 3 "$work/xvfb.log")"
    else
      echo "X server, attempt $attempt: $(how_it_went "$xvfb_pid" "no display named")" \
        "$(tail -n 3 "$work/xvfb.log")"
    fi
    stop "$xvfb_pid"
  done
  return 1
}

# The window manager is up once the root window names its check window and that window is
# there (a window manager that died may leave the name behind).
wm_pid=""
wm_ready() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # //p')
  [ -n "$id" ] && ! ended "$wm_pid" && xprop -id "$id" _NET_WM_NAME | grep -q '"Openbox"'
}
wm_ready_or_ended() { wm_ready || ended "$wm_pid"; }
start_window_manager() {
  local attempt
  for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    pids+=("$wm_pid")
    wait_for 60 wm_ready_or_ended
    wm_ready && return 0
    echo "openbox on $DISPLAY, attempt $attempt: $(how_it_went "$wm_pid" "not managing the screen")" \
      "$(tail -n 3 "$work/openbox.log")"
    stop "$wm_pid"
    x_answers || return 1
  done
  return 1
}

started=$(now_ms)
if ! start_x_server; then
  echo "FAILED: the X server (Xvfb) could not be started; see the attempts above"
  exit 1
fi
if ! start_window_manager; then
  echo "FAILED: the window manager (openbox) could not be started on $DISPLAY; see the attempts above"
  exit 1
fi
echo "X server $DISPLAY with openbox, up after $(($(now_ms) - started)) ms"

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
  wait_for 30 test -e "$work/com1" || fail "aedsim did not start: $(cat "$work/aedsim.log")"
}
stop_aed() { stop "$sim_pid"; }
gets() { grep -c '^11$' "$work/commands.log" 2>/dev/null || true; }
commands() { tr '\n' ' ' <"$work/commands.log" 2>/dev/null; }
# When the device took its last command, in milliseconds of wall time (the log is written as
# each command is taken).
last_command_ms() { local us; us=$(stat -c %.6Y "$work/commands.log") && us=${us//[!0-9]/} && echo $((us / 1000)); }

prog_pid=""
start_program() {
  (cd "$work/run" && exec "$@" >"$work/program.out" 2>"$work/program.err") &
  prog_pid=$!
  pids+=("$prog_pid")
}
# The program's exit status, or 124 when it did not end within $1 seconds.
program_status() {
  wait_for "$1" ended "$prog_pid" || return 124
  wait "$prog_pid"
}

# The visible top-level window with exactly this title (the first), or nothing.
window_titled() { xdo search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_titled "$1")" ]; }
no_window() { ! has_window "$1"; }

# The middle of a control given by its template rectangle in dialog units ($2-$5) in the dialog
# window $1, whose template is $6 x $7 dialog units (the window is laid out at the same scale),
# as "x y" in the window.
control_point() {
  local win=$1 x=$2 y=$3 cx=$4 cy=$5 tcx=$6 tcy=$7
  local WIDTH HEIGHT
  eval "$(xdo getwindowgeometry --shell "$win" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "$(((2 * x + cx) * WIDTH / (2 * tcx))) $(((2 * y + cy) * HEIGHT / (2 * tcy)))"
}
# Clicks the point ($2 $3) of window $1.
click_at() { xdo mousemove --window "$1" "$2" "$3" click 1; }
# Clicks the middle of a control, given as control_point takes it.
click_control() {
  local at
  at=$(control_point "$@") || return 1
  # shellcheck disable=SC2086 # "x y" are two words
  click_at "$1" $at
}

# The managed windows from the bottom up, as the window manager stacks them.
stacking_order() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g'; }

# Whether window $2 lies above window $1 in the stacking order ($3, else the window manager's
# own): 0 above, 1 below, 2 when the window manager does not manage both (yet).
stacked_above() {
  local order=${3:-$(stacking_order)}
  local lower=-1 upper=-1 i=0 id
  for id in $order; do
    [ "$((id))" -eq "$(($1))" ] && lower=$i
    [ "$((id))" -eq "$(($2))" ] && upper=$i
    i=$((i + 1))
  done
  [ "$lower" -ge 0 ] && [ "$upper" -ge 0 ] || return 2
  [ "$upper" -gt "$lower" ]
}

# One look at the window manager's stacking order (into seen_order) and active window (into
# seen_active, empty when there is none), with one program: on a busy machine each one started
# takes a while.
seen_order="" seen_active=""
look_at_windows() {
  local line
  seen_order="" seen_active=""
  while IFS= read -r line; do
    case $line in
      _NET_CLIENT_LIST_STACKING*'# '*) seen_order=${line#*# } && seen_order=${seen_order//,/ } ;;
      _NET_ACTIVE_WINDOW*'# '*) seen_active=${line#*# } ;;
    esac
  done < <(xprop -root _NET_CLIENT_LIST_STACKING _NET_ACTIVE_WINDOW)
}

# Samples the stacking order and the active window $1 times, 0.1 s apart: each time the meter
# ($2) must lie above each of the windows after it and be the active one. What was wrong goes
# to meter_faults (nothing when all was right).
meter_faults=""
meter_stays_at_work() {
  local samples=$1 meter=$2 below n
  shift 2
  meter_faults=""
  for ((n = 0; n < samples; n++)); do
    look_at_windows
    for below in "$@"; do
      stacked_above "$below" "$meter" "$seen_order" ||
        meter_faults+=" under $(xdo getwindowname "$below" 2>/dev/null) ($n);"
    done
    [ -n "$seen_active" ] && [ "$((seen_active))" -eq "$((meter))" ] ||
      meter_faults+=" not active, \"$(xdo getwindowname "${seen_active:-0}" 2>/dev/null)\" is ($n);"
    sleep 0.1
  done
}

# Presses a key in the window that has the title, made the active one first.
key_in() {
  local win
  win=$(window_titled "$1") || return 1
  [ -n "$win" ] || return 1
  timeout 10 xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  xdo key "$2"
}

# Takes a screenshot in the background, on one thread, so that the run goes on meanwhile;
# shot_taken waits for it.
shot_pid=""
shot_behind() {
  MAGICK_THREAD_LIMIT=1 import -window root "$1" 2>/dev/null &
  shot_pid=$!
  pids+=("$shot_pid")
}
shot_taken() { wait "$shot_pid" 2>/dev/null; }

# Ends the program under test when an attempt is given up.
stop_program() { stop "$prog_pid"; }

# ---------------------------------------------------------------- 1. qorvel, Get clicked twice
start_aed current-generation
start_program "$bin/qorvel"
if ! wait_for 60 has_window Qorvel; then
  fail "qorvel showed no main dialog: $(cat "$work/program.err")"
else
  main=$(window_titled Qorvel)
  click_control "$main" 208 237 63 34 412 316
  sleep 0.3
  click_control "$main" 208 237 63 34 412 316
  samples=0 above=0 shot=""
  deadline=$(($(now_ms) + 60000))  # the get takes some 6 s
  while [ "$(now_ms)" -lt "$deadline" ]; do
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
  if wait_for 30 has_window Qorvel10; then
    box=$(window_titled Qorvel10)
    wait_for 10 stacked_above "$main" "$box" || fail "the closing message is not above the main dialog"
    import -window root "$shots/wm-closing-message.png" 2>/dev/null
    key_in Qorvel10 Return
    wait_for 30 no_window Qorvel10 || fail "the closing message stayed"
  else
    fail "no closing message after the get"
  fi
  sleep 1.5  # a replayed click would start another get now
  [ "$(gets)" = 1 ] || fail "the device saw $(gets) gets, not one"
  has_window "Communications Progress" && fail "a meter came up after the get"
  click_control "$main" 367 275 38 14 412 316  # Exit
fi
program_status 60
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
  if ! wait_for 60 has_window Qorvel; then
    fail "$progid: no main dialog: $(cat "$work/program.err")"
  else
    local main
    main=$(window_titled Qorvel)
    # shellcheck disable=SC2086 # the rectangles are words on purpose
    click_control "$main" $get $size
    if [ -n "$before" ]; then
      wait_for 30 has_window "$before" && key_in "$before" Return || fail "$progid: no \"$before\""
    fi
    if wait_for 60 has_window "$boxtitle"; then
      import -window root "$shots/wm-$progid-closing-message.png" 2>/dev/null
      key_in "$boxtitle" Return
      wait_for 30 no_window "$boxtitle" || fail "$progid: the message stayed"
    else
      fail "$progid: no closing message after the get"
    fi
    [ "$(gets)" = 1 ] || fail "$progid: the device saw $(gets) gets, not one"
    # shellcheck disable=SC2086
    click_control "$main" $exit $size
  fi
  program_status 60
  local status=$?
  [ "$status" = 0 ] || fail "$progid: qvtesthost ended with status $status: $(tail -n 5 "$work/program.err")"
  grep -q "errCode=" "$work/program.out" || fail "$progid: the call did not return"
  stop_aed
}
host_run current-generation Qorvel10.Qorvel10x "208 237 63 34" "367 275 38 14" "412 316" Qorvel10 ""
host_run earlier-generation Qorvel32.Qorvel9 "208 212 63 34" "367 252 38 14" "410 313" Qorvel32 \
  "Get Option Parameters"

# ---------------------------------------------------------------- 3. and 4.: a slow device
# The device answers each command this late, and the program waits 10 s for the first byte of
# an answer: the cancel must reach the program while that wait lasts.
slow_reply_ms=9000
# A cancel sent later than this after the device took the identification may meet its answer
# (a busy machine is slow to look at the windows): such an attempt shows nothing, is ended and
# made afresh. Two seconds are left for the program to take the cancel.
cancel_by_ms=7000
cancelled_after=""
# Runs the attempt ($2 on) up to three times while it returns 2 (a cancel sent too late).
with_attempts() {
  local what=$1 attempt status
  shift
  for attempt in 1 2 3; do
    cancelled_after=""
    "$@"
    status=$?
    if [ "$status" != 2 ]; then
      [ -z "$cancelled_after" ] ||
        echo "$what: the cancel was sent $cancelled_after ms after the device took the identification"
      return 0
    fi
    echo "$what, attempt $attempt: the cancel was sent $cancelled_after ms after the device took the" \
      "identification, too late to tell anything; made afresh"
  done
  fail "$what: in three attempts no cancel was sent within $cancel_by_ms ms of the device's taking the identification"
}

# 3. qorvel: a click on the held main dialog, then Escape.
slow_get() {
  start_aed current-generation --reply-delay "$slow_reply_ms"
  start_program "$bin/qorvel"
  if ! wait_for 60 has_window Qorvel; then
    fail "slow device: qorvel showed no main dialog: $(cat "$work/program.err")"
  else
    local main held meter baud took
    main=$(window_titled Qorvel)
    held=$(control_point "$main" 10 10 30 10 412 316)  # the dialog, away from its controls
    click_control "$main" 208 237 63 34 412 316  # Get
    # Whatever can be looked at before the device takes the identification is looked at then.
    if wait_for 30 has_window "Communications Progress" && meter=$(window_titled "Communications Progress") &&
      wait_for 30 test -s "$work/commands.log"; then
      took=$(last_command_ms)  # the identification: its answer is awaited from now on
      baud=$(window_titled "Baud Rate Message")
      # shellcheck disable=SC2086
      click_at "$main" $held
      sleep 0.3
      shot_behind "$shots/wm-slow-get-meter-at-work.png"
      meter_stays_at_work 3 "$meter" "$main" ${baud:+"$baud"}
      xdo key Escape
      cancelled_after=$(($(now_ms) - took))
      shot_taken
      if [ "$cancelled_after" -gt "$cancel_by_ms" ]; then
        stop_program
        stop_aed
        return 2
      fi
      [ -z "$meter_faults" ] || fail "a click on the main dialog: the meter was$meter_faults"
      wait_until $((took + slow_reply_ms)) no_window "Communications Progress" ||
        fail "Escape did not end the get before the device's answer was due"
      sleep 1.5  # a fallback, a second attempt or a message would come now
      [ "$(commands)" = "0c " ] || fail "the device took \"$(commands)\" after the cancelled identification"
      has_window Qorvel10 && fail "a message came after the cancel"
      has_window "Communications Progress" && fail "a meter came up after the cancel"
    else
      fail "slow device: no progress meter came up or no identification reached the device"
    fi
    click_control "$main" 367 275 38 14 412 316  # Exit
  fi
  program_status 60
  local status=$?
  [ "$status" = 0 ] || fail "slow device: qorvel ended with status $status: $(tail -n 5 "$work/program.err")"
  stop_aed
  return 0
}
with_attempts "slow device" slow_get

# 4. the MBat console in factory mode: a click on the held console, then the meter's Cancel.
slow_mbat_test() {
  start_aed current-generation --reply-delay "$slow_reply_ms"
  start_program "$bin/qvtesthost" Qorvel10.Qorvel10x Start3 "" 1
  if ! wait_for 60 has_window "Factory Qorvel"; then
    fail "MBat: no main dialog: $(cat "$work/program.err")"
  else
    local main console held meter cancel took
    main=$(window_titled "Factory Qorvel")
    click_control "$main" 360 293 45 14 412 316  # Run MBAT
    if wait_for 30 has_window "MBat/Auto Test Fixture Control"; then
      console=$(window_titled "MBat/Auto Test Fixture Control")
      held=$(control_point "$console" 170 150 160 20 340 240)  # the console, away from its controls
      click_control "$console" 14 48 146 8 340 240  # the first test of the list
      if wait_for 30 has_window "Communications Progress" && meter=$(window_titled "Communications Progress") &&
        cancel=$(control_point "$meter" 68 56 50 14 186 78) && wait_for 30 test -s "$work/commands.log"; then
        took=$(last_command_ms)
        # shellcheck disable=SC2086
        click_at "$console" $held
        sleep 0.3
        shot_behind "$shots/wm-mbat-meter-at-work.png"
        meter_stays_at_work 3 "$meter" "$console" "$main"
        # shellcheck disable=SC2086
        click_at "$meter" $cancel
        cancelled_after=$(($(now_ms) - took))
        shot_taken
        if [ "$cancelled_after" -gt "$cancel_by_ms" ]; then
          stop_program
          stop_aed
          return 2
        fi
        [ -z "$meter_faults" ] || fail "a click on the console: the meter was$meter_faults"
        wait_until $((took + slow_reply_ms)) no_window "Communications Progress" ||
          fail "the meter's Cancel did not end the test before the device's answer was due"
        sleep 1.5
        [ "$(commands)" = "0c " ] || fail "the device took \"$(commands)\" after the cancelled test"
        has_window "Qorvel10" && fail "a message came after the cancel"
      else
        fail "MBat: no progress meter came up or no identification reached the device"
      fi
      key_in "MBat/Auto Test Fixture Control" Escape
      wait_for 30 no_window "MBat/Auto Test Fixture Control" || fail "MBat: the console stayed"
    else
      fail "MBat: no console"
    fi
    click_control "$main" 367 275 38 14 412 316  # Exit
  fi
  program_status 60
  local status=$?
  [ "$status" = 0 ] || fail "MBat: qvtesthost ended with status $status: $(tail -n 5 "$work/program.err")"
  stop_aed
  return 0
}
with_attempts "MBat" slow_mbat_test

# 5. qorvel's automation run of the MBat test, its meter on the screen: Escape while the device's
# answer to the identification is awaited fails the run aloud.
slow_automation_run() {
  start_aed current-generation --reply-delay "$slow_reply_ms"
  rm -f "$work/run/CmdErrLog.txt"
  start_program "$bin/qorvel" 7 x 1
  local meter took
  if wait_for 60 has_window "Communications Progress" && meter=$(window_titled "Communications Progress") &&
    wait_for 30 test -s "$work/commands.log"; then
    took=$(last_command_ms)
    key_in "Communications Progress" Escape
    cancelled_after=$(($(now_ms) - took))
    if [ "$cancelled_after" -gt "$cancel_by_ms" ]; then
      stop_program
      stop_aed
      return 2
    fi
    wait_until $((took + slow_reply_ms)) no_window "Communications Progress" ||
      fail "automation: Escape did not end the run before the device's answer was due"
  else
    fail "automation: no progress meter came up or no identification reached the device"
  fi
  program_status 60
  local status=$?
  [ "$status" = 3 ] || fail "automation: the cancelled run ended with status $status, not 3"
  grep -q "cancelled" "$work/run/CmdErrLog.txt" 2>/dev/null ||
    fail "automation: the log does not say the run was cancelled: $(cat "$work/run/CmdErrLog.txt" 2>/dev/null)"
  [ "$(commands)" = "0c " ] || fail "automation: the device took \"$(commands)\" after the cancelled identification"
  stop_aed
  return 0
}
with_attempts "automation" slow_automation_run

echo "run took $(($(now_ms) - started)) ms"
if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
