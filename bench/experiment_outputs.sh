#!/usr/bin/env bash
# What the experiment outputs cost a headless run: the same seeded run with
# only a summary, with --stats-every 100 --genes, and with --stats-every 1
# --genes, interleaved round by round so that the machine's load falls on all
# alike.  Each run's speed is the summary's ticks_per_second (the main loop's
# own wall-clock time).  The processor time of each run (user + system, from
# /usr/bin/time, less that of a run of no tick) is reported beside it: it does
# not count the time a loaded machine keeps the run waiting.  A run with no
# output at all is timed the same ways from outside.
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
  local n=$ticks
  if [ "$name" = startup ]; then n=0; fi
  /usr/bin/time -f "$name %e %U %S" -a -o "$work/outside.txt" \
    "$exe" --headless --new --quiet --seed "$seed" --ticks "$n" "$@" >/dev/null
  if [ -f summary.json ]; then
    python3 -c 'import json,sys; print(sys.argv[1], json.load(open("summary.json"))["ticks_per_second"])' \
      "$name" >>"$work/speeds.txt"
  fi
  cd - >/dev/null
}

echo "load before: $(uptime)"
for ((r = 1; r <= rounds; ++r)); do
  run startup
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
wall, cpu = collections.defaultdict(list), collections.defaultdict(list)
for line in open(f"{work}/outside.txt"):
    name, elapsed, user, system = line.split()
    wall[name].append(float(elapsed))
    cpu[name].append(float(user) + float(system))
start = statistics.median(cpu["startup"])
base = statistics.median(speeds["summary"])
cpuBase = statistics.median(cpu["summary"]) - start
print(f"{ticks} ticks, {len(speeds['summary'])} rounds, medians:")
print(f"  {'':9s} {'loop ticks/s':>12s} {'slower':>8s}   {'CPU s':>7s} {'more':>8s}")
for name in ("summary", "every100", "every1", "none"):
    c = statistics.median(cpu[name]) - start
    line = f"  {name:9s} "
    if name in speeds:
        m = statistics.median(speeds[name])
        line += f"{m:12.0f} {100 * (base - m) / base:+7.2f}%"
    else:
        line += f"{'':12s} {'':8s}"
    print(line + f"   {c:7.3f} {100 * (c - cpuBase) / cpuBase:+7.2f}%")
print("  loop ticks/s of every run:")
for name in ("summary", "every100", "every1"):
    print(f"    {name:9s} " + ", ".join(f"{v:.0f}" for v in speeds[name]))
PY
