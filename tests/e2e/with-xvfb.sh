#!/usr/bin/env bash
# Runs a command under a private Xvfb server: the server picks a free display itself
# (-displayfd) and says which once it accepts connections, so nothing races for a
# display number, and it does not reset when its last client leaves (-noreset), so a
# client that connects just then is not refused. A server that does not come up is
# tried again.
#
#   bash with-xvfb.sh SCREEN COMMAND...      (SCREEN e.g. 1024x768x24)
set -euo pipefail
screen=$1
shift
for tool in Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

for attempt in 1 2 3; do
  : > "$work/display"
  Xvfb -displayfd 5 -screen 0 "$screen" -nolisten tcp -noreset 5> "$work/display" 2> "$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$work/display" ]; then
    export DISPLAY=":$(tr -d '[:space:]' < "$work/display")"
    if xdpyinfo >/dev/null 2>&1; then
      break
    fi
  fi
  echo "Xvfb did not come up (attempt $attempt): $(tail -n 3 "$work/xvfb.log")" >&2
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  [ "$attempt" -lt 3 ] || exit 1
done
unset XAUTHORITY
status=0
"$@" || status=$?
exit $status
