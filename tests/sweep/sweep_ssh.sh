#!/usr/bin/env bash
# larvium-sweep run --sshloginfile: the small sweep through GNU parallel's ssh
# transport, against an ssh server this test starts on 127.0.0.1 with a host
# key and a user key made for it.  The runs' folders are shared (this is one
# machine), so the results must equal the runs made one at a time.
# Usage: sweep_ssh.sh BUILD_DIR
. "$(dirname "$0")/engine_lib.sh" "$1"

SSHD=$(command -v sshd || echo /usr/sbin/sshd)
[ -x "$SSHD" ] || fail "no sshd (apt-get install openssh-server)"
# sshd running as root needs its privilege separation folder, which the
# package's service would otherwise make at boot.
if [ "$(id -u)" = 0 ] && [ ! -d /run/sshd ]; then mkdir -p -m 0755 /run/sshd; fi

ssh-keygen -q -t ed25519 -N '' -C larvium-test-host -f "$T/host_key"
ssh-keygen -q -t ed25519 -N '' -C larvium-test-user -f "$T/user_key"
cp "$T/user_key.pub" "$T/authorized_keys"

start_sshd() {
  PORT=$(free_port)
  cat >"$T/sshd_config" <<CONF
Port $PORT
ListenAddress 127.0.0.1
HostKey $T/host_key
AuthorizedKeysFile $T/authorized_keys
PidFile $T/sshd.pid
StrictModes no
UsePAM no
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
CONF
  : >"$T/sshd.log"
  "$SSHD" -D -e -f "$T/sshd_config" >>"$T/sshd.log" 2>&1 &
  SSHD_PID=$!
  started $SSHD_PID
  wait_for 10 grep -q 'Server listening' "$T/sshd.log"
}
started_ok=
for _ in 1 2 3; do
  if start_sshd; then started_ok=1; break; fi
  kill $SSHD_PID 2>/dev/null || true
done
[ -n "$started_ok" ] || fail "sshd did not start: $(cat "$T/sshd.log")"

echo "[127.0.0.1]:$PORT $(cut -d' ' -f1,2 "$T/host_key.pub")" >"$T/known_hosts"
cat >"$T/ssh_config" <<CONF
Host larvium-test
  HostName 127.0.0.1
  Port $PORT
  User $(id -un)
  IdentityFile $T/user_key
  IdentitiesOnly yes
  BatchMode yes
  StrictHostKeyChecking yes
  UserKnownHostsFile $T/known_hosts
  GlobalKnownHostsFile /dev/null
  LogLevel ERROR
CONF
ssh -F "$T/ssh_config" larvium-test true || fail "cannot log in: $(cat "$T/sshd.log")"
# Two jobs at a time on the one machine of the file, through ssh only.
echo "2/ssh -F $T/ssh_config larvium-test" >"$T/sshlogins"

OUT=$T/over-ssh
plan_small_sweep "$OUT"
"$SWEEP" run "$OUT" --sshloginfile "$T/sshlogins" >"$T/run.out" 2>&1 ||
  fail "run over ssh failed: $(cat "$T/run.out")"
hosts=$(tail -n +2 "$OUT/joblog" | cut -f2 | sort | uniq -c)
[ "$(tail -n +2 "$OUT/joblog" | cut -f2 | grep -c larvium-test)" = 6 ] ||
  fail "not every run went over ssh: $hosts"
"$SWEEP" gather "$OUT" >/dev/null
reference_runs "$OUT" "$T/ref"
same_as_reference "$OUT" "$T/ref"
# --- a machine that cannot be reached: its runs fail with ssh's own reason ---
cat >>"$T/ssh_config" <<CONF
Host larvium-gone
  HostName 127.0.0.1
  Port $(free_port)
  BatchMode yes
  LogLevel ERROR
CONF
echo "1/ssh -F $T/ssh_config larvium-gone" >"$T/gone"
GONE=$T/unreachable
"$SWEEP" plan "$GONE" --seeds 1 --ticks 100 >/dev/null
if "$SWEEP" run "$GONE" --sshloginfile "$T/gone" >"$T/gone.out" 2>&1; then
  fail "a run on an unreachable machine said it finished"
fi
if "$SWEEP" gather "$GONE" >"$T/gone-gather.out" 2>&1; then
  fail "gather of a sweep whose only run failed exited 0"
fi
grep -q '^failed  c1-s1: exit code 255: ssh to larvium-gone failed, larvium did not start: ssh: connect to host 127.0.0.1 port [0-9]*: Connection refused$' \
  "$T/gone-gather.out" || fail "gather: $(cat "$T/gone-gather.out")"
grep -q 'gather: 1 failed and 0 missing of 1 runs' "$T/gone-gather.out" ||
  fail "gather did not say how many runs are not whole: $(cat "$T/gone-gather.out")"
echo "sweep_ssh: ok"
