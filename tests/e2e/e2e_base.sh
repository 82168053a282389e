# The end-to-end tests' steps that need no display server: a small disc staged around a
# copy of the program with a stand-in xdg-open that records what it is asked to open,
# the program started from outside the disc, its exit status, the AT-SPI bus.
set -euo pipefail

E2E_DIR=$(mktemp -d)
DISC="$E2E_DIR/disc dir/CD"
OPENED="$E2E_DIR/opened.log"
APP_PID=
trap 'e2e_cleanup' EXIT

e2e_cleanup() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill "$APP_PID" 2>/dev/null || true; fi
  rm -rf "$E2E_DIR"
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# stage_disc EXECUTABLE: the program at the root of a fresh disc folder.
stage_disc() {
  mkdir -p "$DISC" "$E2E_DIR/bin"
  cp "$1" "$DISC/quorrin-cd"
  cat > "$E2E_DIR/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s|%s\n' "\$(pwd)" "\$1" >> "$OPENED"
STANDIN
  chmod +x "$E2E_DIR/bin/xdg-open"
  : > "$OPENED"
}

# launch_app: runs the program in the background from a folder that is not the disc,
# with the stand-in xdg-open first on PATH; APP_PID is its process id.
launch_app() {
  (cd "$E2E_DIR" && PATH="$E2E_DIR/bin:$PATH" XDG_CURRENT_DESKTOP= exec "$DISC/quorrin-cd") &
  APP_PID=$!
}

# expect_opened N: waits until N requests were recorded.
expect_opened() {
  for _ in $(seq 50); do
    [ "$(wc -l < "$OPENED")" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "expected $1 open requests, got: $(cat "$OPENED")"
}

# opened_line N: the Nth recorded request as "working folder|argument".
opened_line() { sed -n "${1}p" "$OPENED"; }

# url_of PATH: a local path as the file URL the desktop is handed.
url_of() { python3 -c 'import sys, pathlib; print(pathlib.Path(sys.argv[1]).as_uri())' "$1"; }

# wait_exit: waits for the program to end and checks its exit status is 0.
wait_exit() {
  local status=0
  for _ in $(seq 100); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end"
  wait "$APP_PID" || status=$?
  APP_PID=
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# start_atspi_bus: in a private D-Bus session (dbus-run-session), the AT-SPI bus and
# Debian's pyatspi for the system's Python (PY). The session bus starts the bus launcher
# on the first request for its address; the launcher then starts the registry on the
# AT-SPI bus. Both end with the session.
start_atspi_bus() {
  PY=/usr/bin/python3
  [ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || fail "the AT-SPI bus launcher is missing (at-spi2-core)"
  "$PY" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi missing"
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
  done
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null \
    || fail "the AT-SPI bus did not start"
}
