#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, with Qt Quick's software renderer, so that
# tests of the views pass on a machine without a display. Xvfb picks a free display number itself
# (-displayfd), so any number of these may run at once. Exits with the command's status.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 command [args...]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-xvfb: Xvfb is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

workdir=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$workdir"
}
trap cleanup EXIT

mkfifo "$workdir/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
display=""
if ! read -r -t 20 display <"$workdir/display" || [ -z "$display" ]; then
  echo "with-xvfb: the virtual display did not start" >&2
  cat "$workdir/xvfb.log" >&2 || true
  exit 1
fi

export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export QT_QUICK_BACKEND=software
# One render loop on the main thread: animations advance only under the tests' own clock.
export QSG_RENDER_LOOP=basic
unset WAYLAND_DISPLAY

status=0
"$@" || status=$?
exit $status
