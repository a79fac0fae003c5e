# Shared by the sweep's engine tests: a temporary folder that goes away, the
# processes a test started stopped even when it fails, and the reference runs
# that a sweep's results must equal.
# Usage: . engine_lib.sh BUILD_DIR   (sets SWEEP, LARVIUM, T)
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SWEEP=$BUILD/larvium-sweep
LARVIUM=$BUILD/larvium
T=$(mktemp -d "${TMPDIR:-/tmp}/larvium-engine.XXXXXX")
STARTED=()

cleanup() {
  local status=$?
  set +e
  if declare -F before_cleanup >/dev/null; then before_cleanup; fi
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do kill "${STARTED[i]}" 2>/dev/null; done
  for pid in "${STARTED[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    kill_session "$pid"
  done
  if [ "$status" != 0 ]; then
    echo "FAILED (exit $status); logs kept in $T" >&2
  else
    rm -rf "$T"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# started PID: stop it when the test ends.
started() { STARTED+=("$1"); }

# kill_session SID: every process left in the session that a test started
# with setsid (GNU parallel gives each job a process group of its own, so a
# signal to the sweep's group does not reach them).  Listed and killed until
# none is left: a job started between the listing and the kill is caught by
# the next round.
kill_session() {
  local pids
  for _ in $(seq 100); do
    pids=$(ps -eo pid=,sid=,stat= | awk -v sid="$1" '$2 == sid && $1 != sid && $3 !~ /^Z/ { print $1 }')
    [ -n "$pids" ] || return 0
    kill -KILL $pids 2>/dev/null || true
    sleep 0.05
  done
  echo "kill_session: processes of session $1 outlive every kill" >&2
}

# wait_for SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
  local limit=$1
  shift
  for _ in $(seq $((limit * 10))); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# A port number that nothing here listens on yet (a daemon that still cannot
# bind it fails its start-up check).
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
}

# The sweep every engine test runs: two values of one setting times three
# seeds, 2,000 ticks each.
SEEDS=(1 2 3)
VALUES=(5 8)
TICKS=2000
plan_small_sweep() {
  "$SWEEP" plan "$1" --seeds 1-3 --ticks $TICKS --set herb-lifespan-min=5,8 >/dev/null
}

# The same runs made one at a time with larvium itself, gathered from a copy
# of the plan: REF/summary.csv.
reference_runs() {
  local plan=$1 ref=$2 c=0
  mkdir -p "$ref/runs"
  cp "$plan/sweep.json" "$ref/"
  for value in "${VALUES[@]}"; do
    c=$((c + 1))
    for seed in "${SEEDS[@]}"; do
      mkdir -p "$ref/runs/c$c-s$seed"
      (cd "$ref/runs/c$c-s$seed" &&
        "$LARVIUM" --headless --new --seed "$seed" --ticks $TICKS --set "herb-lifespan-min=$value" \
          --stats stats.csv --summary summary.json </dev/null >/dev/null 2>&1) ||
        fail "reference run c$c-s$seed failed"
    done
  done
  "$SWEEP" gather "$ref" >/dev/null
}

# summary.csv without its two timing columns (wall_seconds, ticks_per_second).
figures() { sed -E 's/,[^,]*,[^,]*$//' "$1"; }

# The sweep's summary.csv and statistics equal the reference's.
same_as_reference() {
  local out=$1 ref=$2
  [ "$(wc -l <"$out/summary.csv")" = 7 ] || fail "summary.csv has not 6 runs: $(cat "$out/summary.csv")"
  diff <(figures "$out/summary.csv") <(figures "$ref/summary.csv") >&2 ||
    fail "summary.csv differs from the runs made one at a time"
  for stats in "$ref"/runs/*/stats.csv; do
    local id=$(basename "$(dirname "$stats")")
    cmp -s "$stats" "$out/runs/$id/stats.csv" || fail "stats.csv of $id differs"
  done
}
