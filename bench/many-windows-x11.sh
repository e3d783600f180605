#!/usr/bin/env bash
# A thousand windows on the virtual desktop (scripts/run-desktop.sh): how long the window manager
# takes to manage them, how long after it our backend lists them all, and the real HUD over all of
# them (XTest Alt+Tab to its first frame, twenty sessions, each switching). Run once without the
# taskbar (openbox only) and once with tint2, so a slow desktop shows as the desktop's time, not
# ours. Too slow for the test suite (tens of seconds on a shared 2-core machine).
#
# Usage: bench/many-windows-x11.sh [WINDOWS]   (default 1000)
# Builds the Release end-to-end program (build/release-e2e) when it is missing.
set -euo pipefail

cd "$(dirname "$0")/.."
windows=${1:-1000}
build=${SWIVRA_RELEASE_E2E_BUILD:-build/release-e2e}
program=$build/app/app_panels_e2e_tests

if [ -z "${SWIVRA_ON_DESKTOP:-}" ]; then
  command -v xprop >/dev/null || { echo "xprop is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
  if [ ! -x "$program" ] || [ ! -x "$build/backends/x11/swivra_x11_test_client" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWIVRA_BUILD_TESTS=ON >/dev/null
    cmake --build "$build" -j2 --target app_panels_e2e_tests swivra_x11_test_client >/dev/null
  fi
  for panel in --no-panel ""; do
    if [ -n "$panel" ]; then echo "== $windows windows, openbox without a taskbar"; else echo "== $windows windows, openbox and tint2"; fi
    # shellcheck disable=SC2086
    SWIVRA_ON_DESKTOP=1 scripts/run-desktop.sh --bare $panel -- "$0" "$windows"
  done
  exit 0
fi

work=$(mktemp -d)
watcher=""
cleanup() {
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The window manager's list: when it first holds every window (milliseconds since the epoch).
(
  while :; do
    count=$(xprop -root -notype _NET_CLIENT_LIST_STACKING 2>/dev/null | tr ',' '\n' | grep -c 0x || true)
    if [ "$count" -ge "$windows" ]; then
      echo $(( $(date +%s%N) / 1000000 )) >"$work/managed"
      break
    fi
    sleep 0.1
  done
) &
watcher=$!

SWIVRA_E2E_EXTRA_WINDOWS=$windows SWIVRA_E2E_SESSIONS=20 \
  "$program" --gtest_filter='HudOnX11.TheHudShows*' >"$work/test.log" 2>&1 || {
  echo "the HUD did not work over $windows windows:"
  grep -E "Failure|Expected|Which|session" "$work/test.log" | head -20
  exit 1
}
wait "$watcher" 2>/dev/null || true
watcher=""

line=$(grep "windows: the client started" "$work/test.log")
started=$(echo "$line" | sed -E 's/.*started at ([0-9]+).*/\1/')
listed=$(echo "$line" | sed -E 's/.*listed by us at ([0-9]+).*/\1/')
managed=$(cat "$work/managed" 2>/dev/null || echo "")
if [ -n "$managed" ]; then
  echo "window manager: all $windows managed $(( managed - started )) ms after the client started"
  echo "our backend:    all listed $(( listed - started )) ms after it ($(( listed - managed )) ms after the window manager;" \
    "the watcher polls every 100 ms)"
else
  echo "our backend:    all listed $(( listed - started )) ms after the client started"
fi
grep "first HUD frame" "$work/test.log"
server=$(ps -o rss= -C Xvfb | head -1)
echo "X server resident: $(( server / 1024 )) MB; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
