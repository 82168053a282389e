#!/usr/bin/env bash
# The 3-D plot read through the accessibility bus, as a screen reader reads it: in
# xyzplot-demo, the plot is a chart named "3-D plot", described by its sets with their point
# counts, its ranges and its keys; clicked, it takes the keyboard, and the plus key zooms
# it, which its description then tells (the ranges shrink).
# Argument: xyzplot-demo.
set -euo pipefail
if [ -z "${QCD_ATSPI_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session missing" >&2; exit 1; }
  exec dbus-run-session -- env QCD_ATSPI_SESSION=1 bash "$0" "$@"
fi
source "$(dirname "$0")/e2e_lib.sh"
[ $# -eq 1 ] || fail "argument: xyzplot-demo"
start_atspi_bus
start_window_manager
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$1" > "$E2E_DIR/demo.log" 2>&1 &
DEMO_PID=$!
trap 'kill $DEMO_PID 2>/dev/null || true; kill ${WM_PID:-} 2>/dev/null || true; e2e_cleanup' EXIT
demo=$(wait_window "^TXYZPlot demo\$")

# Prints the plot's role and description once it is on the bus; with an argument, only
# once the description differs from that text (30 s at most), so that a change made by a
# key press is read as it arrives.
read_plot() {
  timeout 60 "$PY" - "$(dirname "$0")" "${1:-}" <<'READ'
import sys
import time
sys.path.insert(0, sys.argv[1])
import pyatspi
from atspi_tree import find, wait_window
before = sys.argv[2]
for attempt in range(150):
    window = wait_window("TXYZPlot demo")
    plot = find(window, lambda n: n.name == "3-D plot")
    text = plot.description if plot is not None else "<none>"
    if before == "" or text != before:
        break
    time.sleep(0.2)
print("%s|%s" % (plot.getRoleName() if plot is not None else "<none>", text))
READ
}
first=$(read_plot)
echo "$first"
case "$first" in
  "chart|4 point sets: Terrain surface, 1600 points; Mesh, "*) ;;
  *) fail "the plot's description: $first" ;;
esac
case "$first" in *"Keys: arrows turn, Shift and arrows pan, plus and minus zoom, Home fits the data."*) ;; *) fail "no keys in: $first" ;; esac
ranges() { sed -e 's/.* x from \([^,]*\), .*/\1/' <<<"$1"; }

click "$demo" 40 40   # a corner of the plot, away from the data: it takes the keyboard
xdotool key plus
sleep 0.3
second=$(read_plot "${first#*|}")
echo "$second"
[ "$(ranges "$first")" != "$(ranges "$second")" ] || fail "the x range did not change with plus: $(ranges "$second")"
echo "PASS"
