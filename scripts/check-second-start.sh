#!/usr/bin/env bash
# A second start of Swivra hands over to the running one, which brings back one studio window,
# and ends at once with status 0. Runs on the display it is given (testing/with-xvfb.sh).
#   scripts/check-second-start.sh <swivra program>
set -euo pipefail
program=$1
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export SWIVRA_PLATFORM=sim SWIVRA_START_HIDDEN=1 ASAN_OPTIONS=detect_leaks=0
first=""
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

studio_windows() { xdotool search --onlyvisible --name "by Calderra" 2>/dev/null | wc -l; }
wait_for() { # condition, seconds
  for _ in $(seq 1 $(( $2 * 10 ))); do eval "$1" && return 0; sleep 0.1; done
  return 1
}

"$program" >"$scratch/first.log" 2>&1 &
first=$!
wait_for '[ -S "$XDG_RUNTIME_DIR/swivra.socket" ]' 30 || { echo "second-start: the first instance never listened"; exit 1; }
[ "$(studio_windows)" = 0 ] || { echo "second-start: started in the tray, yet a studio window shows"; exit 1; }

for round in 1 2; do
  output=$(timeout 20 "$program" 2>&1) || { echo "second-start: start $round did not end with 0"; exit 1; }
  echo "$output" | grep -q "already running" || { echo "second-start: start $round did not hand over: $output"; exit 1; }
  wait_for '[ "$(studio_windows)" = 1 ]' 20 || { echo "second-start: after start $round, $(studio_windows) studio windows"; exit 1; }
done
kill -0 "$first" || { echo "second-start: the first instance ended"; exit 1; }
echo "second-start: ok (one studio window after two further starts)"
