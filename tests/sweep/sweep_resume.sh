#!/usr/bin/env bash
# A sweep job killed outright (kill -9) after its second autosave and run
# again by larvium-sweep run goes on from its last save, and its finished
# outputs equal those of a run never interrupted.
# Usage: sweep_resume.sh BUILD_DIR
. "$(dirname "$0")/engine_lib.sh" "$1"

OUT=$T/resumed
TICKS=60000
"$SWEEP" plan "$OUT" --seeds 4 --ticks $TICKS --stats-every 500 --genes --lineage --gene-counts \
  --autosave 0.005 >/dev/null
RUN=$OUT/runs/c1-s4

setsid "$SWEEP" run "$OUT" >"$T/run1.out" 2>&1 &
pid=$!
started $pid
# Every save replaces Larvium.SIM with a new file: count the files seen.
saves=0
last=
two_saves() {
  local now
  now=$(stat -c %i "$RUN/Larvium.SIM" 2>/dev/null) || return 1
  if [ "$now" != "$last" ]; then
    last=$now
    saves=$((saves + 1))
  fi
  [ "$saves" -ge 2 ]
}
for _ in $(seq 3000); do two_saves && break; sleep 0.01; done
[ "$saves" -ge 2 ] || fail "the job made no second autosave"
larvium=$(pgrep -s "$pid" -x larvium) || fail "the job's larvium is not running"
kill -KILL $larvium
wait $pid && fail "a sweep whose job was killed said it all finished"
[ -f "$RUN/summary.json" ] && fail "a killed job left a summary"
saved_at=$(od -An -tu4 -j $((263362 + 24)) -N4 "$RUN/Larvium.SIM" | tr -d ' ')
[ "$saved_at" -gt 0 ] && [ "$saved_at" -lt $TICKS ] || fail "the save is of tick $saved_at"

"$SWEEP" run "$OUT" >"$T/run2.out" 2>&1 || fail "the second run failed: $(cat "$T/run2.out")"
grep -q '1 of 1 runs finished' "$T/run2.out" || fail "second run: $(cat "$T/run2.out")"

# The same run, never interrupted.
mkdir "$T/ref"
(cd "$T/ref" && "$LARVIUM" --headless --new --seed 4 --ticks $TICKS --stats stats.csv \
  --stats-every 500 --genes genes.csv --lineage lineage.csv --gene-counts gene-counts.csv \
  --summary summary.json --quiet </dev/null >larvium.log 2>&1)
for f in stats.csv genes.csv lineage.csv gene-counts.csv Larvium.SIM; do
  cmp -s "$T/ref/$f" "$RUN/$f" || fail "$f differs from the unbroken run's"
done
figures() { grep -v -E '"(wall_seconds|ticks_per_second)"' "$1"; }
diff <(figures "$T/ref/summary.json") <(figures "$RUN/summary.json") >"$T/summary.diff" ||
  fail "the summaries differ: $(cat "$T/summary.diff")"
echo "resumed from tick $saved_at of $TICKS"
