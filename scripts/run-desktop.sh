#!/usr/bin/env bash
# A virtual X11 desktop: Xvfb (Composite and RandR on) split into two monitors, openbox with a
# configuration that leaves Alt+Tab free, tint2 as the taskbar, and real X clients.
#
#   scripts/run-desktop.sh                      desktop with clients; prints DISPLAY, runs until Ctrl-C
#   scripts/run-desktop.sh -- COMMAND [ARGS]    runs COMMAND on it, exits with its status
#   scripts/run-desktop.sh --bare -- COMMAND    no clients (the end-to-end tests start their own)
#
# Options: --bare (no clients), --no-panel (no tint2), --size WxH (whole screen, default
# 2560x1024: two 1280x1024 monitors side by side), --client PATH (our test client, started with
# a few windows of hostile titles when given).
# Needs: Xvfb, openbox, tint2, xrandr, xterm, xclock, xeyes (scripts/install-deps.sh).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bare=0
panel=1
size=2560x1024
client=""
while [ $# -gt 0 ]; do
  case "$1" in
    --bare) bare=1; shift ;;
    --no-panel) panel=0; shift ;;
    --size) size=$2; shift 2 ;;
    --client) client=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done

for tool in Xvfb openbox xrandr; do
  command -v "$tool" >/dev/null 2>&1 || { echo "run-desktop: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

workdir=$(mktemp -d)
pids=()
cleanup() {
  local i
  for (( i=${#pids[@]}-1; i>=0; i-- )); do
    kill "${pids[$i]}" 2>/dev/null || true
  done
  for (( i=${#pids[@]}-1; i>=0; i-- )); do
    wait "${pids[$i]}" 2>/dev/null || true
  done
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkfifo "$workdir/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset +extension Composite +extension RANDR \
  3>"$workdir/display" 2>"$workdir/xvfb.log" &
pids+=($!)
display=""
if ! read -r -t 20 display <"$workdir/display" || [ -z "$display" ]; then
  echo "run-desktop: the virtual display did not start" >&2
  cat "$workdir/xvfb.log" >&2 || true
  exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

# Two monitors side by side on the one virtual screen; the left one is primary.
width=${size%x*}
height=${size#*x}
half=$((width / 2))
xrandr --setmonitor left "${half}/300x${height}/240+0+0" screen >/dev/null 2>&1 || true
xrandr --setmonitor right "$((width - half))/300x${height}/240+${half}+0" none >/dev/null 2>&1 || true

# Waits up to 10 s for the root window to carry the property $1.
wait_for_root_property() {
  for _ in $(seq 1 200); do
    if xprop -root "$1" 2>/dev/null | grep -q "window id"; then
      return
    fi
    sleep 0.05
  done
}

openbox --config-file "$here/desktop/openbox-rc.xml" >"$workdir/openbox.log" 2>&1 &
pids+=($!)
# The window manager is up once it names its check window on the root.
wait_for_root_property _NET_SUPPORTING_WM_CHECK

if [ "$panel" = 1 ] && command -v tint2 >/dev/null 2>&1; then
  tint2 -c "$here/desktop/tint2rc" >"$workdir/tint2.log" 2>&1 &
  pids+=($!)
  wait_for_root_property _NET_CLIENT_LIST
fi

if [ "$bare" = 0 ]; then
  for program in "xterm -T Terminal" "xclock" "xeyes"; do
    if command -v "${program%% *}" >/dev/null 2>&1; then
      $program >/dev/null 2>&1 &
      pids+=($!)
    fi
  done
  if [ -n "$client" ] && [ -x "$client" ]; then
    "$client" --title "A window with a long title $(printf 'long %.0s' $(seq 1 40))" >/dev/null &
    pids+=($!)
    "$client" --title "" >/dev/null &
    pids+=($!)
    "$client" --title "Merhaba dünya — 你好，世界 — Привет" >/dev/null &
    pids+=($!)
    "$client" --title "Settings" --dialog >/dev/null &
    pids+=($!)
    "$client" --title "Will not close" --ignore-close >/dev/null &
    pids+=($!)
  fi
fi

if [ $# -gt 0 ]; then
  status=0
  "$@" || status=$?
  exit $status
fi
echo "Virtual desktop on DISPLAY=$DISPLAY (two monitors). Ctrl-C stops it."
wait "${pids[0]}"
