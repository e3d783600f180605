#!/usr/bin/env bash
# Times the catalog's fuzzy ranking against `fzf --filter` on the same titles and queries, both
# pinned to one CPU, whole process each (start-up, reading, ranking, printing). The two tools take
# turns run by run, so that a slow spell of a shared machine falls on both alike; each run's time
# of ours is divided by the fzf run next to it, and the median of those ratios is printed (below
# 1: we are faster), with the median times. Title sets of 10k, 100k and 1M lines show how the
# time grows with the input.
#
# The two tools rank differently (their scores differ, and fzf matches a subsequence where we
# also need no more than that), so the lines they print may differ: "same" says whether they
# matched the same set of lines, otherwise how many lines only fzf and only we matched.
#
# Usage: bench/compare-fzf.sh [RUNS]   (RUNS: timed runs of each tool per measurement; default 7)
# Builds the title tool in build/bench (Release) when it is missing. CPU: $SWIVRA_BENCH_CPU or 1.
set -euo pipefail

cd "$(dirname "$0")/.."
runs=${1:-7}
cpu=${SWIVRA_BENCH_CPU:-1}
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
  pin=(taskset -c "$cpu")
fi
export GOMAXPROCS=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sets=(10k 100k 1m)
declare -A counts=([10k]=10000 [100k]=100000 [1m]=1000000)
for set in "${sets[@]}"; do
  "$tool" generate "${counts[$set]}" >"$work/titles-$set.txt"
done

# Wall time of one command in nanoseconds, output discarded; reads standard input from $1.
run_ns() {
  local input=$1 start end
  shift
  start=$(date +%s%N)
  "$@" <"$input" >/dev/null 2>&1 || true  # fzf exits with 1 when nothing matches
  end=$(date +%s%N)
  echo $((end - start))
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-5s %-14s %9s %9s %-18s %9s %9s %7s %9s\n' titles query "fzf hits" "our hits" "lines" "fzf s" "ours s" ratio "ns/title"
for set in "${sets[@]}"; do
  file="$work/titles-$set.txt"
  count=${counts[$set]}
  for query in "${queries[@]}"; do
    : >"$work/fzf-times"
    : >"$work/our-times"
    : >"$work/ratios"
    for run in $(seq "$runs"); do
      if [ $((run % 2)) -eq 1 ]; then
        f=$(run_ns "$file" "${pin[@]}" fzf --filter "$query")
        o=$(run_ns /dev/null "${pin[@]}" "$tool" filter "$query" "$file")
      else
        o=$(run_ns /dev/null "${pin[@]}" "$tool" filter "$query" "$file")
        f=$(run_ns "$file" "${pin[@]}" fzf --filter "$query")
      fi
      echo "$f" >>"$work/fzf-times"
      echo "$o" >>"$work/our-times"
      awk -v o="$o" -v f="$f" 'BEGIN { printf "%.6f\n", o / f }' >>"$work/ratios"
    done
    { "${pin[@]}" fzf --filter "$query" <"$file" || true; } | sort -u >"$work/fzf-lines"
    "${pin[@]}" "$tool" filter "$query" "$file" 2>"$work/our-report" | sort -u >"$work/our-lines"
    fzf_hits=$({ "${pin[@]}" fzf --filter "$query" <"$file" || true; } | wc -l)
    our_hits=$(sed -n 's/.*, \([0-9]*\) matches$/\1/p' "$work/our-report")
    scoring_ns=$(sed -n 's/.*(\([0-9.]*\) ns a line).*/\1/p' "$work/our-report")
    only_fzf=$(comm -23 "$work/fzf-lines" "$work/our-lines" | wc -l)
    only_ours=$(comm -13 "$work/fzf-lines" "$work/our-lines" | wc -l)
    if [ "$only_fzf" -eq 0 ] && [ "$only_ours" -eq 0 ]; then
      lines=same
    else
      lines="DIFFER -$only_fzf/+$only_ours"
    fi
    fzf_s=$(median <"$work/fzf-times")
    our_s=$(median <"$work/our-times")
    ratio=$(median <"$work/ratios")
    awk -v set="$set" -v q="\"$query\"" -v fm="$fzf_hits" -v om="$our_hits" -v l="$lines" -v f="$fzf_s" \
      -v o="$our_s" -v r="$ratio" -v ns="$scoring_ns" \
      'BEGIN { printf "%-5s %-14s %9d %9d %-18s %9.4f %9.4f %7.3f %9.0f\n", set, q, fm, om, l, f / 1e9, o / 1e9, r, ns }'
  done
done
echo "lines: DIFFER -a/+b means a lines only fzf matched and b lines only we matched."
