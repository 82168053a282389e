#!/usr/bin/env bash
# The real program started from a disc read through slow-drive (a FUSE file system that
# reads as an optical drive does), read through the accessibility bus and driven with
# xdotool:
#   0. the gallery opened while the drive spins up: the main window answers, a progress
#      window names what is read, Cancel opens nothing, and the next try opens it;
#   1. a scratched photograph says why in the picture's place, beside its own texts;
#      a photograph behind a link that leads off the disc counts as missing; the gallery
#      closes at once while the next photograph's read is stuck on the drive;
#   2. a scratched lookup list, and 3. a scratched index, are named with the system's
#      reason, and the program goes on.
# Each run ends with Exit and status 0.
# Arguments: the program, slow-drive.
set -euo pipefail
if [ -z "${QCD_ATSPI_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session missing" >&2; exit 1; }
  exec dbus-run-session -- env QCD_ATSPI_SESSION=1 bash "$0" "$@"
fi
source "$(dirname "$0")/e2e_lib.sh"
[ $# -eq 2 ] || fail "arguments: PROGRAM SLOW_DRIVE"
DRIVE_TOOL=$2
command -v fusermount3 >/dev/null || fail "fusermount3 is missing (scripts/install-deps.sh installs fuse3)"
start_atspi_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

stage_disc "$1"
SOURCE=$DISC
MOUNT="$E2E_DIR/drive/CD" # the disc's root as the drive shows it
mkdir -p "$MOUNT"
DRIVE_PID=
# Unmounts the drive and ends it, also while it still serves a slow read.
unmount() {
  if [ -n "$DRIVE_PID" ]; then
    fusermount3 -u "$MOUNT" 2>/dev/null || fusermount3 -u -z "$MOUNT" 2>/dev/null || true
    kill "$DRIVE_PID" 2>/dev/null || true
    wait "$DRIVE_PID" 2>/dev/null || true
    DRIVE_PID=
  fi
}
trap 'if [ -n "$APP_PID" ]; then kill "$APP_PID" 2>/dev/null || true; fi; unmount; e2e_cleanup' EXIT

# mount OPTION...: the staged disc through the drive, with a fast transfer so that the
# test is quick, and the given options; the program then starts from the drive.
mount_drive() {
  "$DRIVE_TOOL" --rate 20000000 --seek 0.01 --spin-up 0 "$@" --log "$E2E_DIR/drive.log" "$SOURCE" "$MOUNT" \
    2> "$E2E_DIR/drive.err" &
  DRIVE_PID=$!
  for _ in $(seq 100); do
    grep -qs " $MOUNT fuse" /proc/mounts && { DISC=$MOUNT; return 0; }
    kill -0 "$DRIVE_PID" 2>/dev/null || fail "slow-drive ended: $(cat "$E2E_DIR/drive.err")"
    sleep 0.1
  done
  fail "slow-drive did not mount"
}
end_run() {
  bar_button 504
  wait_exit
  unmount
  DISC=$SOURCE
}

photos="$SOURCE/data/gis_projects/esri/hyperlinks/photos"
gallery="$photos/photo_gallery"
relative_photos=/data/gis_projects/esri/hyperlinks/photos
mkdir -p "$gallery"
/usr/bin/convert -size 320x240 xc:green "$photos/Good.jpg"
# About 1 MB of noise, so that a scratch at 200 KB lies inside it.
/usr/bin/convert -size 1000x800 xc:gray +noise Random -quality 95 "$photos/scratched.JPG"
for name in slow a b; do /usr/bin/convert -size 320x240 xc:blue "$photos/$name.jpg"; done
/usr/bin/convert -size 320x240 xc:red "$E2E_DIR/drive/outside.jpg"
ln -s ../../../../../../outside.jpg "$photos/out.jpg" # off the disc, once it is on the drive
printf 'st-1\r\n' > "$gallery/statnum.txt"
for list in mapunit unitnames terranes structure surficial photographers; do printf 'x\r\n' > "$gallery/$list.txt"; done
printf '%s\r\n' "HEADER" \
  "good.jpg;st-1;mPv;Blue Lake;N;Good outcrop.;Ann;0;0;0;f;t" \
  "scratched.jpg;st-1;Tk;Red Hill;N;Scratched ridge.;Bo;0;0;0;f;t" \
  "out.jpg;st-1;Tk;Red Hill;N;Off the disc.;Bo;0;0;0;f;t" \
  "a.jpg;st-1;Tk;Red Hill;N;Lake A.;Bo;0;0;0;f;t" \
  "b.jpg;st-1;Tk;Red Hill;N;Lake B.;Bo;0;0;0;f;t" \
  "slow.jpg;st-1;Tk;Red Hill;N;Slow valley.;Bo;0;0;0;f;t" > "$gallery/photo_gallery.txt"

# Polls the accessibility tree until a condition holds (20 s at most), then prints what it
# read; exits 1 with what it saw otherwise.
#   picture NAME                 the picture's name, description, the memo's first line and the unit line
#   box TEXT                     a message box whose text starts with TEXT
#   main BUTTON                  the main window's button so named (the window answers)
cat > "$E2E_DIR/read.py" <<'READ'
import sys, time
sys.path.insert(0, sys.argv[1])
import pyatspi
from atspi_tree import find, labels_of

pid, command, wanted = int(sys.argv[2]), sys.argv[3], sys.argv[4]

def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.get_process_id() == pid:
            a.clear_cache()
            return a
    return None

def picture():
    window = find(app(), lambda n: n.name == "Photo Gallery" and n.getRole() == pyatspi.ROLE_DIALOG)
    image = find(window, lambda n: n.getRole() == pyatspi.ROLE_IMAGE)
    if image is None or image.name != wanted:
        return None
    memo = find(window, lambda n: n.name == "Description")
    unit = find(window, lambda n: n.getRole() == pyatspi.ROLE_LABEL and "Unit:" in labels_of(n))
    text = memo.queryText().getText(0, -1) if memo is not None else ""
    return "picture|%s\ndescription|%s\nmemo|%s\nunit|%s" % (
        image.name, image.description, text.split("\n")[0], unit.name if unit is not None else "<none>")

def main_window():
    window = find(app(), lambda n: n.name == "Quorrin CD" and n.getRole() == pyatspi.ROLE_FRAME)
    button = find(window, lambda n: n.name == wanted and n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    return None if button is None else "button|%s" % button.name

def box():
    label = find(app(), lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith(wanted))
    return None if label is None else "box|%s" % label.name

seen = None
for _ in range(200):
    try:
        seen = {"picture": picture, "box": box, "main": main_window}[command]()
    except Exception as error:  # a node that went away while it was read
        seen = None
    if seen is not None:
        print(seen)
        sys.exit(0)
    time.sleep(0.1)
sys.exit("nothing as expected: %s %s" % (command, wanted))
READ
read_tree() { timeout 60 "$PY" "$E2E_DIR/read.py" "$(dirname "$0")" "$APP_PID" "$@" || fail "the accessibility tree: $*"; }

# 0. The drive spins down after a second without requests, and takes 4 s to spin up.
mount_drive --idle 1 --spin-up 4
start_app
read_tree main Photos > /dev/null
sleep 1.5
started=$(date +%s%N)
bar_button 219
read_tree main Exit > /dev/null # the window's thread answers while the drive spins up
elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
echo "the main window answered in $elapsed_ms ms while the drive spun up"
[ "$elapsed_ms" -lt 2000 ] || fail "the main window did not answer while the gallery's files were read ($elapsed_ms ms)"
read_tree box "Reading statnum.txt from the disc" > "$E2E_DIR/progress.txt"
cat "$E2E_DIR/progress.txt"
grep -q "^begin\|^lookup" "$E2E_DIR/drive.log" || true
xdotool key Escape # the progress window's Cancel
sleep 5 # the reading ends meanwhile; no gallery opens
xdotool search --onlyvisible --name "^Photo Gallery\$" >/dev/null 2>&1 && fail "the gallery opened after Cancel"
bar_button 219
read_tree picture "Photograph GOOD.JPG" > /dev/null
xdotool key Escape
wait_gone "^Photo Gallery\$"
end_run

# 1. Photographs on a scratched disc. The slow photograph's first read takes 8 s; it is
# decoded ahead of time (three lines ahead) once A, two lines before it, is chosen.
mount_drive --scratch "$relative_photos/scratched.JPG:200000" --slow "$relative_photos/slow.jpg:8"
start_app
bar_button 219
photo=$(wait_window "^Photo Gallery\$")
read_tree picture "Photograph GOOD.JPG" > "$E2E_DIR/good.txt"
grep -qx "memo|GOOD OUTCROP." "$E2E_DIR/good.txt" || fail "first photograph: $(cat "$E2E_DIR/good.txt")"

# To the photograph list (after the station list), then down to the scratched one.
keys Tab Tab Down
read_tree picture "Photograph SCRATCHED.JPG" > "$E2E_DIR/scratched.txt"
cat "$E2E_DIR/scratched.txt"
grep -qx "description|This photograph cannot be shown: the file cannot be read (Input/output error)." "$E2E_DIR/scratched.txt" \
  || fail "scratched photograph: $(cat "$E2E_DIR/scratched.txt")"
grep -qx "memo|SCRATCHED RIDGE." "$E2E_DIR/scratched.txt" || fail "scratched photograph's texts: $(cat "$E2E_DIR/scratched.txt")"
grep -qx "unit|RED HILL (TK)" "$E2E_DIR/scratched.txt" || fail "scratched photograph's unit: $(cat "$E2E_DIR/scratched.txt")"
grep -q "^fail $relative_photos/scratched.JPG " "$E2E_DIR/drive.log" || fail "the drive failed no read; this step tests nothing"

# The link off the disc: its line counts as missing.
keys Down
read_tree box "Yikes! File does not exist" > /dev/null
keys Return
grep -q "outside.jpg" "$E2E_DIR/drive.log" && fail "the drive was asked for the file off the disc: $(grep outside "$E2E_DIR/drive.log")"

# On to A; slow.jpg is read ahead, and its read is stuck on the drive. Closing then: the
# window goes at once.
keys Down
read_tree picture "Photograph A.JPG" > /dev/null
for _ in $(seq 50); do grep -q "^begin $relative_photos/slow.jpg " "$E2E_DIR/drive.log" && break; sleep 0.1; done
grep -q "^begin $relative_photos/slow.jpg " "$E2E_DIR/drive.log" || fail "slow.jpg is not being read; this step tests nothing"
grep -q "^read $relative_photos/slow.jpg " "$E2E_DIR/drive.log" && fail "slow.jpg was read already; this step tests nothing"
started=$(date +%s%N)
xdotool key Escape
wait_gone "^Photo Gallery\$"
read_tree main Photos > /dev/null # answered by the window's thread, once it is free
elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
echo "the gallery closed, and the main window answered, in $elapsed_ms ms during a stuck read"
[ "$elapsed_ms" -lt 4000 ] || fail "closing the gallery waited for the drive ($elapsed_ms ms)"
# The read ends after the window has gone: what it brings is dropped, and the program
# goes on.
for _ in $(seq 150); do grep -q "^read $relative_photos/slow.jpg " "$E2E_DIR/drive.log" && break; sleep 0.1; done
grep -q "^read $relative_photos/slow.jpg " "$E2E_DIR/drive.log" || fail "the slow read did not end"
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended when the abandoned read came back"
end_run

# 2. A lookup list that fails part-way: the list is named with the system's reason, the
# gallery does not open, the program goes on.
seq -f "unit %g" 2000 | sed 's/$/\r/' > "$gallery/mapunit.txt"
mount_drive --scratch "/data/gis_projects/esri/hyperlinks/photos/photo_gallery/mapunit.txt:9000"
start_app
bar_button 219
read_tree box "Cannot read file \"$MOUNT/data/gis_projects/esri/hyperlinks/photos/photo_gallery/mapunit.txt\": Input/output error" > /dev/null
keys Return
sleep 0.5
xdotool search --onlyvisible --name "^Photo Gallery\$" >/dev/null 2>&1 && fail "the gallery opened after a scratched list"
end_run
printf 'x\r\n' > "$gallery/mapunit.txt"

# 3. An index that fails part-way.
for i in $(seq 3000); do printf 'p%d.jpg;st-1;mPv;Blue Lake;N;Photograph %d.;Ann;0;0;0;f;t\r\n' "$i" "$i"; done >> "$gallery/photo_gallery.txt"
mount_drive --scratch "/data/gis_projects/esri/hyperlinks/photos/photo_gallery/photo_gallery.txt:100000"
start_app
bar_button 219
read_tree box "Cannot read file \"photo_gallery.txt\": Input/output error" > /dev/null
keys Return
end_run
echo "PASS"
