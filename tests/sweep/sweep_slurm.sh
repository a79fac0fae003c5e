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
cat >"$C/slurm.conf" <<CONF
ClusterName=larviumtest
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
NodeName=larvium-node NodeHostname=$HOST NodeAddr=127.0.0.1 CPUs=3 State=UNKNOWN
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

OUT="$T/on slurm"
plan_small_sweep "$OUT"
timeout 300 "$SWEEP" slurm "$OUT" --partition sweep --time 10 --jobs 3 --submit >"$T/slurm.out" 2>&1 ||
  fail "the job array failed: $(cat "$T/slurm.out")"
grep -q -- '--array=1-6%3' "$OUT/sweep.sbatch" || fail "sweep.sbatch: $(cat "$OUT/sweep.sbatch")"
[ "$(ls "$OUT/slurm" | wc -l)" = 6 ] || fail "not six task logs: $(ls "$OUT/slurm")"
"$SWEEP" gather "$OUT" >/dev/null
reference_runs "$OUT" "$T/ref"
same_as_reference "$OUT" "$T/ref"
"$SWEEP" slurm "$OUT" | grep -q 'all 6 runs already finished' || fail "finished runs asked for again"
echo "sweep_slurm: ok"
