#!/usr/bin/env bash
# Whether the Dock preview works over the Debian panels other than tint2: for each of xfce4-panel
# (its panel moved to the bottom edge) and plank that is installed, a virtual desktop of its own
# (scripts/run-desktop.sh, without tint2) with that panel and a session bus, and the real-panel test
# that rests the pointer on the window's button and expects the Dock strip beside it. A panel that
# is not installed is skipped (neither is needed by the test suite).
#
# Usage: scripts/check-dock-panels.sh [BUILD_DIR]   (default build/test; it needs app_panels_e2e_tests)
set -euo pipefail

cd "$(dirname "$0")/.."
if [ "${1:-}" = "--inside" ]; then
  panel=$2 program=$3
  scratch=$(mktemp -d)
  export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config"
  trap 'kill "$panel_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
  "$panel" >"$scratch/panel.log" 2>&1 &
  panel_pid=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_CLIENT_LIST 2>/dev/null | tr ',#' '\n\n' | grep -o '0x[0-9a-f]*' | while read -r w; do
      xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null
    done | grep -q _NET_WM_WINDOW_TYPE_DOCK && break
    sleep 0.1
  done
  if [ "$panel" = xfce4-panel ]; then
    # Its first start puts the panel at the top, outside the band the Dock is looked for in.
    xfconf-query -c xfce4-panel -p /panels/panel-1/position -s "p=8;x=640;y=1000"
    sleep 1
  fi
  "$program" --gtest_filter='HudOnX11.RestingOnATaskbarButtonOpensTheStrip' >"$scratch/test.log" 2>&1 && exit 0
  grep -E "Failure|Expected|Value|names where" "$scratch/test.log" | head -6
  exit 1
fi

build=${1:-build/test}
program=$build/app/app_panels_e2e_tests
[ -x "$program" ] || { echo "no $program (build the target app_panels_e2e_tests)" >&2; exit 1; }
failed=0
for panel in xfce4-panel plank; do
  if ! command -v "$panel" >/dev/null 2>&1; then
    echo "$panel: skipped (not installed)"
    continue
  fi
  if timeout 300 scripts/run-desktop.sh --bare --no-panel -- dbus-run-session -- "$0" --inside "$panel" "$(realpath "$program")"; then
    echo "$panel: the Dock strip opens over its button"
  else
    echo "$panel: FAILED"
    failed=1
  fi
done
exit $failed
