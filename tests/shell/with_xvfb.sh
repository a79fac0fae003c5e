#!/usr/bin/env bash
# with_xvfb.sh SCREEN COMMAND [ARGS...]: runs COMMAND with DISPLAY set to a
# virtual X server of its own (SCREEN such as 1280x1024x24, local socket
# only), stops the server afterwards and ends with COMMAND's exit code.  The
# server picks a free display number itself (-displayfd) and reports it once
# it accepts clients, so tests started side by side each get their own server
# and never race for a number.  It does not reset when its last client leaves,
# so a test may close a window and open the next.
set -euo pipefail
screen=${1:?usage: with_xvfb.sh SCREEN COMMAND [ARGS...]}
shift
(($# > 0)) || { echo "usage: with_xvfb.sh SCREEN COMMAND [ARGS...]" >&2; exit 2; }

dir=$(mktemp -d /tmp/larvium_xvfb_XXXXXX)
xpid=""
cleanup() {
  if [[ -n "$xpid" ]]; then
    kill "$xpid" 2>/dev/null || true
    wait "$xpid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xpid=$!
for _ in $(seq 200); do
  [[ -s "$dir/display" ]] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.05
done
if [[ ! -s "$dir/display" ]]; then
  echo "with_xvfb: the virtual X server did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
unset XAUTHORITY  # the server has no authorisation file; its socket is local
status=0
"$@" || status=$?
exit "$status"
