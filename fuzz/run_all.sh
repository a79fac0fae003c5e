#!/usr/bin/env bash
# Runs every libFuzzer target for a bounded time (FUZZ_SECONDS, default 30
# each) on its seed corpus.  The built data files join the seeds: the
# container fuzzer starts from Larvium.IDF, the image fuzzer from Larvium.IMG;
# the saved-simulation fuzzer also gets its whole save cut at every block
# boundary and inside every block.
# A crash or sanitizer report fails the run.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
shopt -s nullglob
status=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=fuzz/corpus/${name#fuzz_}
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  case "$name" in
    fuzz_container) [ -f "$build/Larvium.IDF" ] && cp "$build/Larvium.IDF" "$work/built.idf" ;;
    fuzz_image_banks) [ -f "$build/Larvium.IMG" ] && cp "$build/Larvium.IMG" "$work/built.img" ;;
    fuzz_saved_simulation)
      # A whole save cut at each block boundary and inside each block.
      for cut in 100 330 331 22830 45330 67830 90330 112830 135330 167338 199346 231354 \
                 263362 266434 269506 269634 269761; do
        head -c "$cut" "$corpus/world.sim" >"$work/cut-$cut.sim"
      done ;;
  esac
  echo "== $name (${seconds}s)"
  log=$(mktemp)
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
       -rss_limit_mb=2048 "$work" >"$log" 2>&1; then
    status=1
    echo "!! $name failed; its last lines:"
    tail -n 40 "$log"
    for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      mkdir -p "$build/fuzz/artifacts" && cp "$crash" "$build/fuzz/artifacts/"
      echo "   input kept in $build/fuzz/artifacts/$(basename "$crash")"
    done
  fi
  grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' "$log" || true
  grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || true  # coverage (cov:) and features (ft:) at the end
  rm -rf "$work" "$log"
done
exit $status
