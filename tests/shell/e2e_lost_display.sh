#!/usr/bin/env bash
# The window system going away under a running program: a virtual X server
# of the test's own (local socket only) is killed while the world runs, and
# the world must be saved before the program ends; killed while the title
# picture shows, before any world exists, nothing is saved and an earlier
# save stays as it was.
#
#   tests/shell/e2e_lost_display.sh path/to/larvium
set -euo pipefail
NAME=e2e_lost_display
# shellcheck source=tests/shell/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

exe=$(readlink -f "${1:?usage: e2e_lost_display.sh path/to/larvium}")
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

work=$(mktemp -d)
pid=""
xpid=""
cleanup() {
  for p in "$pid" "$xpid"; do
    if [[ -n "$p" ]] && kill -0 "$p" 2>/dev/null; then kill -9 "$p" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

# Starts a virtual X server on a free display; it writes the number it took.
start_x() {
  rm -f display.txt
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>display.txt 2>xvfb.log &
  xpid=$!
  for _ in $(seq 100); do
    [[ -s display.txt ]] && break
    sleep 0.1
  done
  [[ -s display.txt ]] || fail "the virtual X server did not start"
  export DISPLAY=":$(head -n1 display.txt)"
}

start_larvium() {
  "$exe" --seed 5 --nosound --scale 2 --stats stats.csv "$@" >out.txt 2>err.txt </dev/null &
  pid=$!
  win=$(wait_for_window "$pid")
  [[ -n "$win" ]] || fail "no window appeared"
}

# Kills the X server; the program must end within a few seconds.
kill_x_and_wait() {
  kill -9 "$xpid"
  wait "$xpid" 2>/dev/null || true
  xpid=""
  wait_for_exit "the program still runs without its X server"
}

lines() { csv_lines stats.csv; }
tickAt() { od -An -tu4 -j $((263362 + 24)) -N4 Larvium.SIM | tr -d ' '; }

# 1. While the world runs.
start_x
start_larvium --new --summary summary.json --plot plot.png
for _ in $(seq 120); do
  (( $(lines) > 5 )) && break
  xdotool key --window "$win" y 2>/dev/null || true
  sleep 0.5
done
(( $(lines) > 5 )) || fail "no tick ran"
kill_x_and_wait
(( rc == 1 )) || fail "exit code $rc after the X server went away, expected 1"
grep -qx 'larvium: the window system went away; the world was saved' err.txt ||
  fail "no message that the world was saved"
[[ -f Larvium.SIM ]] || fail "no Larvium.SIM"
size=$(stat -c %s Larvium.SIM)
(( size == 333834 )) || fail "Larvium.SIM is $size bytes"
last=$(tail -n1 stats.csv | cut -d, -f1)
saved=$(tickAt)
# The save holds the world at its last written tick, or the one being run.
(( saved == last || saved == last + 1 )) || fail "saved tick $saved, last written tick $last"
echo "e2e_lost_display: saved at tick $saved after the X server went away"
# The run's outputs are finished as for a quit signal, and say how it ended.
grep -q '"ended": "window system lost"' summary.json || fail "summary: $(cat summary.json 2>&1)"
[[ "$(head -c 4 plot.png | tail -c 3)" == PNG ]] || fail "no plot"
compgen -G '*.tmp-*' >/dev/null && fail "temporary files left: $(echo *.tmp-*)"

# 2. Before any world exists: the title picture is still up.
cp Larvium.SIM before.sim
rm -f stats.csv
start_x
start_larvium --new
kill_x_and_wait
(( rc == 1 )) || fail "exit code $rc, expected 1"
grep -q 'before a world was made; nothing saved' err.txt || fail "no message that nothing was saved"
cmp -s Larvium.SIM before.sim || fail "the earlier save changed"
[[ ! -e stats.csv ]] || fail "a run that never ticked wrote stats.csv"
compgen -G '*.tmp-*' >/dev/null && fail "temporary files left: $(echo *.tmp-*)"
echo "e2e_lost_display: nothing saved before a world existed"
