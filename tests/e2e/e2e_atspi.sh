#!/usr/bin/env bash
# The real program read through the accessibility bus, as a screen reader reads it: in a
# private D-Bus session with its own AT-SPI bus, the Databases window's status bar is read
# by its text and its radio items by their role and checked state; then the window is
# closed. In the Photo Gallery, once its first photograph is shown, the unit line is read
# by its own text and labelled by "Unit:", and the picture by the photograph's name and
# description. Its Properties window (Alt+Enter) is read line by line by the lines'
# labels, with Show on Map greyed for a photograph with no position; its Find window
# (Ctrl+F) by its field's label, the list's name and the count of matches as typed. Then
# the program is ended with Exit, so that its exit status (and, in a sanitizer build, its
# leak check on the accessibility path) is seen. A window manager gives the keyboard to
# each window as a desktop does.
set -euo pipefail
if [ -z "${QCD_ATSPI_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session missing" >&2; exit 1; }
  exec dbus-run-session -- env QCD_ATSPI_SESSION=1 bash "$0" "$@"
fi
source "$(dirname "$0")/e2e_lib.sh"
start_atspi_bus

stage_disc "$1"
# A gallery of one photograph.
photos="$DISC/data/gis_projects/esri/hyperlinks/photos"
mkdir -p "$photos/photo_gallery"
/usr/bin/convert -size 320x240 xc:red "$photos/Red.JPG"
printf 'st-1\r\n' > "$photos/photo_gallery/statnum.txt"
for list in mapunit unitnames terranes structure surficial photographers; do printf 'x\r\n' > "$photos/photo_gallery/$list.txt"; done
printf '%s\r\n' "HEADER" "red.jpg;st-1;mPv;Blue Lake;N;Red outcrop.;Ann;0;0;0;f;t" > "$photos/photo_gallery/photo_gallery.txt"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app
bar_button 77
dbs=$(wait_window "^Databases - Browse Field Data\$")

# Prints, once the window is in the tree, the status bar's name and each radio item's
# name and checked state, one a line.
timeout 60 "$PY" - "$(dirname "$0")" > "$E2E_DIR/read.txt" <<'READ'
import sys
sys.path.insert(0, sys.argv[1])
import pyatspi
from atspi_tree import collect, wait_window

window = wait_window("Databases - Browse Field Data")
bars = collect(window, pyatspi.ROLE_STATUS_BAR)
print("status|%s" % (bars[0].name if bars else "<none>"))
for item in collect(window, pyatspi.ROLE_RADIO_BUTTON):
    print("radio|%s|%s" % (item.name, item.getState().contains(pyatspi.STATE_CHECKED)))
READ

cat "$E2E_DIR/read.txt"
grep -qx "status| View bedrock geology database" "$E2E_DIR/read.txt" || fail "status bar: $(cat "$E2E_DIR/read.txt")"
grep -qx "radio|Bedrock geology field data|True" "$E2E_DIR/read.txt" || fail "first radio item: $(cat "$E2E_DIR/read.txt")"
grep -qx "radio|Surficial geology field data|False" "$E2E_DIR/read.txt" || fail "second radio item: $(cat "$E2E_DIR/read.txt")"
click "$dbs" $((110 + 37)) $((145 + 11))   # the window's Exit
wait_gone "^Databases - Browse Field Data\$"

bar_button 219
photo=$(wait_window "^Photo Gallery\$")
# Prints the unit line's name, the picture's name and description, and the first line of
# the description box, once they read as expected: the texts come with the photograph,
# which is decoded in the background, so they are read again until then (30 s at most),
# each time from a fresh walk of the tree; the last reading is printed either way.
timeout 60 "$PY" - "$(dirname "$0")" > "$E2E_DIR/photo.txt" <<'READ'
import sys
import time
sys.path.insert(0, sys.argv[1])
import pyatspi
from atspi_tree import find, labels_of, wait_window

expected = ["unit|BLUE LAKE (MPV)", "picture|Photograph RED.JPG", "description|RED OUTCROP.", "memo|RED OUTCROP."]
for attempt in range(150):
    window = wait_window("Photo Gallery")
    picture = find(window, lambda n: n.getRole() == pyatspi.ROLE_IMAGE)
    unit = find(window, lambda n: n.getRole() == pyatspi.ROLE_LABEL and "Unit:" in labels_of(n))
    memo = find(window, lambda n: n.name == "Description")
    text = memo.queryText().getText(0, -1) if memo is not None else ""
    read = ["unit|%s" % (unit.name if unit is not None else "<none>"),
            "picture|%s" % (picture.name if picture is not None else "<none>"),
            "description|%s" % (picture.description if picture is not None else "<none>"),
            "memo|%s" % text.split("\n")[0]]
    if read == expected:
        break
    time.sleep(0.2)
