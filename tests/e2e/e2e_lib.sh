# Shared steps of the end-to-end tests under X: those of e2e_base.sh, then the program's
# windows found, clicked and typed into with xdotool.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_base.sh"
command -v xdotool >/dev/null || fail "xdotool is missing (scripts/install-deps.sh installs it)"

# The X server may still be coming up on a busy machine: wait until it answers.
wait_display() {
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "no X server answers at DISPLAY=${DISPLAY:-}"
}
wait_display

# start_app: runs the program from a folder that is not the disc, waits for its window.
start_app() {
  launch_app
  MAIN_WIN=$(wait_window "^Quorrin CD\$")
}

# wait_window NAME_REGEX: prints the id of the visible window so named.
wait_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window named '$1'"
}

# click WINDOW X Y: a left click at a point of the window's client area.
click() {
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.1 click 1
  sleep 0.3
}

# wait_gone NAME_REGEX: waits until no visible window is so named.
wait_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window '$1' is still open"
}

# keys KEY...: key presses sent to the focused window.
keys() {
  for k in "$@"; do xdotool key "$k"; sleep 0.1; done
  sleep 0.2
}

# bar_button LEFT: clicks the main window's bar button whose left edge is at LEFT.
bar_button() { click "$MAIN_WIN" $(($1 + 33)) 461; }

# start_window_manager: a window manager that frames windows (openbox), ended with the test.
start_window_manager() {
  openbox --sm-disable > "$E2E_DIR/wm.log" 2>&1 &
  WM_PID=$!
  trap 'kill $WM_PID 2>/dev/null || true; e2e_cleanup' EXIT
  for _ in $(seq 150); do wmctrl -m >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "the window manager did not start"
}
