#!/usr/bin/env bash
# Swivra runs with its studio window on an X server of its own, which goes away while the program
# is asked to end (as when a desktop session ends): the program ends (status 1, or 0 when the quit
# wins) within a few seconds and says only that the connection broke, with no teardown of the main
# thread's objects from another thread (they complain that their timers are stopped from another
# thread). The Qt Quick renderer is left as on a desktop (threaded, GL): its render thread is
# where Xlib usually finds out. The race is real, so a fault shows in about half of the runs.
#   scripts/check-x-server-loss.sh <swivra program>
set -euo pipefail
program=$1
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export HOME="$scratch/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QUICK_BACKEND QSG_RENDER_LOOP QT_QPA_PLATFORM SWIVRA_START_HIDDEN
export SWIVRA_PLATFORM=x11 ASAN_OPTIONS=detect_leaks=0
xvfb="" swivra=""
cleanup() {
  [ -n "$swivra" ] && kill -9 "$swivra" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
wait_for() { # condition, seconds
  for _ in $(seq 1 $(( $2 * 10 ))); do eval "$1" && return 0; sleep 0.1; done
  return 1
}

mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset +extension Composite +extension RANDR \
  3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
read -r -t 20 number <"$scratch/display" || { echo "x-server-loss: no virtual display"; exit 1; }
export DISPLAY=":$number"

"$program" >"$scratch/swivra.log" 2>&1 &
swivra=$!
wait_for 'xdotool search --onlyvisible --name "by Calderra" >/dev/null 2>&1' 60 \
  || { echo "x-server-loss: the studio window never showed"; cat "$scratch/swivra.log"; exit 1; }
sleep 1 # a few frames rendered

# As at the end of a desktop session: the clients are asked to end and the server goes.
kill -TERM "$swivra" 2>/dev/null || true
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=""
status=0
wait_for '! kill -0 "$swivra" 2>/dev/null' 20 || { echo "x-server-loss: still running 20 s after the server went"; exit 1; }
wait "$swivra" || status=$?
swivra=""
if grep -E "from another thread|AddressSanitizer|runtime error" "$scratch/swivra.log"; then
  echo "x-server-loss: the program was torn down from another thread when the server went"; cat "$scratch/swivra.log"
  exit 1
fi
case $status in
  0|1) echo "x-server-loss: ok (status $status)" ;;
  *) echo "x-server-loss: ended with status $status"; cat "$scratch/swivra.log"; exit 1 ;;
esac
