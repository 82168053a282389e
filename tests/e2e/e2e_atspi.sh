#!/usr/bin/env bash
# The real program read through the accessibility bus, as a screen reader reads it: in a
# private D-Bus session with its own AT-SPI bus, the Databases window's status bar is read
# by its text and its radio items by their role and checked state; then the window is
# closed and the program ended with Exit, so that its exit status (and, in a sanitizer
# build, its leak check on the accessibility path) is seen.
set -euo pipefail
if [ -z "${QCD_ATSPI_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session missing" >&2; exit 1; }
  exec dbus-run-session -- env QCD_ATSPI_SESSION=1 bash "$0" "$@"
fi
source "$(dirname "$0")/e2e_lib.sh"
start_atspi_bus

stage_disc "$1"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app
bar_button 77
dbs=$(wait_window "^Databases - Browse Field Data\$")

# Prints, once the window is in the tree, the status bar's name and each radio item's
# name and checked state, one a line.
timeout 60 "$PY" - > "$E2E_DIR/read.txt" <<'READ'
import sys, time
import pyatspi

def find(node, pred, depth=0):
    if node is None or depth > 12:
        return None
    if pred(node):
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), pred, depth + 1)
        if found is not None:
            return found
    return None

def collect(node, role, out, depth=0):
    if node is None or depth > 12:
        return out
    if node.getRole() == role:
        out.append(node)
    for i in range(node.childCount):
        collect(node.getChildAtIndex(i), role, out, depth + 1)
    return out

window = None
for _ in range(100):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None:
            window = find(app, lambda n: n.name == "Databases - Browse Field Data")
            if window is not None:
                break
    if window is not None:
        break
    time.sleep(0.1)
if window is None:
    sys.exit("no Databases window on the accessibility bus")
bars = collect(window, pyatspi.ROLE_STATUS_BAR, [])
print("status|%s" % (bars[0].name if bars else "<none>"))
for item in collect(window, pyatspi.ROLE_RADIO_BUTTON, []):
    print("radio|%s|%s" % (item.name, item.getState().contains(pyatspi.STATE_CHECKED)))
READ

cat "$E2E_DIR/read.txt"
grep -qx "status| View bedrock geology database" "$E2E_DIR/read.txt" || fail "status bar: $(cat "$E2E_DIR/read.txt")"
grep -qx "radio|Bedrock geology field data|True" "$E2E_DIR/read.txt" || fail "first radio item: $(cat "$E2E_DIR/read.txt")"
grep -qx "radio|Surficial geology field data|False" "$E2E_DIR/read.txt" || fail "second radio item: $(cat "$E2E_DIR/read.txt")"
click "$dbs" $((110 + 37)) $((145 + 11))   # the window's Exit
wait_gone "^Databases - Browse Field Data\$"
bar_button 504
wait_exit
echo "PASS"
