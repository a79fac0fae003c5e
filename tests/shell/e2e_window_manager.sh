#!/usr/bin/env bash
# End-to-end test of the window under a real window manager (openbox) on a
# virtual X server of 1600x1200: resizing and maximising keep the picture
# letterboxed at 4:3, Alt+Enter twice gives back the same window and the same
# picture (a maximised one maximised again, at its maximised size), and after
# a resize a click on a bug's pixels tracks that bug (seen in the inspector,
# and in the TrackedBug of the saved world).
#
#   tests/shell/e2e_window_manager.sh path/to/larvium
set -euo pipefail
NAME=e2e_window_manager
# shellcheck source=tests/shell/window_helpers.sh
source "$(dirname "$0")/window_helpers.sh"

exe=$(readlink -f "${1:?usage: e2e_window_manager.sh path/to/larvium}")
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
require_tools openbox wmctrl xdotool xprop import convert compare
inside_xvfb_run || rerun_under_xvfb 1600x1200x24 "$0" "$exe"

work=$(mktemp -d)
pid=""
wm=""
# The program saves its world when it is told to end, so it is waited for
# before its folder goes; the captures of a failed run are kept.
cleanup() {
  local status=$?
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if [[ -n "$wm" ]]; then kill "$wm" 2>/dev/null || true; fi
  if (( status != 0 )) && compgen -G "$work/*.png" >/dev/null; then
    local kept
    kept=$(mktemp -d "${TMPDIR:-/tmp}/e2e_window_manager.XXXXXX")
    cp "$work"/*.png "$kept"/ && echo "$NAME: captures kept in $kept" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

start_openbox

lines() { csv_lines stats.csv; }

"$exe" --seed 5 --nosound --scale 2 --stats stats.csv >out.txt 2>err.txt </dev/null &
pid=$!
win=$(wait_for_window "$pid")
[[ -n "$win" ]] || fail "no window appeared"
xdotool windowactivate --sync "$win" 2>/dev/null || true
press() { xdotool key --window "$win" "$@" || echo "e2e_window_manager: key $* not sent" >&2; }
findWindow() { xdotool search --pid "$pid" --name '^Larvium$' 2>/dev/null | tail -n1 || true; }
for _ in $(seq 120); do
  (( $(lines) > 1 )) && break
  # Looked up again: the window is made anew when its renderer is chosen.
  win=$(findWindow)
  press y
  sleep 0.5
done
(( $(lines) > 1 )) || fail "no tick ran"
win=$(findWindow)
xdotool windowactivate --sync "$win" 2>/dev/null || true

# The window's client size, as W and H.
size() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  W=$WIDTH
  H=$HEIGHT
}
# Waits until the window has left the size it had (or takes the given one).
settle() {
  local w0=$1 h0=$2 want=${3:-}
  for _ in $(seq 50); do
    sleep 0.1
    size
    if [[ -n "$want" ]]; then [[ "${W}x$H" == "$want" ]] && break
    else [[ "$W" != "$w0" || "$H" != "$h0" ]] && break; fi
  done
  sleep 0.4  # the program's next frames
}
# Where the 4:3 picture sits in a W x H window: PX PY PW PH.
picture() {
  if (( W * 240 <= H * 320 )); then PW=$W; PH=$(( W * 240 / 320 )); else PH=$H; PW=$(( H * 320 / 240 )); fi
  PX=$(( (W - PW) / 2 )); PY=$(( (H - PH) / 2 ))
}
grab() { import -window "$win" "$1" 2>/dev/null || fail "cannot capture the window"; }
# The brightest channel value in a part of a capture: 0 means all black.
brightest() { convert "$1" -crop "$2" +repage -format '%[fx:maxima]' info:; }
# The window shows the picture at its 4:3 place, black bars beside it, and
# (unless "part" is given: map mode leaves the right of the screen black) the
# picture's content reaching nearly to its edges.
checkLetterbox() {
  local what=$1 shot="$work/$2.png" fill=${3:-whole} bw bh bx by
  size
  picture
  grab "$shot"
  if (( PX > 0 )); then
    [[ $(brightest "$shot" "${PX}x${H}+0+0") == 0 ]] || fail "$what: left bar is not black"
    [[ $(brightest "$shot" "$(( W - PX - PW ))x${H}+$(( PX + PW ))+0") == 0 ]] ||
      fail "$what: right bar is not black"
  fi
  if (( PY > 0 )); then
    [[ $(brightest "$shot" "${W}x${PY}+0+0") == 0 ]] || fail "$what: top bar is not black"
    [[ $(brightest "$shot" "${W}x$(( H - PY - PH ))+0+$(( PY + PH ))") == 0 ]] ||
      fail "$what: bottom bar is not black"
  fi
  read -r bw bh bx by < <(convert "$shot" -bordercolor black -border 1 -trim \
    -format '%w %h %X %Y\n' info: | tr -d '+')
  bx=$(( bx - 1 )); by=$(( by - 1 ))
  (( bx >= PX && by >= PY && bx + bw <= PX + PW && by + bh <= PY + PH )) ||
    fail "$what: content ${bw}x$bh+$bx+$by outside the picture ${PW}x$PH+$PX+$PY of ${W}x$H"
  [[ "$fill" == part ]] || (( bw * 100 >= PW * 95 && bh * 100 >= PH * 95 )) ||
    fail "$what: content ${bw}x$bh does not fill the picture ${PW}x$PH"
  echo "e2e_window_manager: $what: window ${W}x$H, picture ${PW}x$PH at $PX,$PY"
}

# Resized by the window manager to a wide and to a tall shape.
size
xdotool windowsize "$win" 1000 600
settle "$W" "$H" 1000x600
checkLetterbox "resized wide" wide
xdotool windowsize "$win" 700 800
settle "$W" "$H" 700x800
checkLetterbox "resized tall" tall

# Maximised and back.
w0=$W h0=$H
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
settle "$w0" "$h0"
(( W > 1000 )) || fail "the window did not maximise (${W}x$H)"
checkLetterbox "maximised" maximised
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
settle "$W" "$H" "${w0}x$h0"

# Alt+Enter twice, in map mode, which holds the world still, with the pointer
# resting at one place of the window: the same window and the same picture.
xdotool windowsize "$win" 800 600
settle "$W" "$H" 800x600
press m
xdotool mousemove --window "$win" 300 200
sleep 1
size
before="${W}x$H"
grab "$work/before.png"
press alt+Return
settle "$W" "$H"
(( W == 1600 && H == 1200 )) || fail "Alt+Enter did not fill the screen (${W}x$H)"
checkLetterbox "full screen" fullscreen part
press alt+Return
settle "$W" "$H" "$before"
[[ "${W}x$H" == "$before" ]] || fail "Alt+Enter twice gave ${W}x$H, not $before"
xdotool mousemove --window "$win" 300 200
sleep 1
grab "$work/after.png"
differ=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
[[ "$differ" == 0 ]] || fail "Alt+Enter twice changed $differ pixels of the picture"
echo "e2e_window_manager: Alt+Enter twice: ${W}x$H again, the same picture"

# Maximised, then Alt+Enter twice: the window comes back maximised, at the
# size it had maximised.
maximised() {
  local state
  state=$(xprop -id "$win" _NET_WM_STATE 2>/dev/null || true)
  [[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
settle "$W" "$H"
maximised || fail "the window did not maximise before Alt+Enter"
maxSize="${W}x$H"
press alt+Return
settle "$W" "$H" 1600x1200
(( W == 1600 && H == 1200 )) || fail "Alt+Enter on the maximised window did not fill the screen"
press alt+Return
settle "$W" "$H" "$maxSize"
[[ "${W}x$H" == "$maxSize" ]] || fail "maximised, Alt+Enter twice gave ${W}x$H, not $maxSize"
maximised || fail "maximised, Alt+Enter twice gave back a window that is not maximised"
echo "e2e_window_manager: maximised, Alt+Enter twice: maximised again at $maxSize"
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
settle "$W" "$H"
press Escape
sleep 0.5

# After a resize a click on a bug's pixels tracks it.  ] tracks the lowest
# live bug and centres the view on it, Enter turns tracking off and leaves the
# view there: the bug stands at the middle of the viewport, screen (86, 86),
# where the click goes at once (the bug may walk a few pixels meanwhile; a
# click within 5 pixels of it is a hit).
xdotool windowsize "$win" 900 700
settle "$W" "$H" 900x700
picture
cx=$(( PX + (2 * 86 + 1) * PW / 640 )); cy=$(( PY + (2 * 86 + 1) * PH / 400 ))
# The inspector's panel, screen (180..310, 10..190), in window pixels.
panel="$(( 130 * PW / 320 ))x$(( 180 * PH / 200 ))+$(( PX + 180 * PW / 320 ))+$(( PY + 10 * PH / 200 ))"
grab "$work/untracked.png"
convert "$work/untracked.png" -crop "$panel" +repage "$work/panel-off.png"
hit=""
for attempt in 1 2 3 4 5; do
  press bracketright
  sleep 0.3
  xdotool key --window "$win" Return mousemove --window "$win" "$cx" "$cy" click 1
  sleep 0.6
  grab "$work/tracked.png"
  convert "$work/tracked.png" -crop "$panel" +repage "$work/panel-now.png"
  differ=$(compare -metric AE "$work/panel-off.png" "$work/panel-now.png" null: 2>&1 || true)
  if [[ "$differ" != 0 ]]; then hit=$attempt; break; fi
done
[[ -n "$hit" ]] || fail "a click on the bug at the viewport's middle tracked nothing"
xdotool mousemove 0 0

press Escape
sleep 0.5
# The program ends on the key's press, so its release finds no window.
xdotool key --window "$win" y 2>/dev/null || true
wait_for_exit "the program did not end after ESC, Y"
(( rc == 0 )) || fail "exit code $rc"
# TrackedBug is the state block's (at 263362) second word.
tracked=$(od -An -td2 -j $((263362 + 2)) -N2 Larvium.SIM | tr -d ' ')
(( tracked >= 1 && tracked <= 4000 )) || fail "saved TrackedBug $tracked, expected the clicked bug"
echo "e2e_window_manager: passed (click tracked bug $tracked at attempt $hit)"
