#!/usr/bin/env bash
# node_build_test.sh BUILD_DIR: the build without a window
# (-DLARVIUM_WINDOW=OFF), as a cluster's compute node runs it.  Neither larvium
# nor larvium-sweep links an SDL, X11, OpenGL or sound library, and one
# headless run writes every file output that --help lists.
set -euo pipefail
build=$(readlink -f "${1:?usage: node_build_test.sh BUILD_DIR}")
larvium=$build/larvium
tmp=$(mktemp -d /tmp/larvium_node_XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for program in "$larvium" "$build/larvium-sweep"; do
  ldd "$program" >"$tmp/ldd.txt" || fail "ldd $program"
  grep -q 'libc\.so' "$tmp/ldd.txt" || fail "ldd listed nothing for $program"
  if grep -E 'SDL|libX|libxcb|libGL|libEGL|wayland|asound|pulse|sndio|jack|pipewire' \
       "$tmp/ldd.txt" >"$tmp/window.txt"; then
    fail "$program links window or sound libraries: $(awk '{print $1}' "$tmp/window.txt" | xargs)"
  fi
done

# Without a window it says so instead of failing later.
status=0
(cd "$tmp" && "$larvium" --seed 1 --ticks 1 --new </dev/null >"$tmp/out.txt" 2>&1) || status=$?
[ "$status" = 2 ] && grep -q -- "--headless" "$tmp/out.txt" ||
  fail "a run without --headless: exit $status, $(cat "$tmp/out.txt")"

# Every option of --help that names a FILE, each given a file of its own.
"$larvium" --help | awk '$1 ~ /^--/ && $2 == "FILE" {print $1}' >"$tmp/outputs.txt"
[ -s "$tmp/outputs.txt" ] || fail "--help lists no file outputs"
args=()
while read -r option; do args+=("$option" "$tmp/run/out${option}"); done <"$tmp/outputs.txt"
mkdir -p "$tmp/run"
(cd "$tmp/run" && "$larvium" --headless --quiet --seed 3 --ticks 200 --new --stats-every 50 \
   --set herb-incubation=60 --autosave 1 "${args[@]}" </dev/null >"$tmp/run.log" 2>&1) || {
  cat "$tmp/run.log"; fail "the headless run"; }
[ -s "$tmp/run/Larvium.SIM" ] || fail "no Larvium.SIM"
while read -r option; do
  [ -s "$tmp/run/out${option}" ] || fail "$option wrote nothing"
done <"$tmp/outputs.txt"
# The charts and the screenshot are real pictures: text and pictures are drawn
# without a window system.
for option in --plot --screenshot; do
  grep -qx -- "$option" "$tmp/outputs.txt" || continue
  file "$tmp/run/out${option}" | grep -q 'PNG image data' || fail "$option: $(file "$tmp/run/out${option}")"
done
# The continued world, as the next run of a sweep would take it up.
(cd "$tmp/run" && "$larvium" --headless --quiet --ticks 10 --continue </dev/null >"$tmp/run.log" 2>&1) || {
  cat "$tmp/run.log"; fail "continuing the world"; }
echo "node build test passed ($(wc -l <"$tmp/outputs.txt") file outputs)"
