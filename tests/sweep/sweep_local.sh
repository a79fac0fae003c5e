#!/usr/bin/env bash
# larvium-sweep on this machine through GNU parallel: a sweep planned, run and
# gathered equals the same runs made one at a time; a failed run is reported
# with its exit code and stops nothing else; an interrupted sweep, run again,
# runs only what did not finish and counts nothing twice.
# Usage: sweep_local.sh BUILD_DIR
. "$(dirname "$0")/engine_lib.sh" "$1"

# --- a small sweep, in a folder whose name needs quoting ---
OUT="$T/it's a \$(sweep)"
plan_small_sweep "$OUT"
[ "$(wc -l <"$OUT/jobs.txt")" = 6 ] || fail "jobs.txt has not 6 lines"
"$SWEEP" run "$OUT" --jobs 3 >"$T/run.out" || fail "run failed: $(cat "$T/run.out")"
grep -q '6 of 6 runs finished' "$T/run.out" || fail "run did not report 6 finished"
"$SWEEP" gather "$OUT" >"$T/gather.out"
[ -s "$OUT/populations.png" ] || fail "no populations.png"
reference_runs "$OUT" "$T/ref"
same_as_reference "$OUT" "$T/ref"
"$SWEEP" run "$OUT" | grep -q 'all 6 runs already finished' || fail "a finished sweep ran again"

# --- a failed run (a setting out of its bounds) ---
BAD=$T/bad
"$SWEEP" plan "$BAD" --seeds 1-2 --ticks 300 --set herb-lifespan-min=5,9999 >/dev/null
if "$SWEEP" run "$BAD" --jobs 2 >"$T/bad.out"; then fail "run of a failing sweep said it all finished"; fi
if "$SWEEP" gather "$BAD" >"$T/bad-gather.out" 2>&1; then fail "gather of a failed sweep exited 0"; fi
grep -q 'gather: 2 failed and 0 missing of 4 runs' "$T/bad-gather.out" ||
  fail "gather did not count the runs that are not whole: $(cat "$T/bad-gather.out")"
grep -q '^failed  c2-s1: exit code 2: larvium: .*herb-lifespan-min' "$T/bad-gather.out" ||
  fail "gather: $(cat "$T/bad-gather.out")"
grep -q '^c2-s2,2,failed,2,' "$BAD/unfinished.csv" || fail "unfinished.csv: $(cat "$BAD/unfinished.csv")"
[ "$(cut -d, -f1 "$BAD/summary.csv" | tail -n +2 | tr '\n' ' ')" = "c1-s1 c1-s2 " ] ||
  fail "the good runs are not all in summary.csv"

# --- interrupted twice (SIGTERM, then a power cut), then run to the end ---
INT=$T/interrupted
"$SWEEP" plan "$INT" --seeds 1-6 --ticks 20000 >/dev/null
summaries() { find "$INT/runs" -name summary.json | wc -l; }
# Where and when each finished run's summary was written.
stamps() { for id in $(finished_ids); do stat -c '%n %i %y' "$INT/runs/$id/summary.json"; done; }
finished_ids() { "$SWEEP" gather "$INT" >/dev/null 2>&1; tail -n +2 "$INT/summary.csv" | cut -d, -f1 | sort; }
# GNU parallel of the sweep started in session SID.  Stopped (SIGSTOP) while
# the test looks at a sweep part way, it starts no further job: runs take
# about a second each, and on a loaded machine the test's own steps can last
# until every run has finished, which leaves nothing interrupted.
parallel_of() { ps -eo pid=,sid=,args= | awk -v sid="$1" '$2 == sid && /parallel/ { print $1; exit }'; }

setsid "$SWEEP" run "$INT" --jobs 2 >"$T/int1.out" 2>&1 &
pid=$!
started $pid
some_finished() { [ "$(summaries)" -ge 1 ]; }
wait_for 300 some_finished || fail "no run finished"
held=$(parallel_of $pid)
[ -n "$held" ] && kill -STOP "$held" || fail "no GNU parallel in the running sweep"
if "$SWEEP" run "$INT" >"$T/second.out" 2>&1; then fail "a second run of a running sweep started"; fi
grep -q 'in use by another larvium-sweep' "$T/second.out" || fail "second run: $(cat "$T/second.out")"
kill -TERM $pid
kill -CONT "$held"
wait $pid && fail "an interrupted run said it all finished"
first=$(finished_ids)
[ -n "$first" ] && [ "$(echo "$first" | wc -l)" -lt 6 ] || fail "interruption left finished: $first"
stamps >"$T/stamps1"

setsid "$SWEEP" run "$INT" --jobs 2 >"$T/int2.out" 2>&1 &
pid=$!
started $pid
grep -q "running $((6 - $(echo "$first" | wc -l))) of 6 runs" "$T/int2.out" 2>/dev/null ||
  wait_for 10 grep -q "running $((6 - $(echo "$first" | wc -l))) of 6 runs" "$T/int2.out" ||
  fail "the second run did not take only the unfinished runs: $(cat "$T/int2.out")"
