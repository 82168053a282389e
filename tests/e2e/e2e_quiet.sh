#!/usr/bin/env bash
# Each program we ship, started as a user starts it from a plain root shell (no runtime
# folder named, no platform chosen, a temporary folder of its own), prints nothing of the
# toolkit's: on a normal start its standard error is empty.
# Arguments: quorrin-cd, quorrin-disc-check, xyzplot-demo, xyzplot-render.
source "$(dirname "$0")/e2e_lib.sh"
[ $# -eq 4 ] || fail "arguments: quorrin-cd quorrin-disc-check xyzplot-demo xyzplot-render"
CD=$1 CHECK=$2 DEMO=$3 RENDER=$4
mkdir -p "$E2E_DIR/tmp"
# plain COMMAND...: the command in a plain shell's environment, its standard error kept
# in $E2E_DIR/err.
plain() {
  env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u QT_LOGGING_RULES TMPDIR="$E2E_DIR/tmp" "$@" 2> "$E2E_DIR/err"
}
# quiet NAME: the last program's standard error was empty.
quiet() { [ ! -s "$E2E_DIR/err" ] || fail "$1 wrote on standard error: $(head -n 5 "$E2E_DIR/err")"; }

# The front-end from its disc: started, then ended with Exit.
stage_disc "$CD"
(cd "$E2E_DIR" && exec env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u QT_LOGGING_RULES TMPDIR="$E2E_DIR/tmp" \
   "$DISC/quorrin-cd" 2> "$E2E_DIR/err") &
APP_PID=$!
MAIN_WIN=$(wait_window "^Quorrin CD\$")
bar_button 504
wait_exit
quiet quorrin-cd

# The disc check on that disc: its report on standard output only (it finds problems:
# the disc holds nothing but the program).
status=0
plain "$CHECK" "$DISC" > "$E2E_DIR/out" || status=$?
[ "$status" -eq 1 ] && grep -q " problems: " "$E2E_DIR/out" || fail "quorrin-disc-check: status $status, $(tail -n 1 "$E2E_DIR/out")"
quiet quorrin-disc-check

# The widget's demo, which saves a picture of its window and ends.
plain "$DEMO" --screenshot "$E2E_DIR/demo.png" || fail "xyzplot-demo failed: $(cat "$E2E_DIR/err")"
[ -s "$E2E_DIR/demo.png" ] || fail "xyzplot-demo saved no picture"
quiet xyzplot-demo

# The renderer, drawing three points.
printf '0 0 0\n1 1 1\n2 0 1\n' > "$E2E_DIR/points.xyz"
plain "$RENDER" --set "$E2E_DIR/points.xyz" -o "$E2E_DIR/points.png" || fail "xyzplot-render failed: $(cat "$E2E_DIR/err")"
[ -s "$E2E_DIR/points.png" ] || fail "xyzplot-render wrote no picture"
quiet xyzplot-render
echo "quiet start: all steps passed"
