# Shared by the window tests and bench/window_cpu.sh; sourced, not run.  The
# sourcing script sets NAME (the name its messages start with) first.

# Runs the calling script again on a virtual X server of its own
# (with_xvfb.sh) with a screen of the given size (such as 1280x1024x24), and
# ends with its exit code.
#   rerun_under_xvfb SCREEN SCRIPT ARGS...
rerun_under_xvfb() {
  local screen=$1
  shift
  LARVIUM_E2E_INNER=1 exec "$(dirname "${BASH_SOURCE[0]}")/with_xvfb.sh" "$screen" "$@"
}

# True inside the run that rerun_under_xvfb started.
inside_xvfb_run() { [[ -n "${DISPLAY:-}" && "${LARVIUM_E2E_INNER:-}" == 1 ]]; }

# Ends the test with a message and the program's output (out.txt, err.txt in
# the working folder).
fail() {
  echo "$NAME: $*" >&2
  echo "--- stdout" >&2; cat out.txt >&2 || true
  echo "--- stderr" >&2; cat err.txt >&2 || true
  exit 1
}

# Prints the id of the Larvium window of process PID once it appears, or
# nothing after about ten seconds.
#   wait_for_window PID
wait_for_window() {
  local win=""
  for _ in $(seq 100); do
    win=$(xdotool search --pid "$1" --name '^Larvium$' 2>/dev/null | head -n1 || true)
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  printf '%s' "$win"
}

# Waits up to about ten seconds for the program (process $pid) to end: fails
# with MESSAGE if it still runs, else sets rc to its exit code and clears pid.
#   wait_for_exit MESSAGE
wait_for_exit() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then fail "$1"; fi
  rc=0
  wait "$pid" || rc=$?
  pid=""
}

# The lines of an output CSV: while the run writes it they are in its
# temporary file beside it (FILE.tmp-PID-N), which replaces it when the run
# ends; 0 before either exists.
#   csv_lines FILE
csv_lines() {
  local f
  for f in "$1".tmp-* "$1"; do
    [[ -f "$f" ]] && { wc -l <"$f"; return; }
  done
  echo 0
}
