#!/usr/bin/env bash
# Times the X11 backend against the tools people use for the same work, in the same run, on a
# virtual desktop of its own (scripts/run-desktop.sh: Xvfb, openbox, tint2):
#   - listing 200 windows: our copyWindowList (kept current, no round trip) and a cold listing on a
#     new connection, against `wmctrl -lGp`;
#   - one 1280 x 800 window as a 560-pixel thumbnail, against `import -window ID -resize 560x`;
#   - 20 and 50 thumbnails at once, resident memory after them, CPU time while idle.
# Prints the median times and the ratios (below 1: we are faster).
#
# Usage: bench/compare-x11.sh [RUNS]   (RUNS: runs of each outside tool; default 20)
# SWIVRA_BENCH_IDLE_SECONDS: how long the idle CPU reading lasts (default 60).
# Builds the benchmark (build/bench, Release) when it is missing.
set -euo pipefail

cd "$(dirname "$0")/.."
runs=${1:-20}
bench=build/bench/bench/x11_bench
client=build/bench/backends/x11/swivra_x11_test_client

if [ -z "${SWIVRA_ON_DESKTOP:-}" ]; then
  for tool in wmctrl import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
  done
  if [ ! -x "$bench" ] || [ ! -x "$client" ]; then
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWIVRA_BUILD_TESTS=OFF -DSWIVRA_BUILD_BENCH=ON >/dev/null
    cmake --build build/bench -j2 --target x11_bench swivra_x11_test_client >/dev/null
  fi
  SWIVRA_ON_DESKTOP=1 exec scripts/run-desktop.sh --bare -- "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# start_client OUTPUT ARGS...: starts our test client and waits for its "ready" line.
start_client() {
  local out=$1
  shift
  "$client" "$@" >"$out" &
  pids+=($!)
  for _ in $(seq 1 600); do
    grep -q ready "$out" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "the test client did not start" >&2
  exit 1
}

start_client "$work/many" --windows 199 --size 320x200 --skip-taskbar --title Listed
start_client "$work/big" --size 1280x800 --color 3366aa --title Big
big=$(awk '{print $2}' "$work/big")
listed=$(wmctrl -lGp | wc -l)
echo "desktop: $listed windows listed by wmctrl, the 1280x800 one is $big"

# median_ms COMMAND...: the median wall time of RUNS runs, in milliseconds.
median_ms() {
  local times=()
  for _ in $(seq 1 "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( end - start )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]/1e6}'
}

wmctrl_ms=$(median_ms wmctrl -lGp)
import_ms=$(median_ms import -window "$big" -resize 560x "$work/thumb.png")

SWIVRA_BENCH_WINDOW=$big SWIVRA_BENCH_IDLE_SECONDS=${SWIVRA_BENCH_IDLE_SECONDS:-60} \
  "$bench" --benchmark_format=json --benchmark_repetitions=5 --benchmark_report_aggregates_only=true >"$work/ours.json"

python3 - "$work/ours.json" "$wmctrl_ms" "$import_ms" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
wmctrl, imp = float(sys.argv[2]), float(sys.argv[3])
unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
ours = {}
for b in data["benchmarks"]:
    name = b.get("run_name", b["name"])
    if b.get("aggregate_name", "median") != "median" and b.get("run_type") == "aggregate":
        continue
    ours[name.split("/")[0]] = b
def ms(name):
    b = ours[name]
    return b["real_time"] * unit[b["time_unit"]]
print(f"listing:   copyWindowList {ms('BM_CopyWindowList'):.4f} ms ({ours['BM_CopyWindowList'].get('windows', 0):.0f} windows, 0 round trips)"
      f"  cold {ms('BM_ConnectAndReadList'):.2f} ms  wmctrl -lGp {wmctrl:.2f} ms"
      f"  ratio {ms('BM_CopyWindowList') / wmctrl:.5f} (cold {ms('BM_ConnectAndReadList') / wmctrl:.3f})")
print(f"thumbnail: one 1280x800 at 560 px {ms('BM_OneThumbnail560'):.3f} ms  import {imp:.1f} ms"
      f"  ratio {ms('BM_OneThumbnail560') / imp:.5f} (1/{imp / ms('BM_OneThumbnail560'):.0f})")
print(f"batches:   20 thumbnails {ms('BM_TwentyThumbnails560'):.2f} ms, 50 thumbnails {ms('BM_FiftyThumbnails560'):.2f} ms,"
      f" resident {ours['BM_FiftyThumbnails560'].get('rss_MB', 0):.1f} MB after them")
idle = ours["BM_IdleCpu"]
print(f"idle:      {idle.get('cpu_ticks', 0):.1f} CPU ticks over {idle.get('seconds', 0):.0f} s")
PY
