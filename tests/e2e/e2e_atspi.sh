#!/usr/bin/env bash
# The real program read through the accessibility bus, as a screen reader reads it: in a
# private D-Bus session with its own AT-SPI bus, the Databases window's status bar is read
# by its text and its radio items by their role and checked state; then the window is
# closed. In the Photo Gallery, once its first photograph is shown, the unit line is read
# by its own text and labelled by "Unit:", and the picture by the photograph's name and
# description. Then the program is ended with Exit, so that its exit status (and, in a
# sanitizer build, its leak check on the accessibility path) is seen.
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
click "$photo" $((62 + 37)) $((490 + 11))   # the gallery's Exit
wait_gone "^Photo Gallery\$"
bar_button 504
wait_exit
echo "PASS"
