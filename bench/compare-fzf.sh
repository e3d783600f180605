#!/usr/bin/env bash
# Times the catalog's fuzzy ranking against `fzf --filter` on the same titles and queries, both
# pinned to one CPU, and prints our time divided by fzf's for each query (below 1: we are faster).
#
# Usage: bench/compare-fzf.sh [RUNS]   (RUNS: timed runs per measurement, the best counts; default 5)
# Builds the title tool in build/bench (Release) when it is missing.
set -euo pipefail

cd "$(dirname "$0")/.."
runs=${1:-5}
tool=build/bench/bench/catalog_titles
queries=("c" "pull" "gc" "report draft" "resume" "zqxj")

command -v fzf >/dev/null || { echo "fzf is not installed (apt-get install fzf)" >&2; exit 1; }
if [ ! -x "$tool" ]; then
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWIVRA_BUILD_TESTS=OFF -DSWIVRA_BUILD_BENCH=ON >/dev/null
  cmake --build build/bench -j2 --target catalog_titles >/dev/null
fi

# One CPU for both tools; Go also reads GOMAXPROCS.
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c 0)
fi
export GOMAXPROCS=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" generate 10000 >"$work/titles-10k.txt"
"$tool" generate 1000000 >"$work/titles-1m.txt"

# Best wall time of $runs runs of a command reading INPUT, in seconds, output discarded.
best_time() {
  local input=$1 best="" start end elapsed
  shift
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" <"$input" >/dev/null 2>&1 || true  # fzf exits with 1 when nothing matches
    end=$(date +%s%N)
    elapsed=$((end - start))
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then
      best=$elapsed
    fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.4f", ns / 1e9 }'
}

# Our tool's own report of decoding and scoring time per title, the best of $runs runs.
best_scoring_ns() {
  for _ in $(seq "$runs"); do
    "${pin[@]}" "$tool" filter "$1" "$2" 2>&1 >/dev/null | sed -n 's/.*(\([0-9.]*\) ns a line).*/\1/p'
  done | sort -g | sed -n 1p
}

# Whole runs of both programs (start-up, reading, ranking, printing), and, from our tool's own
# report, the time spent decoding and scoring alone.
printf '%-7s %-14s %9s %9s %8s %8s %8s %9s\n' titles query "fzf hits" "our hits" "fzf s" "ours s" ratio "ns/title"
for set in 10k 1m; do
  file="$work/titles-$set.txt"
  count=$(wc -l <"$file")
  for query in "${queries[@]}"; do
    fzf_s=$(best_time "$file" "${pin[@]}" fzf --filter "$query")
    ours_s=$(best_time /dev/null "${pin[@]}" "$tool" filter "$query" "$file")
    fzf_matches=$({ "${pin[@]}" fzf --filter "$query" <"$file" || true; } | wc -l)
    our_matches=$("${pin[@]}" "$tool" filter "$query" "$file" 2>/dev/null | wc -l)
    scoring_ns=$(best_scoring_ns "$query" "$file")
    awk -v set="$set" -v q="\"$query\"" -v fm="$fzf_matches" -v om="$our_matches" -v f="$fzf_s" -v o="$ours_s" \
      -v ns="$scoring_ns" 'BEGIN { printf "%-7s %-14s %9d %9d %8.4f %8.4f %8.2f %9.0f\n", set, q, fm, om, f, o, o / f, ns }'
  done
done
