# Shared by the window tests and bench/window_cpu.sh; sourced, not run.  The
# sourcing script sets NAME (the name its messages start with) first.

# Runs the calling script again inside xvfb-run on a screen of the given size
# (such as 1280x1024x24), and ends with its exit code.  When the virtual X
# server fails to start (another one taking the same display number at the
# same moment), the test itself never ran: that alone is tried again, a few
# times.  The inner run calls mark_started as soon as it starts, so a failure
# of the test is never retried.
#   rerun_under_xvfb SCREEN SCRIPT ARGS...
rerun_under_xvfb() {
  local screen=$1 started status attempt
  shift
  started=$(mktemp -u)
  for attempt in 1 2 3; do
    status=0
    LARVIUM_E2E_INNER=1 LARVIUM_E2E_STARTED="$started" \
      xvfb-run -a -s "-screen 0 $screen" "$@" || status=$?
    if [[ -e "$started" ]]; then
      rm -f "$started"
      exit "$status"
    fi
    echo "$NAME: the virtual X server did not start (attempt $attempt)" >&2
    sleep 1
  done
  exit 1
}

# True inside the run that rerun_under_xvfb started.
inside_xvfb_run() { [[ -n "${DISPLAY:-}" && "${LARVIUM_E2E_INNER:-}" == 1 ]]; }

mark_started() {
  if [[ -n "${LARVIUM_E2E_STARTED:-}" ]]; then touch "$LARVIUM_E2E_STARTED"; fi
}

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
