#!/usr/bin/env bash
# The real program on a Wayland compositor and no X server: headless Weston in a private
# runtime folder, the program read and driven through its own AT-SPI bus in a private
# D-Bus session. Its windows are found by name and role, its buttons pressed by their
# accessibility action: the photo gallery and the Databases window open and close, Exit
# ends the program with status 0. Then the run command's start step must start the
# program on that compositor. Nothing depends on where the windows are.
# Arguments: the program, scripts/start-disc.sh.
set -euo pipefail
if [ -z "${QCD_WAYLAND_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session missing" >&2; exit 1; }
  exec dbus-run-session -- env QCD_WAYLAND_SESSION=1 bash "$0" "$@"
fi
unset DISPLAY XDG_SESSION_TYPE
source "$(dirname "$0")/e2e_base.sh"
# A failure shows what the program said on standard error, once it has been started.
APP_ERR=
fail() {
  echo "FAIL: $*" >&2
  if [ -n "$APP_ERR" ] && [ -s "$APP_ERR" ]; then sed 's/^/program: /' "$APP_ERR" >&2; fi
  exit 1
}
[ $# -eq 2 ] || fail "arguments: PROGRAM START_DISC_SCRIPT"
PROGRAM=$1 START_DISC=$(realpath "$2")
command -v weston >/dev/null || fail "weston missing"
start_atspi_bus

# Headless Weston, its socket in a private runtime folder; it ends with the test, after
# the program.
RUNTIME_DIR=$(mktemp -d)
chmod 0700 "$RUNTIME_DIR"
WESTON_PID=
trap 'e2e_cleanup; [ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null; rm -rf "$RUNTIME_DIR"' EXIT
export XDG_RUNTIME_DIR=$RUNTIME_DIR WAYLAND_DISPLAY=qcd-e2e
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 \
  --idle-time=0 --log="$RUNTIME_DIR/weston.log" > "$RUNTIME_DIR/weston.out" 2>&1 &
WESTON_PID=$!

# Prints the interfaces the compositor offers, once it has answered a request for them
# (Wayland's wire format: a registry, then a sync whose callback comes after the list).
cat > "$E2E_DIR/globals.py" <<'GLOBALS'
import os, socket, struct, sys
conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
conn.settimeout(5)
conn.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"]))
# wl_display (object 1): get_registry(new id 2), then sync(new id 3).
conn.sendall(struct.pack("=III", 1, 12 << 16 | 1, 2) + struct.pack("=III", 1, 12 << 16 | 0, 3))
data, names = b"", []
while True:
    chunk = conn.recv(4096)
    if not chunk:
        sys.exit("the compositor closed the connection")
    data += chunk
    while len(data) >= 8:
        sender, word = struct.unpack_from("=II", data)
        size, opcode = word >> 16, word & 0xFFFF
        if len(data) < size:
            break
        body, data = data[8:size], data[size:]
        if sender == 2 and opcode == 0:  # wl_registry.global(name, interface, version)
            length = struct.unpack_from("=I", body, 4)[0]
            names.append(body[8:8 + length - 1].decode())
        elif sender == 3 and opcode == 0:  # wl_callback.done
            print("\n".join(names))
            sys.exit(0)
        elif sender == 1 and opcode == 0:  # wl_display.error
            sys.exit("protocol error")
GLOBALS
for _ in $(seq 150); do
  kill -0 "$WESTON_PID" 2>/dev/null || fail "weston ended: $(tail -n 5 "$RUNTIME_DIR/weston.log")"
  "$PY" "$E2E_DIR/globals.py" > "$E2E_DIR/globals" 2>/dev/null && break
  sleep 0.1
done
grep -qx xdg_wm_base "$E2E_DIR/globals" \
  || fail "no compositor with a window shell answers at $WAYLAND_DISPLAY: $(tail -n 5 "$RUNTIME_DIR/weston.log")"

# The program's side of the accessibility bus, found by the program's process id:
#   windows NAME...           waits until its windows are exactly those named;
#   check WINDOW ROLE BUTTON... the window has that role and those buttons;
#   press WINDOW BUTTON       presses the window's button by its "press" action.
# Each waits at most 20 seconds, then exits with what it saw; at once if the program has
# ended.
cat > "$E2E_DIR/atspi.py" <<'ATSPI'
import sys, time
import pyatspi

pid, command, args = int(sys.argv[1]), sys.argv[2], sys.argv[3:]

def windows():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            app.clear_cache()
            return [app.getChildAtIndex(i) for i in range(app.childCount)]
    return []

def window(name):
    found = [w for w in windows() if w is not None and w.name == name]
    return found[0] if len(found) == 1 else None

def buttons(node, depth=0):
    if node is None or depth > 12:
        return {}
    found = {node.name: node} if node.getRole() == pyatspi.ROLE_PUSH_BUTTON else {}
    for i in range(node.childCount):
        found.update(buttons(node.getChildAtIndex(i), depth + 1))
    return found

def running():
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False

def poll(test):
    """test() until it returns "" (done), for 20 seconds; exits with its last answer."""
    end = time.monotonic() + 20
    while True:
        if not running():
            sys.exit("the program is not running")
        try:
            answer = test()
        except Exception as error:  # an object that went away while it was read
            answer = "the bus answered: %s" % error
        if answer == "":
            return
        if time.monotonic() > end:
            sys.exit(answer)
        time.sleep(0.1)

def same_windows():
    seen = sorted(w.name for w in windows() if w is not None)
    return "" if seen == sorted(args) else "windows %s, expected %s" % (seen, sorted(args))

def window_is():
    w = window(args[0])
    if w is None:
        return "no one window named %r" % args[0]
    if w.getRoleName() != args[1]:
        return "%r has the role %r, expected %r" % (args[0], w.getRoleName(), args[1])
    missing = [b for b in args[2:] if b not in buttons(w)]
    return "%r has no button %s" % (args[0], missing) if missing else ""

def press():
    w = window(args[0])
    button = buttons(w).get(args[1]) if w is not None else None
    if button is None:
        return "no button %r in a window %r" % (args[1], args[0])
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            return "" if action.doAction(i) else "the press action of %r failed" % args[1]
    return "%r has no press action" % args[1]

poll({"windows": same_windows, "check": window_is, "press": press}[command])
ATSPI
# atspi COMMAND ARG...: one of those steps; a failure says what the program printed.
atspi() {
  local out status=0
  out=$(timeout 60 "$PY" "$E2E_DIR/atspi.py" "$APP_PID" "$@" 2>&1) || status=$?
  [ "$status" -eq 124 ] && out="no answer within 60 seconds"
  if [ "$status" -ne 0 ] && ! kill -0 "$APP_PID" 2>/dev/null; then
    wait "$APP_PID" && out="$out (it ended with status 0)" || out="$out (it ended with status $?)"
  fi
  [ "$status" -eq 0 ] || fail "$1 ${*:2}: $out; the program's standard error: $(cat "$APP_ERR")"
}

# A gallery index without photographs, so the gallery opens without a message box.
gallery="$DISC/data/gis_projects/esri/hyperlinks/photos/photo_gallery"
stage_disc "$PROGRAM"
mkdir -p "$gallery"
for list in statnum mapunit unitnames terranes structure surficial photographers; do printf 'x\r\n' > "$gallery/$list.txt"; done
printf 'HEADER\r\n' > "$gallery/photo_gallery.txt"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
APP_ERR="$E2E_DIR/app.err"
QT_QPA_PLATFORM=wayland launch_app 2> "$APP_ERR"
atspi windows "Quorrin CD"
atspi check "Quorrin CD" frame Maps Databases Publications Photos Manual About "Explore CD" Exit

atspi press "Quorrin CD" Photos
atspi windows "Quorrin CD" "Photo Gallery"
atspi check "Photo Gallery" dialog Exit
atspi press "Photo Gallery" Exit
atspi windows "Quorrin CD"

atspi press "Quorrin CD" Databases
atspi windows "Quorrin CD" "Databases - Browse Field Data"
atspi check "Databases - Browse Field Data" dialog Open Exit
atspi press "Databases - Browse Field Data" Exit
atspi windows "Quorrin CD"

atspi press "Quorrin CD" Exit
wait_exit
[ ! -s "$OPENED" ] || fail "the desktop was asked to open: $(cat "$OPENED")"

# The run command's start step, with only WAYLAND_DISPLAY to go by: the program starts
# on the compositor (Qt picks its platform itself) and ends with status 0.
APP_ERR="$E2E_DIR/start.err"
(cd "$E2E_DIR" && PATH="$E2E_DIR/bin:$PATH" XDG_CURRENT_DESKTOP= exec env -u QT_QPA_PLATFORM bash "$START_DISC" "$DISC") \
  2> "$APP_ERR" &
APP_PID=$!
atspi windows "Quorrin CD"
grep -q '/libqwayland-[a-z]*\.so' "/proc/$APP_PID/maps" || fail "started from the disc, the program is not on Qt's Wayland platform"
atspi press "Quorrin CD" Exit
wait_exit

# A compositor that died leaves its socket file behind: the start step says in one line
# that no compositor answers and exits 1, instead of letting Qt abort.
kill -9 "$WESTON_PID"
wait "$WESTON_PID" 2>/dev/null || true
WESTON_PID=
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || fail "weston left no socket file behind; this step tests nothing"
status=0
(cd "$E2E_DIR" && exec env -u QT_QPA_PLATFORM bash "$START_DISC" "$DISC") > "$E2E_DIR/dead.out" 2> "$E2E_DIR/dead.err" || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l < "$E2E_DIR/dead.err")" -eq 1 ] \
  && grep -q "^quorrin-cd: no display to show the window on (no Wayland compositor answers" "$E2E_DIR/dead.err" \
  || fail "a dead compositor's socket: status $status, $(cat "$E2E_DIR/dead.err")"

for log in app.err start.err; do
  if [ -s "$E2E_DIR/$log" ]; then sed "s/^/program's standard error ($log): /" "$E2E_DIR/$log"; fi
done
echo "PASS"
