#!/usr/bin/env bash
# Runs every libFuzzer target for a bounded time (FUZZ_SECONDS, default 30
# each) on its seed corpus.  The built data files join the seeds: the
# container fuzzer starts from Larvium.IDF, the image fuzzer from Larvium.IMG.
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
  rm -rf "$work" "$log"
done
exit $status
