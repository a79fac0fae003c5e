#!/usr/bin/env bash
# larvium-sweep slurm --submit: the small sweep as a job array on a one-node
# Slurm cluster that this test starts in the foreground behind it (munged with
# its own key and socket, slurmctld, slurmd; no systemd, no accounting) and
# stops again.  The results must equal the runs made one at a time.
# Usage: sweep_slurm.sh BUILD_DIR
. "$(dirname "$0")/engine_lib.sh" "$1"

for tool in munged slurmctld slurmd sbatch sinfo; do
  command -v $tool >/dev/null || [ -x /usr/sbin/$tool ] ||
    fail "no $tool (apt-get install munge slurmctld slurmd slurm-client)"
done
export PATH=$PATH:/usr/sbin

before_cleanup() {
  # Jobs that are still queued or running end with the cluster.
  [ -n "${SLURM_CONF:-}" ] && timeout 10 scancel --quiet --user "$(id -un)" 2>/dev/null
  true
}

C=$T/cluster
mkdir -p "$C/munge" "$C/state" "$C/spool" "$C/log"
chmod 700 "$C/munge"
dd if=/dev/urandom of="$C/munge/munge.key" bs=1024 count=1 status=none
chmod 600 "$C/munge/munge.key"
# -f: the test folder lies under a world-writable /tmp, which munged would
# otherwise refuse.
munged -F -f --key-file="$C/munge/munge.key" --socket="$C/munge/socket" \
  --pid-file="$C/munge/pid" --log-file="$C/log/munged.log" --seed-file="$C/munge/seed" \
  >"$C/log/munged.out" 2>&1 &
started $!
wait_for 10 test -S "$C/munge/socket" || fail "munged did not start: $(cat "$C/log/munged.out")"

HOST=$(hostname -s)
USER_NAME=$(id -un)
# MaxArraySize set low: the small sweep's six runs do not fit in one array
# of one run a task.
cat >"$C/slurm.conf" <<CONF
ClusterName=larviumtest
MaxArraySize=5
SlurmctldHost=$HOST(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=$USER_NAME
SlurmdUser=$USER_NAME
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$C/munge/socket
StateSaveLocation=$C/state
SlurmdSpoolDir=$C/spool
SlurmctldPidFile=$C/slurmctld.pid
SlurmdPidFile=$C/slurmd.pid
SlurmctldLogFile=$C/log/slurmctld.log
SlurmdLogFile=$C/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SwitchType=switch/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
SlurmdParameters=config_overrides
NodeName=larvium-node NodeHostname=$HOST NodeAddr=127.0.0.1 CPUs=3 RealMemory=2000 State=UNKNOWN
PartitionName=sweep Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$C/slurm.conf
slurmctld -D -i >"$C/log/slurmctld.out" 2>&1 &
started $!
slurmd -D -N larvium-node >"$C/log/slurmd.out" 2>&1 &
started $!
node_idle() { sinfo -h -N -o '%T' 2>/dev/null | grep -q '^idle'; }
wait_for 60 node_idle ||
  fail "the cluster did not come up: $(tail -5 "$C/log/slurmctld.log" "$C/log/slurmd.log" 2>&1)"

OUT="$T/on slurm, 100%"
plan_small_sweep "$OUT"
timeout 300 "$SWEEP" slurm "$OUT" --partition sweep --time 10 --jobs 3 --mem 200M \
  --sbatch-option=--comment=larvium --submit >"$T/slurm.out" 2>&1 ||
  fail "the job array failed: $(cat "$T/slurm.out")"
grep -q 'for 6 of 6 runs (3 tasks of up to 2 runs)' "$T/slurm.out" || fail "$(cat "$T/slurm.out")"
grep -q -- '--array=1-3%3' "$OUT/sweep.sbatch" || fail "sweep.sbatch: $(cat "$OUT/sweep.sbatch")"
[ "$(ls "$OUT/slurm" | grep -c '\.out$')" = 3 ] || fail "not three task logs: $(ls "$OUT/slurm")"
"$SWEEP" gather "$OUT" >/dev/null
reference_runs "$OUT" "$T/ref"
same_as_reference "$OUT" "$T/ref"
"$SWEEP" slurm "$OUT" | grep -q 'all 6 runs already finished' || fail "finished runs asked for again"

# --- stopped while its array runs: Ctrl+C cancels it; killed, its array
# still holds the sweep; nothing runs twice ---
S=$T/stopped
"$SWEEP" plan "$S" --seeds 1-6 --ticks 100000 >/dev/null
finished_stamps() {
  { "$SWEEP" gather "$S" 2>/dev/null || true; } >/dev/null
  for id in $(tail -n +2 "$S/summary.csv" | cut -d, -f1); do stat -c '%n %i %y' "$S/runs/$id/summary.json"; done
}
array_of_sweep() { squeue -h -o %i -n larvium-sweep | grep -q .; }
submitted() { grep -q 'submitted job array' "$1"; }

setsid "$SWEEP" slurm "$S" --partition sweep --submit >"$T/stop1.out" 2>&1 &
pid=$!
started $pid
wait_for 60 submitted "$T/stop1.out" || fail "no array submitted: $(cat "$T/stop1.out")"
kill -INT -- -$pid  # Ctrl+C: the terminal's signal to the whole foreground group
wait_for 60 eval '! kill -0 $pid 2>/dev/null' || fail "larvium-sweep did not end after Ctrl+C"
grep -q 'asked Slurm to cancel job array' "$T/stop1.out" || fail "not cancelled: $(cat "$T/stop1.out")"
wait_for 60 eval '! array_of_sweep' || fail "the array outlived Ctrl+C: $(squeue)"
finished_stamps >"$T/stop-stamps1"

setsid "$SWEEP" slurm "$S" --partition sweep --submit >"$T/stop2.out" 2>&1 &
pid=$!
started $pid
wait_for 60 submitted "$T/stop2.out" || fail "no second array submitted: $(cat "$T/stop2.out")"
unfinished=$((6 - $(wc -l <"$T/stop-stamps1")))
grep -q "for $unfinished of 6 runs" "$T/stop2.out" || fail "not only the unfinished runs: $(cat "$T/stop2.out")"
kill -KILL $pid
{ wait $pid; } 2>/dev/null || true
kill_session $pid
array_of_sweep || fail "the array ended with larvium-sweep"
if "$SWEEP" slurm "$S" --partition sweep --submit >"$T/stop3.out" 2>&1; then
  fail "a second array started beside a queued one"
fi
grep -q 'of this sweep is still queued or running' "$T/stop3.out" || fail "$(cat "$T/stop3.out")"
if "$SWEEP" run "$S" >"$T/stop4.out" 2>&1; then fail "a local run started beside the array"; fi
wait_for 300 eval '! array_of_sweep' || fail "the array did not end"
finished_stamps >"$T/stop-stamps2"
[ ! -s "$T/stop-stamps1" ] || grep -Fxf "$T/stop-stamps1" "$T/stop-stamps2" | cmp -s - "$T/stop-stamps1" ||
  fail "a finished run ran again"
[ "$(wc -l <"$T/stop-stamps2")" = 6 ] || fail "the killed submit's array did not finish the sweep"
echo "sweep_slurm: ok"
