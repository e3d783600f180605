#!/usr/bin/env bash
# Starts Swivra (build/app/app/swivra) and runs until Ctrl-C.
#
# With a DISPLAY: Swivra on that desktop (the X11 backend when the display answers).
# With none: a virtual X11 desktop of its own first (scripts/run-desktop.sh: two monitors,
# openbox, tint2, xterm, xclock, xeyes and windows of our test client), then Swivra on it; after
# start an Alt+Tab is injected and pictures of the screen are kept in build/run/ (paths printed).
#
#   SWIVRA_PLATFORM=sim   the simulated desktop instead, with a guided tour (pictures in build/run/)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary="${SWIVRA_BINARY:-$root/build/app/app/swivra}"
client="${SWIVRA_TEST_CLIENT:-$root/build/app/backends/x11/swivra_x11_test_client}"
run_dir="$root/build/run"
mkdir -p "$run_dir"

# Inside the virtual desktop: Swivra, one injected Alt+Tab with pictures, then wait.
if [ "${1:-}" = "--inside" ]; then
  "$binary" &
  swivra=$!
  trap 'kill $swivra 2>/dev/null || true; wait $swivra 2>/dev/null || true' EXIT
  trap 'exit 130' INT TERM
  sleep 4
  shot() {
    import -window root "$run_dir/$1.png" 2>/dev/null && echo "run: $run_dir/$1.png"
  }
  shot 01-desktop
  xdotool keydown alt key Tab
  sleep 0.6
  shot 02-alt-tab
  xdotool key Tab
  sleep 0.4
  shot 03-alt-tab-step
  xdotool keyup alt
  sleep 0.6
  shot 04-released
  echo "run: Swivra is running on the virtual desktop $DISPLAY; Ctrl-C ends both"
  wait $swivra
  exit 0
fi

if [ "${SWIVRA_PLATFORM:-}" = "sim" ]; then
  if [ -z "${DISPLAY:-}" ]; then
    echo "run: simulated desktop on a virtual display; a tour holds Option-Tab every few seconds (pictures: ${SWIVRA_SIM_DEMO:-$run_dir})"
    exec "$root/testing/with-xvfb.sh" env SWIVRA_SIM_DEMO="${SWIVRA_SIM_DEMO:-$run_dir}" "$binary"
  fi
  export SWIVRA_SIM_DEMO="${SWIVRA_SIM_DEMO:-$run_dir}"
  echo "run: simulated desktop; a tour holds Option-Tab every few seconds (pictures: $SWIVRA_SIM_DEMO)"
  exec "$binary"
fi

if [ -n "${DISPLAY:-}" ]; then
  echo "run: Swivra on $DISPLAY; Ctrl-C ends it"
  exec "$binary"
fi

echo "run: starting a virtual desktop; pictures of the screen go to $run_dir"
exec "$root/scripts/run-desktop.sh" --client "$client" -- bash "$0" --inside