before=$(echo "$first" | wc -l)
# Polled by the exit codes the job lines wrote (a stopped larvium's is 143):
# a gather for every look lasts long enough on a loaded machine for all the
# remaining runs to finish before the cut.
ended_by_themselves() { grep -lx 0 "$INT"/runs/*/exit-code 2>/dev/null | wc -l; }
more_finished() { [ "$(ended_by_themselves)" -gt "$before" ]; }
wait_for 300 more_finished || fail "no further run finished"
# Every process of the sweep at once, as a power cut would.
kill -KILL $pid
kill_session $pid
{ wait $pid; } 2>/dev/null || true
second=$(finished_ids)
[ "$(echo "$second" | wc -l)" -gt "$before" ] && [ "$(echo "$second" | wc -l)" -lt 6 ] ||
  fail "the cut came after $(echo "$second" | wc -l) finished runs, not between $before and 6"
stamps >"$T/stamps2"
grep -Fxf "$T/stamps1" "$T/stamps2" | cmp -s - "$T/stamps1" || fail "a finished run was run again"

"$SWEEP" run "$INT" --jobs 3 >"$T/int3.out" || fail "the last run failed: $(cat "$T/int3.out")"
grep -q "running $((6 - $(echo "$second" | wc -l))) of 6 runs" "$T/int3.out" ||
  fail "the last run did not take only the unfinished runs: $(cat "$T/int3.out")"
stamps >"$T/stamps3"
grep -Fxf "$T/stamps2" "$T/stamps3" | cmp -s - "$T/stamps2" || fail "a finished run was run again"
[ "$(finished_ids | wc -l)" = 6 ] || fail "not every run finished"
[ "$(tail -n +2 "$INT/joblog" | cut -f1 | sort -n | uniq | wc -l)" = 6 ] &&
  [ "$(tail -n +2 "$INT/joblog" | wc -l)" = 6 ] || fail "the joblog counts a run twice: $(cat "$INT/joblog")"
# A run that was stopped and run again is a whole run from its first tick.
for id in $(comm -23 <(seq 1 6 | sed 's/^/c1-s/') <(echo "$first")); do
  seed=${id#c1-s}
  mkdir "$T/alone-$seed"
  (cd "$T/alone-$seed" && "$LARVIUM" --headless --new --seed "$seed" --ticks 20000 \
    --stats stats.csv </dev/null >/dev/null 2>&1)
  cmp -s "$T/alone-$seed/stats.csv" "$INT/runs/$id/stats.csv" || fail "rerun $id differs"
  break
done
# --- larvium-sweep alone killed: GNU parallel and its jobs go on, and hold the lock ---
K=$T/killed
"$SWEEP" plan "$K" --seeds 1-6 --ticks 20000 >/dev/null
setsid "$SWEEP" run "$K" --jobs 2 >"$T/k1.out" 2>&1 &
pid=$!
started $pid
# A job's shell or larvium in the session: GNU parallel has begun its jobs
# (a stop asked for before that it ignores).
jobs_running() { ps -eo sid=,args= | awk -v sid=$pid '$1 == sid' | grep -q -e '--headless'; }
wait_for 30 jobs_running || fail "GNU parallel started no job: $(cat "$T/k1.out")"
parallel_pid=$(parallel_of $pid)
[ -n "$parallel_pid" ] && kill -STOP "$parallel_pid" || fail "no GNU parallel in the running sweep"
kill -KILL $pid
{ wait $pid; } 2>/dev/null || true
if "$SWEEP" run "$K" >"$T/k2.out" 2>&1; then fail "a second run started beside the first one's jobs"; fi
grep -q 'in use by another larvium-sweep or the jobs it started' "$T/k2.out" ||
  fail "second run beside the jobs: $(cat "$T/k2.out")"
# GNU parallel told to stop starts no more jobs, lets the running ones end
# and with the last of them lets go of the lock.
[ "$(parallel_of $pid)" = "$parallel_pid" ] || fail "GNU parallel ended with larvium-sweep"
kill -TERM "$parallel_pid"
kill -CONT "$parallel_pid"
lock_free() { flock -n "$K/.lock" true; }
wait_for 300 lock_free || fail "the lock is still held after parallel was stopped"
kill_session $pid
done_before=$({ "$SWEEP" gather "$K" 2>/dev/null || true; } | tail -1 | cut -d' ' -f1)
"$SWEEP" run "$K" --jobs 3 >"$T/k3.out" 2>&1 || fail "the run after the kill failed: $(cat "$T/k3.out")"
grep -q "running $((6 - done_before)) of 6 runs" "$T/k3.out" ||
  fail "not only the missing runs ran: $(cat "$T/k3.out") ($done_before had finished)"
grep -q '6 of 6 runs finished' "$T/k3.out" || fail "the sweep did not finish: $(cat "$T/k3.out")"
for log in "$K"/runs/*/larvium.log; do
  [ "$(tr -d '\000' <"$log" | wc -c)" = "$(wc -c <"$log")" ] || fail "$log holds NUL bytes"
done
awk -F'\t' 'NR > 1 && $7 != 0 { bad = 1 } END { exit bad }' "$K/joblog" ||
  fail "the joblog records a failure: $(cat "$K/joblog")"
[ "$(tail -n +2 "$K/joblog" | cut -f1 | sort -n | uniq | wc -l)" = 6 ] ||
  fail "the joblog does not list every run once: $(cat "$K/joblog")"
echo "sweep_local: ok"
