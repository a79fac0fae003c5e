#!/usr/bin/env bash
# The experiment outputs' cost as work rather than time: the instructions a
# seeded run executes under valgrind's callgrind, which the machine's load
# does not change (the same seed makes the same simulation, so any
# difference is the outputs' own).  Start-up and world generation are taken
# out by subtracting a run of no tick.  Slow (about fifty times a normal run);
# the runs go in parallel.
#
#   bench/experiment_instructions.sh [build/larvium] [ticks] [seed]
set -euo pipefail
exe=$(realpath "${1:-build/larvium}")
ticks=${2:-30000}
seed=${3:-1}
work=$(mktemp -d /tmp/larvium-instructions-XXXXXX)
trap 'rm -rf "$work"' EXIT

count() {  # name, ticks, extra arguments...
  local name=$1 n=$2
  shift 2
  mkdir -p "$work/$name"
  (cd "$work/$name" &&
    valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      "$exe" --headless --new --quiet --seed "$seed" --ticks "$n" "$@" >/dev/null 2>valgrind.txt &&
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' valgrind.txt >count.txt)
}

count startup 0 &
count plain "$ticks" &
count summary "$ticks" --summary summary.json &
count every100 "$ticks" --summary summary.json --stats s.csv --stats-every 100 --genes g.csv &
count every1 "$ticks" --summary summary.json --stats s.csv --stats-every 1 --genes g.csv &
count lives100 "$ticks" --lineage l.csv --gene-counts gc.csv --stats-every 100 &
count tree "$ticks" --tree t.nwk &
wait

python3 - "$work" "$ticks" <<'PY'
import sys
work, ticks = sys.argv[1], int(sys.argv[2])
c = {n: int(open(f"{work}/{n}/count.txt").read()) for n in
     ("startup", "plain", "summary", "every100", "every1", "lives100", "tree")}
base = c["plain"] - c["startup"]
print(f"{ticks} ticks from a new world; instructions of the main loop (start-up taken out):")
for name in ("plain", "summary", "every100", "every1", "lives100", "tree"):
    loop = c[name] - c["startup"]
    print(f"  {name:9s} {loop:15,d}  {loop / ticks:10,.0f} a tick  {100 * (loop - base) / base:+6.2f}%")
PY
