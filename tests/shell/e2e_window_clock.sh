#!/usr/bin/env bash
# End-to-end test of the paced window's clock: one simulated minute, 1,092
# ticks, runs in the viewport of a real window in at most 61 s of wall time
# (60 s at 18.2 ticks a second, and the food regrowths every 128 ticks take
# nothing from it), and the program wakes at most 60 times a second meanwhile.
# The figures are printed beside those of a bare SDL program that only
# presents at the same size and rate (bench_present_floor), when it is built.
#
#   tests/shell/e2e_window_clock.sh path/to/larvium
set -euo pipefail
NAME=e2e_window_clock
# shellcheck source=tests/shell/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

exe=$(readlink -f "${1:?usage: e2e_window_clock.sh path/to/larvium}")
floor="$(dirname "$exe")/bench/bench_present_floor"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
inside_xvfb_run || rerun_under_xvfb 1280x1024x24 "$0" "$exe"

work=$(mktemp -d)
pid=""
cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

lines() { csv_lines stats.csv; }
# Voluntary context switches of the main thread: each is a sleep ended by a
# wake-up.
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }

"$exe" --new --seed 7 --nosound --scale 2 --ticks 1092 --summary summary.json \
  --stats stats.csv >out.txt 2>err.txt </dev/null &
pid=$!
win=$(wait_for_window "$pid")
[[ -n "$win" ]] || fail "no window appeared"
for _ in $(seq 120); do
  (( $(lines) > 1 )) && break
  # The title picture and the new map's question, each answered by a key.
  win=$(xdotool search --pid "$pid" --name '^Larvium$' 2>/dev/null | tail -n1 || true)
  xdotool key --window "$win" y 2>/dev/null || true
  sleep 0.5
done
(( $(lines) > 1 )) || fail "no tick ran"

# From tick 20 to tick 1000: seven food regrowths fall inside.
while (( $(lines) < 21 )); do sleep 0.05; done
w0=$(wakeups "$pid"); t0=$(date +%s.%N)
while (( $(lines) < 1001 )) && kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
w1=$(wakeups "$pid"); t1=$(date +%s.%N)
wait_for_exit "the program did not end after its 1,092 ticks"
(( rc == 0 )) || fail "exit code $rc"

wall=$(sed -n 's/.*"wall_seconds": *\([0-9.]*\).*/\1/p' summary.json)
ticks=$(sed -n 's/.*"ticks_run": *\([0-9]*\).*/\1/p' summary.json)
[[ -n "$wall" ]] || fail "no wall_seconds in the summary"
rate=$(awk -v a="$w0" -v b="$w1" -v s="$t0" -v e="$t1" 'BEGIN { printf "%.1f", (b - a) / (e - s) }')

floorText="(no bench_present_floor built)"
if [[ -x "$floor" ]]; then
  "$floor" 640 480 surface 12 >/dev/null 2>&1 &
  fpid=$!
  sleep 1
  f0=$(wakeups "$fpid"); s0=$(date +%s.%N)
  sleep 10
  f1=$(wakeups "$fpid"); s1=$(date +%s.%N)
  wait "$fpid" 2>/dev/null || true
  floorText="floor $(awk -v a="$f0" -v b="$f1" -v s="$s0" -v e="$s1" \
    'BEGIN { printf "%.1f", (b - a) / (e - s) }') wake-ups a second"
fi
echo "e2e_window_clock: ${ticks:-?} ticks in $wall s of wall time," \
  "$rate wake-ups a second in the viewport; $floorText"
awk -v w="$wall" 'BEGIN { exit !(w <= 61) }' || fail "1,092 ticks took $wall s (at most 61)"
awk -v r="$rate" 'BEGIN { exit !(r <= 60) }' || fail "$rate wake-ups a second (at most 60)"
echo "e2e_window_clock: passed"
