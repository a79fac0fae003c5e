#!/usr/bin/env bash
# What the experiment outputs cost a headless run: the same seeded run with
# only a summary, with --stats-every 100 --genes, and with --stats-every 1
# --genes, interleaved round by round so that the machine's load falls on all
# alike.  Each run's speed is the summary's ticks_per_second (the main loop's
# own wall-clock time); a fourth run with no output at all is timed from
# outside, start-up included, against the summary-only run timed the same way.
#
#   bench/experiment_outputs.sh [build/larvium] [ticks] [rounds] [seed]
set -euo pipefail
exe=$(realpath "${1:-build/larvium}")
ticks=${2:-60000}
rounds=${3:-5}
seed=${4:-1}
work=$(mktemp -d /tmp/larvium-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

run() {  # name, extra arguments...
  local name=$1
  shift
  mkdir -p "$work/$name"
  cd "$work/$name"
  rm -f Larvium.SIM
  local start end
  start=$(date +%s.%N)
  "$exe" --headless --new --quiet --seed "$seed" --ticks "$ticks" "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$name $(echo "$end - $start" | bc)" >>"$work/outside.txt"
  if [ -f summary.json ]; then
    python3 -c 'import json,sys; print(sys.argv[1], json.load(open("summary.json"))["ticks_per_second"])' \
      "$name" >>"$work/speeds.txt"
  fi
  cd - >/dev/null
}

echo "load before: $(uptime)"
for ((r = 1; r <= rounds; ++r)); do
  run summary --summary summary.json
  run every100 --summary summary.json --stats s.csv --stats-every 100 --genes g.csv
  run every1 --summary summary.json --stats s.csv --stats-every 1 --genes g.csv
  run none
done
echo "load after:  $(uptime)"

python3 - "$work" "$ticks" <<'PY'
import statistics, sys, collections
work, ticks = sys.argv[1], int(sys.argv[2])
speeds = collections.defaultdict(list)
for line in open(f"{work}/speeds.txt"):
    name, value = line.split()
    speeds[name].append(float(value))
outside = collections.defaultdict(list)
for line in open(f"{work}/outside.txt"):
    name, value = line.split()
    outside[name].append(float(value))
base = statistics.median(speeds["summary"])
print(f"{ticks} ticks, {len(speeds['summary'])} rounds; median ticks/s of the main loop:")
for name in ("summary", "every100", "every1"):
    m = statistics.median(speeds[name])
    print(f"  {name:9s} {m:9.0f} ticks/s  {100 * (base - m) / base:+6.2f}% slower than summary only"
          f"  (runs: {', '.join(f'{v:.0f}' for v in speeds[name])})")
a, b = statistics.median(outside["none"]), statistics.median(outside["summary"])
print(f"whole process, median: no output {a:.3f} s, summary only {b:.3f} s ({100 * (b - a) / a:+.2f}%)")
PY
