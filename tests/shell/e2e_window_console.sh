#!/usr/bin/env bash
# End-to-end test of a start from the desktop, where there is no terminal:
# the desktop entry's command (the launcher) with standard input at its end,
# under a window manager.  With a saved world the start-up question is asked
# in the window: N makes a new world, Y continues the saved one.  A second
# start while one runs shows the refusal in a message box (found by its
# title) and ends with exit code 1.
#
#   tests/shell/e2e_window_console.sh path/to/larvium
set -euo pipefail
NAME=e2e_window_console
# shellcheck source=tests/shell/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

exe=$(readlink -f "${1:?usage: e2e_window_console.sh path/to/larvium}")
dist=$(readlink -f "$(dirname "$0")/../../dist")
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
for tool in openbox wmctrl xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$NAME: $tool is missing" >&2; exit 1; }
done
inside_xvfb_run || rerun_under_xvfb 1600x1200x24 "$0" "$exe"

work=$(mktemp -d)
pid=""
second=""
wm=""
cleanup() {
  for p in "$pid" "$second" "$wm"; do
    if [[ -n "$p" ]] && kill -0 "$p" 2>/dev/null; then kill "$p" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
openbox --sm-disable >openbox.txt 2>&1 &
wm=$!
for _ in $(seq 50); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done
wmctrl -m 2>/dev/null | grep -qi openbox || fail "openbox did not start"

# The launcher as installed, beside the program; the desktop entry's command.
mkdir bin
cp "$dist/larvium-launcher" bin/
ln -s "$exe" bin/larvium
command=$(sed -n 's/^Exec=//p' "$dist/larvium.desktop.in")
command=${command//@launcher@/$work/bin/larvium-launcher}
save="$XDG_DATA_HOME/larvium/Larvium.SIM"
stats="$work/stats.csv"

lines() { csv_lines "$stats"; }
# The first tick of the statistics, from the temporary they are written to.
firstTick() {
  local f
  for f in "$stats".tmp-* "$stats"; do
    [[ -f "$f" ]] && { sed -n 2p "$f" | cut -d, -f1; return; }
  done
}
savedTicks() { od -An -tu4 -j $((263362 + 24)) -N4 "$save" | tr -d ' '; }
findWindow() { xdotool search --pid "$1" --name '^Larvium$' 2>/dev/null | tail -n1 || true; }
press() { xdotool key --window "$win" "$@" || echo "$NAME: key $* not sent" >&2; }
# Starts the desktop entry's command as a launcher does: no terminal, standard
# input at its end.  Sets pid and win.
launch() {
  rm -f "$stats" "$stats".tmp-*
  eval "exec $command --nosound --seed 5 --stats '$stats'" >out.txt 2>err.txt </dev/null &
  pid=$!
  win=$(wait_for_window "$pid")
  [[ -n "$win" ]] || fail "no window appeared"
}
# Keys that take a start through the title picture (and a new map's
# question) until ticks run.
untilTicks() {
  for _ in $(seq 120); do
    (( $(lines) > 2 )) && return
    win=$(findWindow "$pid")
    press "$1"
    sleep 0.5
  done
  fail "no tick ran"
}
# Ended as a closed window ends it: quit and save.  (Not by ESC and Y: a Y
# sent as the program ends could reach the next start's question.)
quitAndSave() {
  kill -TERM "$pid"
  wait_for_exit "the program did not end on SIGTERM"
  (( rc == 0 )) || fail "exit code $rc"
}
# The window shows the console: black with grey text, and nothing else.
expectQuestionInWindow() {
  local colours
  for _ in $(seq 50); do
    grep -q 'Y/N/Enter' out.txt 2>/dev/null && break
    sleep 0.1
  done
  sleep 0.5
  import -window "$win" "$work/question.png" 2>/dev/null || fail "cannot capture the window"
  colours=$(convert "$work/question.png" -unique-colors -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' |
    sort | tr '\n' ' ')
  [[ "$colours" == "#000000 #AAAAAA " ]] || fail "the window shows no console text ($colours)"
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the program did not wait for the answer"
  (( $(lines) == 0 )) || fail "the world ran before the question was answered"
}

# A first start, without a save: no question; a world to save.
launch
untilTicks y
quitAndSave
[[ -f "$save" ]] || fail "no save in the launcher's folder"
saved=$(savedTicks)

# N in the window makes a new world.
launch
expectQuestionInWindow
press n
untilTicks y
# The statistics start at the world's first tick: 0 or 1 for a new world,
# at the saved tick (or the one after it) for a continued one.
(( $(firstTick) <= 1 )) || fail "N continued the saved world (first tick $(firstTick))"
echo "$NAME: the question in the window, N: a new world"
quitAndSave
saved=$(savedTicks)

# Y in the window continues the saved world.
launch
expectQuestionInWindow
press y
untilTicks space
first=$(firstTick)
(( first == saved || first == saved + 1 )) || fail "Y gave first tick $first after tick $saved"
echo "$NAME: the question in the window, Y: the saved world at tick $saved continued"

# A second start meanwhile is refused, in a message box.
eval "exec $command --nosound" >second-out.txt 2>second-err.txt </dev/null &
second=$!
box=""
for _ in $(seq 100); do
  # Listed by the window manager under its title.
  box=$(wmctrl -l 2>/dev/null | awk '/ Larvium is already running$/ {print $1; exit}' || true)
  [[ -n "$box" ]] && break
  sleep 0.1
done
[[ -n "$box" ]] || fail "no message box for the second start"
kill -0 "$second" 2>/dev/null || fail "the second start ended before its box was closed"
wmctrl -i -c "$box"
for _ in $(seq 50); do
  kill -0 "$second" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$second" 2>/dev/null && fail "the second start did not end when its box was closed"
code=0
wait "$second" || code=$?
second=""
(( code == 1 )) || fail "the second start ended with $code, not 1"
grep -q 'only one may run' second-err.txt || fail "the refusal is not on standard error too"
echo "$NAME: a second start: a message box, exit code 1"
kill -0 "$pid" 2>/dev/null || fail "the first one ended with the second"
quitAndSave
echo "$NAME: passed"