print("\n".join(read))
READ
cat "$E2E_DIR/photo.txt"
grep -qx "unit|BLUE LAKE (MPV)" "$E2E_DIR/photo.txt" || fail "unit line: $(cat "$E2E_DIR/photo.txt")"
grep -qx "picture|Photograph RED.JPG" "$E2E_DIR/photo.txt" || fail "picture: $(cat "$E2E_DIR/photo.txt")"
grep -qx "description|RED OUTCROP." "$E2E_DIR/photo.txt" || fail "picture's description: $(cat "$E2E_DIR/photo.txt")"
grep -qx "memo|RED OUTCROP." "$E2E_DIR/photo.txt" || fail "description box: $(cat "$E2E_DIR/photo.txt")"
keys alt+Return
wait_window "^Properties of RED.JPG" >/dev/null
timeout 60 "$PY" - "$(dirname "$0")" > "$E2E_DIR/properties.txt" <<'READ'
import sys
import time
sys.path.insert(0, sys.argv[1])
import pyatspi
from atspi_tree import find, labels_of, wait_window
for attempt in range(150):
    window = wait_window("Properties of RED.JPG")
    read = []
    for label in ["File:", "Camera:", "Picture size:", "Latitude:"]:
        line = find(window, lambda n: n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and label in labels_of(n))
        read.append("%s|%s" % (label, line.queryText().getText(0, -1) if line is not None else "<none>"))
    button = find(window, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Show on Map")
    read.append("button|%s" % (button.getState().contains(pyatspi.STATE_SENSITIVE) if button is not None else "<none>"))
    if "Reading" not in " ".join(read):
        break
    time.sleep(0.2)
print("\n".join(read))
READ
cat "$E2E_DIR/properties.txt"
grep -qx "File:|RED.JPG" "$E2E_DIR/properties.txt" || fail "properties: $(cat "$E2E_DIR/properties.txt")"
grep -qx "Camera:|Not recorded" "$E2E_DIR/properties.txt" || fail "properties: $(cat "$E2E_DIR/properties.txt")"
grep -qx "Picture size:|320 × 240 pixels" "$E2E_DIR/properties.txt" || fail "properties: $(cat "$E2E_DIR/properties.txt")"
grep -qx "button|False" "$E2E_DIR/properties.txt" || fail "Show on Map: $(cat "$E2E_DIR/properties.txt")"
keys Escape
wait_gone "^Properties of RED.JPG"
keyboard_back_in_gallery() {
  for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$photo" ] && return 0
    sleep 0.1
  done
  fail "the keyboard did not come back to the gallery after $1 (it is with '$(xdotool getwindowfocus getwindowname 2>&1)')"
}
keyboard_back_in_gallery "its Properties window"
keys ctrl+f
wait_window "^Find Photographs" >/dev/null
keys r e d
timeout 60 "$PY" - "$(dirname "$0")" > "$E2E_DIR/find.txt" <<'READ'
import sys
import time
sys.path.insert(0, sys.argv[1])
import pyatspi
from atspi_tree import find, labels_of, wait_window
expected = ["field|red", "list|Matching photographs|1 photograph found", "count|1 photograph found",
            "accents|Ignore accents"]
for attempt in range(150):
    window = wait_window("Find Photographs")
    field = find(window, lambda n: n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and "Find:" in labels_of(n))
    found = find(window, lambda n: n.getRole() == pyatspi.ROLE_LIST)
    count = find(window, lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name.endswith(" found"))
    accents = find(window, lambda n: n.getRole() == pyatspi.ROLE_CHECK_BOX)
    read = ["field|%s" % (field.queryText().getText(0, -1) if field is not None else "<none>"),
            "list|%s|%s" % ((found.name, found.description) if found is not None else ("<none>", "")),
            "count|%s" % (count.name if count is not None else "<none>"),
            "accents|%s" % (accents.name if accents is not None else "<none>")]
    if read == expected:
        break
    time.sleep(0.2)
print("\n".join(read))
READ
cat "$E2E_DIR/find.txt"
for line in "field|red" "list|Matching photographs|1 photograph found" "count|1 photograph found" "accents|Ignore accents"; do
  grep -qxF "$line" "$E2E_DIR/find.txt" || fail "Find window: $(cat "$E2E_DIR/find.txt")"
done
keys Escape
wait_gone "^Find Photographs"
keyboard_back_in_gallery "its Find window"
click "$photo" $((62 + 37)) $((490 + 11))   # the gallery's Exit
wait_gone "^Photo Gallery\$"
bar_button 504
wait_exit
echo "PASS"
