#!/usr/bin/env bash
# How a sweep scales over the cores of this machine: the same sweep of at
# least twice as many runs as cores, of a fixed length, run through
# larvium-sweep (GNU parallel -j N) on 1, 2, 4, 8 and every core, and its
# total simulated bug-ticks a second against one run alone; then the peak
# resident memory of one run.
#
# Usage: bench/sweep_scaling.sh [BUILD_DIR]   (default build/)
# Environment: TICKS (default 20000), RUNS (default 2 x cores), JOBS_LIST
# (default "1 2 4 8 <cores> 1").  The machine should be quiet: every other load
# takes cores from the sweep (the script prints uptime before and after).
set -euo pipefail

BUILD=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
SWEEP=$BUILD/larvium-sweep
LARVIUM=$BUILD/larvium
CORES=$(nproc)
TICKS=${TICKS:-20000}
RUNS=${RUNS:-$((2 * CORES))}
JOBS_LIST=${JOBS_LIST:-"1 2 4 8 $CORES 1"}
T=$(mktemp -d "${TMPDIR:-/tmp}/larvium-scaling.XXXXXX")
trap 'rm -rf "$T"' EXIT

# Bug-ticks of a finished sweep: every bug alive at the end of every tick,
# summed over the runs (each run's statistics hold one line per tick).
bug_ticks() {
  cat "$1"/runs/*/stats.csv | awk -F, '$1 != "tick" { sum += $2 } END { printf "%.0f", sum }'
}

now() { date +%s.%N; }

echo "machine: $CORES cores; sweep: $RUNS runs of $TICKS ticks (seeds 1-$RUNS)"
echo "load before: $(uptime)"
# One job at a time (one run alone, run after run) first and again last, so
# that a change of load during the measurement shows as a difference between
# the two; the baseline is their mean.
levels=()
rates=()
seconds=()
for jobs in $JOBS_LIST; do
  out=$T/j$jobs
  rm -rf "$out"
  "$SWEEP" plan "$out" --seeds "1-$RUNS" --ticks "$TICKS" >/dev/null
  start=$(now)
  "$SWEEP" run "$out" --jobs "$jobs" >/dev/null
  end=$(now)
  total=$(bug_ticks "$out")
  levels+=("$jobs")
  seconds+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }')")
  rates+=("$(awk -v b="$total" -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", b / (e - s) }')")
  rm -rf "$out"
done
one_rate=$(for i in "${!levels[@]}"; do [ "${levels[i]}" = 1 ] && echo "${rates[i]}"; done |
  awk '{ sum += $1; n++ } END { printf "%.0f", sum / n }')
printf '%6s %10s %16s %14s %12s\n' jobs seconds bug-ticks/s "x one run" efficiency
for i in "${!levels[@]}"; do
  awk -v j="${levels[i]}" -v r="${rates[i]}" -v o="$one_rate" -v s="${seconds[i]}" \
    'BEGIN { printf "%6d %10.2f %16.0f %14.2f %12.2f\n", j, s, r, r / o, r / o / j }'
done
echo "load after: $(uptime)"

# Peak resident memory of one run of the same length, and of one run held at
# the world's 4000-bug cap for the same number of ticks.
if [ -x /usr/bin/time ]; then
  mkdir "$T/one"
  (cd "$T/one" && /usr/bin/time -f '%M' -o rss.txt "$LARVIUM" --headless --new --seed 1 \
    --ticks "$TICKS" --stats stats.csv --summary summary.json </dev/null >/dev/null 2>&1)
  echo "peak resident memory of one run: $(($(cat "$T/one/rss.txt") / 1024)) MB" \
    "($(cat "$T/one/rss.txt") kB; greatest population $(awk -F, '$1 != "tick" && $2 > m { m = $2 } END { print m }' "$T/one/stats.csv"))"
else
  echo "peak memory not measured: /usr/bin/time is missing (apt-get install time)"
fi
