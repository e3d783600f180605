#!/usr/bin/env bash
# Starts Swivra (build/app/app/swivra). With no DISPLAY it first starts a virtual display and a
# window manager of its own, and saves what is on screen under build/run/. Runs until Ctrl-C.
#
#   SWIVRA_PLATFORM   the desktop: sim (the simulated desktop, with a guided tour) is the default
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary="${SWIVRA_BINARY:-$root/build/app/app/swivra}"
run_dir="$root/build/run"
mkdir -p "$run_dir"
export SWIVRA_PLATFORM="${SWIVRA_PLATFORM:-sim}"

children=()
cleanup() {
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

if [ -z "${DISPLAY:-}" ]; then
  # The sample simulated desktop's primary display is 1512 × 982 points.
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1512x982x24 -nolisten tcp +extension Composite +extension RANDR \
    3>"$fifo" 2>"$run_dir/xvfb.log" &
  children+=($!)
  read -r -t 20 number <"$fifo" || { echo "run: the virtual display did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
  if command -v openbox >/dev/null 2>&1; then
    openbox >"$run_dir/openbox.log" 2>&1 &
    children+=($!)
  fi
  echo "run: virtual display $DISPLAY; pictures of the screen go to $run_dir"
  export QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}"
fi

if [ "$SWIVRA_PLATFORM" = "sim" ]; then
  # Nothing on the simulated desktop answers the real keyboard: a tour presses the keys.
  export SWIVRA_SIM_DEMO="${SWIVRA_SIM_DEMO:-$run_dir}"
  echo "run: simulated desktop; a tour holds Option-Tab every few seconds (pictures: $SWIVRA_SIM_DEMO)"
fi
echo "run: Swivra is running; Ctrl-C ends it"
"$binary" &
children+=($!)
wait "${children[-1]}"
