#!/usr/bin/env bash
# End-to-end test of the quit prompt's first key under a window manager: ESC
# then Y, sent as real key presses (the X test extension, to the focused
# window) and as events sent to the window, in a new world and in a continued
# one that follows a tracked bug, several times each.  Every time the first Y
# quits, the program exits 0 and the save has grown by the ticks it ran.  The
# rounds follow each other on one server, so a key the sender left down in
# one round would be lost in the next; see send.
#
#   tests/shell/e2e_window_quit_key.sh path/to/larvium [ROUNDS]
set -euo pipefail
NAME=e2e_window_quit_key
# shellcheck source=tests/shell/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

exe=$(readlink -f "${1:?usage: e2e_window_quit_key.sh path/to/larvium [ROUNDS]}")
rounds=${2:-4}
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
for tool in openbox wmctrl xdotool; do
  command -v "$tool" >/dev/null || { echo "$NAME: $tool is missing" >&2; exit 1; }
done
inside_xvfb_run || rerun_under_xvfb 1600x1200x24 "$0" "$exe" "$rounds"

work=$(mktemp -d)
pid=""
wm=""
cleanup() {
  for p in "$pid" "$wm"; do
    if [[ -n "$p" ]] && kill -0 "$p" 2>/dev/null; then kill "$p" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
openbox --sm-disable >openbox.txt 2>&1 &
wm=$!
for _ in $(seq 50); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done
wmctrl -m 2>/dev/null | grep -qi openbox || fail "openbox did not start"

lines() { csv_lines stats.csv; }
savedTicks() { od -An -tu4 -j $((263362 + 24)) -N4 Larvium.SIM | tr -d ' '; }
findWindow() { xdotool search --pid "$pid" --name '^Larvium$' 2>/dev/null | tail -n1 || true; }
# send real|sent KEY: a real key press goes to the focused window through the
# X test extension; a sent one is addressed to the window (xdotool presses it
# through the X test extension too while the window has the focus, and sends
# the release as an event to the window once it has not).
#
# A Y that quits closes the window between its press and its release; the
# release addressed to the closed window then fails, and the server keeps the
# key down.  It would then take the next press of that key for a second press
# of a key already down and drop it, handing the next window only its release:
# the next quit prompt would lose its first Y.  So every key is released
# again through the X test extension, which needs no window; a release of a key
# that is up is dropped by the server.
send() {
  win=$(findWindow)
  if [[ $1 == real ]]; then
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    xdotool key "$2" || echo "$NAME: key $2 not sent" >&2
  else
    xdotool key --window "$win" "$2" 2>/dev/null || true
  fi
  xdotool keyup "$2"
}
# start ARGS...: runs until ticks run, answering the title picture (and a
# new map's question) with KEY.
start() {
  local key=$1
  shift
  rm -f stats.csv stats.csv.tmp-*
  "$exe" --nosound --scale 2 --stats stats.csv "$@" >out.txt 2>err.txt </dev/null &
  pid=$!
  win=$(wait_for_window "$pid")
  [[ -n "$win" ]] || fail "no window appeared"
  for _ in $(seq 120); do
    (( $(lines) > 10 )) && return
    send sent "$key"
    sleep 0.5
  done
  fail "no tick ran"
}

# A saved world that follows a tracked bug (the lowest live one), saved as a
# closed window saves it.
start y --new --seed 5
send sent bracketright
sleep 1
kill -TERM "$pid"
wait_for_exit "the first world did not end on SIGTERM"
tracked=$(od -An -td2 -j $((263362 + 2)) -N2 Larvium.SIM | tr -d ' ')
(( tracked >= 1 )) || fail "the saved world tracks no bug"

lost=""
for round in $(seq "$rounds"); do
  for how in real sent; do
    for world in continued new; do
      before=$(savedTicks)
      if [[ $world == new ]]; then start y --new --seed "$round"; else start space --continue; fi
      send "$how" Escape
      sleep 0.5
      send "$how" y
      for _ in $(seq 30); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      if kill -0 "$pid" 2>/dev/null; then
        lost+=" $how/$world/$round"
        send sent y  # the second Y, so that the round ends and the next starts
      fi
      wait_for_exit "the program did not end after a second Y"
      (( rc == 0 )) || fail "$how keys, $world world, round $round: exit code $rc"
      if [[ $world == continued ]]; then
        (( $(savedTicks) > before )) || fail "$how keys, continued world: not saved"
      fi
    done
  done
done
[[ -z "$lost" ]] || fail "the first Y was lost in:$lost"
echo "$NAME: passed ($rounds rounds of real and sent keys, new and continued worlds)"
