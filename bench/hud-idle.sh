#!/usr/bin/env bash
# The running application's resident memory with the HUD shown once and 50 windows with
# thumbnails, then the CPU time it uses over 10 s while the HUD is hidden and nothing changes.
# START_HIDDEN=0 measures with the studio window open (its 4-second refresh then runs).
#   bash bench/hud-idle.sh [path to the swivra program]   (default: build/bench/app/swivra)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary="${1:-$root/build/bench/app/swivra}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A desktop of 10 applications with 5 windows each.
{
  echo '{ "version": 1, "ownApplication": { "pid": 9999, "bundleIdentifier": "com.calderra.swivra" },'
  echo '  "screens": [ { "frame": [0, 0, 1512, 982] } ], "permissions": { "accessibility": true, "screenRecording": true },'
  echo '  "pointer": [756, 500], "applications": ['
  for a in $(seq 1 10); do
    [ "$a" -gt 1 ] && echo ','
    printf '{ "pid": %d, "name": "App %d", "bundleIdentifier": "com.example.app%d", "iconColor": "#4dabf7", "windows": [' \
      $((400 + a)) "$a" "$a"
    for w in $(seq 1 5); do
      [ "$w" -gt 1 ] && printf ','
      printf '{ "windowNumber": %d, "title": "App %d window %d", "frame": [%d, %d, 900, 600], "color": "#5c7cfa" }' \
        $((a * 100 + w)) "$a" "$w" $((40 + 10 * w)) $((40 + 10 * a))
    done
    printf ']}'
  done
  echo '], "frontmost": 401 }'
} >"$work/desktop.json"

cat >"$work/measure.sh" <<'INNER'
set -euo pipefail
binary=$1; scenario=$2
SWIVRA_PLATFORM=sim SWIVRA_SIM_SCENARIO="$scenario" SWIVRA_SIM_DEMO=- SWIVRA_SIM_DEMO_PERIOD=0 \
  SWIVRA_START_HIDDEN="${START_HIDDEN:-1}" XDG_CONFIG_HOME="$(dirname "$scenario")/config" "$binary" >/dev/null 2>&1 &
pid=$!
# The tour opens the HUD once and shows the Dock strip; then everything rests.
sleep 8
rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "resident memory after the HUD was shown with 50 windows: $((rss / 1024)) MB ($rss kB)"
echo "CPU ticks over 10 s with the HUD hidden: $((after - before)) (at $(getconf CLK_TCK) per second)"
INNER
bash "$root/testing/with-xvfb.sh" bash "$work/measure.sh" "$binary" "$work/desktop.json"
