#!/usr/bin/env bash
# CPU and wake-ups of Larvium paced in a window, each beside the present floor
# of a bare SDL program (bench_present_floor) of the same window size and
# frame rate, measured in the same run, one after the other.
#
#   bench/window_cpu.sh [-s SECONDS] [-r ROUNDS] [-c CASES] BUILD_DIR [OTHER_LARVIUM]
#
# Starts its own virtual X server at 1600x1200 (no window manager), runs a
# fresh world (--new --seed 7, 500 bugs) in the given view and measures over
# SECONDS (default 10): CPU as utime + stime of all threads (/proc/PID/stat)
# in per cent of one core, and wake-ups as voluntary context switches of all
# threads a second (main thread/all threads).  OTHER_LARVIUM (for example an older build) is measured
# the same way in the same rounds.  CASES is a list of SCALE:VIEW words, SCALE
# a --scale value or "default", VIEW one of viewport, map (map mode), dialog
# (the help dialog open), quit (the quit prompt), title (the title picture's
# hold, before any key).  The machine's load is printed first: compare only
# figures of one run.
set -euo pipefail
NAME=window_cpu
# shellcheck source=tests/shell/window_helpers.sh
source "$(dirname "$0")/../tests/shell/window_helpers.sh"

seconds=10
rounds=1
cases="1:viewport default:viewport 2:viewport 3:viewport 1:map default:map 1:dialog default:dialog"
cases+=" default:quit default:title"
while getopts s:r:c: opt; do
  case $opt in
    s) seconds=$OPTARG ;;
    r) rounds=$OPTARG ;;
    c) cases=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=$(readlink -f "${1:?usage: window_cpu.sh [-s S] [-r R] [-c CASES] BUILD_DIR [OTHER_LARVIUM]}")
exe=$build/larvium
floor=$build/bench/bench_present_floor
other=${2:+$(readlink -f "$2")}
for f in "$exe" "$floor" ${other:+"$other"}; do
  [[ -x "$f" ]] || { echo "window_cpu: $f is missing (build it first)" >&2; exit 2; }
done

work=$(mktemp -d)
xpid=""
pid=""
cleanup() {
  if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; fi
  if [[ -n "$xpid" ]]; then kill "$xpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 140 199); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break
done
Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 50); do
  [[ -e /tmp/.X11-unix/X$n ]] && break
  sleep 0.1
done
export DISPLAY=":$n"
unset SDL_VIDEODRIVER

cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Voluntary context switches (sleeps, each ended by a wake-up) of the main
# thread, then of all threads (the GL driver's own included).
switches() {
  local main all
  main=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status")
  all=$(cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}')
  echo "$main $all"
}
# measure PID: "cpu% MAIN/ALL" over the set seconds, MAIN and ALL wake-ups a
# second of the main thread and of all threads.
measure() {
  local hz c0 c1 m0 m1 w0 w1 t0 t1
  hz=$(getconf CLK_TCK)
  c0=$(cpuTicks "$1"); read -r m0 w0 < <(switches "$1"); t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpuTicks "$1"); read -r m1 w1 < <(switches "$1"); t1=$(date +%s.%N)
  awk -v a="$c0" -v b="$c1" -v m="$m0" -v n="$m1" -v v="$w0" -v w="$w1" -v s="$t0" -v e="$t1" \
    -v hz="$hz" 'BEGIN { printf "%.2f %.0f/%.0f\n", 100 * (b - a) / hz / (e - s),
                         (n - m) / (e - s), (w - v) / (e - s) }'
}

# larvium EXE SCALE VIEW: prints "WIDTH HEIGHT cpu% wakeups/s".
larvium() {
  local dir win lines args=(--new --seed 7 --nosound --stats stats.csv)
  [[ "$2" != default ]] && args+=(--scale "$2")
  dir=$(mktemp -d -p "$work")
  (cd "$dir" && exec "$1" "${args[@]}" >out.txt 2>err.txt </dev/null) &
  pid=$!
  win=$(wait_for_window "$pid")
  [[ -n "$win" ]] || { echo "window_cpu: no window" >&2; exit 1; }
  xdotool windowfocus "$win" 2>/dev/null || true
  for _ in $(seq 120); do
    [[ $3 == title ]] && break
    lines=$(csv_lines "$dir/stats.csv")
    ((lines > 1)) && break
    # Looked up each time: the window may be made anew when its renderer is
    # chosen, and keys sent to the first one are lost.
    win=$(xdotool search --pid "$pid" --name '^Larvium$' 2>/dev/null | tail -n1 || true)
    xdotool key --window "$win" y 2>/dev/null || true
    sleep 0.5
  done
  if [[ $3 != title ]] && (($(csv_lines "$dir/stats.csv") < 2)); then
    echo "window_cpu: $1 ran no tick" >&2
    exit 1
  fi
  sleep 1
  win=$(xdotool search --pid "$pid" --name '^Larvium$' 2>/dev/null | tail -n1 || true)
  case $3 in
    map) xdotool key --window "$win" m ;;
    dialog) xdotool key --window "$win" F3 ;;
    quit) xdotool key --window "$win" Escape ;;
  esac
  sleep 2
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "window_cpu: $1 ended early:" >&2
    cat "$dir/err.txt" >&2
    exit 1
  fi
  eval "$(xdotool getwindowgeometry --shell "$win")"
  echo "$WIDTH $HEIGHT $(measure "$pid")"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# presentFloor WIDTH HEIGHT MODE: prints "cpu% wakeups/s".
presentFloor() {
  "$floor" "$1" "$2" "$3" &
  pid=$!
  sleep 1
  measure "$pid"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

echo "load: $(uptime)"
echo "virtual X server 1600x1200x24, ${seconds} s a figure, CPU in % of one core, wake-ups a second"
header="case window larvium wake/s floor(renderer) wake/s ratio floor(surface) wake/s"
[[ -n "$other" ]] && header+=" other other_wake/s"
{
  echo "$header"
  for round in $(seq "$rounds"); do
    for c in $cases; do
      scale=${c%%:*}
      view=${c#*:}
      read -r w h cpu wake < <(larvium "$exe" "$scale" "$view")
      read -r fcpu fwake < <(presentFloor "$w" "$h" renderer)
      read -r scpu swake < <(presentFloor "$w" "$h" surface)
      ratio=$(awk -v a="$cpu" -v b="$fcpu" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
      row="scale=$scale/$view ${w}x$h $cpu $wake $fcpu $fwake $ratio $scpu $swake"
      if [[ -n "$other" ]]; then
        read -r _ _ ocpu owake < <(larvium "$other" "$scale" "$view")
        row+=" $ocpu $owake"
      fi
      echo "$row"
    done
  done
} | tee "${WINDOW_CPU_RAW:-/dev/null}" | column -t
