#!/usr/bin/env bash
# End-to-end test of the real window: the program runs under a virtual X
# server and is driven with key presses as a user would drive it.  The title
# picture gives way, a map is kept, ticks run, the view mode changes, ESC then
# Y saves, and the program exits 0.  (What the paced program costs in CPU and
# wake-ups is measured by bench/window_cpu.sh, beside the present floor.)
#
#   tests/shell/e2e_window.sh path/to/larvium
set -euo pipefail
NAME=e2e_window
# shellcheck source=tests/shell/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

exe=$(readlink -f "${1:?usage: e2e_window.sh path/to/larvium}")
# In a sanitizer build the window system's own libraries (D-Bus, the X
# client) keep allocations to the end; the program's own memory is checked
# for leaks by the headless tests.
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

"$exe" --seed 5 --nosound --scale 2 --stats stats.csv >out.txt 2>err.txt </dev/null &
pid=$!

win=$(wait_for_window "$pid")
[[ -n "$win" ]] || fail "no window appeared"
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win" || true

# A key that cannot be sent (the window not ready yet) is reported, not fatal:
# every step checks what the keys were to bring about.
press() { xdotool key --window "$win" "$@" || echo "e2e_window: key $* not sent" >&2; }

# The title picture gives way to a key, then the map prompt keeps a map on Y.
# Until ticks run, keep pressing: a Y in the title picture only cuts it short.
for _ in $(seq 120); do
  (( $(lines) > 1 )) && break
  press y
  sleep 0.5
done
(( $(lines) > 1 )) || fail "no tick ran"

# The main loop runs; one W makes it the real-time map.
press w
sleep 1
before=$(lines)
sleep 2
after=$(lines)
(( after > before )) || fail "ticks stopped after W"

# ESC then Y saves and ends.
press Escape
sleep 0.5
press y
wait_for_exit "the program did not end after ESC, Y"
(( rc == 0 )) || fail "exit code $rc"
[[ -f Larvium.SIM ]] || fail "no Larvium.SIM"
size=$(stat -c %s Larvium.SIM)
(( size == 333834 )) || fail "Larvium.SIM is $size bytes"
# The saved view mode (state block at 263362, ViewMode at +30) is the map's.
mode=$(od -An -tu1 -j $((263362 + 30)) -N1 Larvium.SIM | tr -d ' ')
[[ "$mode" == 1 ]] || fail "saved view mode $mode, expected 1"
grep -q 'Larvium v1.13' out.txt || fail "no banner on the console"
first=$(( $(lines) - 1 ))

# Continued from the save with a setting and the run's summary and chart, then
# ended from outside (SIGTERM, as a closed window is): quit-and-save, exit 0,
# the saved tick count has grown, and the summary and chart are written.
tickAt() { od -An -tu4 -j $((263362 + 24)) -N4 Larvium.SIM | tr -d ' '; }
savedTicks=$(tickAt)
rm -f stats.csv
"$exe" --continue --nosound --scale 2 --stats stats.csv --set herb-incubation=60 \
  --summary summary.json --plot plot.png >out.txt 2>err.txt </dev/null &
pid=$!
win=$(wait_for_window "$pid")
[[ -n "$win" ]] || fail "no window appeared for the continued world"
xdotool windowfocus "$win" 2>/dev/null || true
for _ in $(seq 60); do
  (( $(lines) > 10 )) && break
  press space
  sleep 0.5
done
(( $(lines) > 10 )) || fail "the continued world ran no ticks"
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
pid=""
(( rc == 0 )) || fail "exit code $rc after SIGTERM"
(( $(tickAt) > savedTicks + 9 )) || fail "the continued world was not saved on SIGTERM"
grep -q '"herb-incubation": 60' summary.json || fail "no summary with the setting"
grep -q '"ended": "signal"' summary.json && grep -q '"signal": "SIGTERM"' summary.json ||
  fail "the summary does not say SIGTERM ended the run: $(cat summary.json)"
[[ "$(head -c 4 plot.png | tail -c 3)" == PNG ]] || fail "no chart"
echo "e2e_window: passed ($first ticks, then $(( $(lines) - 1 )) continued)"
