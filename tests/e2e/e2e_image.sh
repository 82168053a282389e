#!/usr/bin/env bash
# The disc as people get it: scripts/make-image.sh writes the sample disc's image twice
# (the same bytes), the image is mounted read-only with FUSE, and the program is started
# through its autostart script from the mount: the main window shows, every desktop
# request names a file inside the mount, the gallery shows a photograph, Exit gives 0,
# nothing is written on the medium, and the disc check finds on the mount what it finds
# on the folder. Then the same from the image's Joliet tree alone (no run bits), written
# as an image of its own, whose autostart script is started through sh.
# Arguments: the source folder, the build folder, cmake.
source "$(dirname "$0")/e2e_lib.sh"
SOURCE=$1 BUILD=$2 CMAKE=$3
MOUNTS=()
trap 'for m in "${MOUNTS[@]}"; do fusermount -u "$m" 2>/dev/null || true; done; e2e_cleanup' EXIT
for tool in xorriso fuseiso fusermount strace; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
mkdir -p "$E2E_DIR/bin"
cat > "$E2E_DIR/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s|%s\n' "\$(pwd)" "\$1" >> "$OPENED"
STANDIN
chmod +x "$E2E_DIR/bin/xdg-open"

# The image, twice: fixed dates and order give the same bytes.
for image in disc.iso again.iso; do
  QCD_BUILD_DIR="$BUILD" bash "$SOURCE/scripts/make-image.sh" "$E2E_DIR/$image" > "$E2E_DIR/make.log" 2>&1 \
    || { cat "$E2E_DIR/make.log" >&2; fail "make-image.sh failed"; }
done
cmp -s "$E2E_DIR/disc.iso" "$E2E_DIR/again.iso" || fail "two images of the same disc differ"
# mount_image IMAGE FOLDER: the image mounted read-only with FUSE.
mount_image() {
  mkdir -p "$2"
  fuseiso "$1" "$2" || fail "fuseiso could not mount $1"
  MOUNTS+=("$2")
}

# start_from_mount COMMAND...: starts the program through its autostart script from
# outside the disc, traced for file calls, with the stand-in xdg-open first on PATH and,
# as from a plain root shell, no runtime folder named.
start_from_mount() {
  : > "$OPENED"
  (cd / && PATH="$E2E_DIR/bin:$PATH" XDG_CURRENT_DESKTOP= exec env -u XDG_RUNTIME_DIR strace -f -qq -o "$E2E_DIR/trace" \
     -e trace=%file,openat "$@" 2> "$E2E_DIR/stderr") &
  APP_PID=$!
  MAIN_WIN=$(wait_window "^Quorrin CD\$")
}

# requests_inside MOUNT: every recorded request names an existing file inside MOUNT.
requests_inside() {
  local line url path
  while IFS= read -r line; do
    url=${line#*|}
    path=$(python3 -c 'import sys, urllib.parse as u; p = u.urlparse(sys.argv[1]); print(u.unquote(p.path) if p.scheme == "file" else "")' "$url")
    [[ "$path" == "$1"/* ]] && [ -f "$path" ] || fail "a request names no file inside the mount: $line"
  done < "$OPENED"
}

# photo_shown WINDOW: the gallery's picture area shows a photograph (many colours), not
# an empty area.
photo_shown() {
  local colours=0
  for _ in $(seq 50); do
    import -window "$1" -depth 8 -crop 489x393+224+16 +repage "$E2E_DIR/picture.ppm"
    colours=$(python3 - "$E2E_DIR/picture.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, pos = [], 2
while len(fields) < 3:
    while data[pos:pos + 1].isspace(): pos += 1
    start = pos
    while not data[pos:pos + 1].isspace(): pos += 1
    fields.append(int(data[start:pos]))
pixels = data[pos + 1:]
print(len({pixels[i:i + 3] for i in range(0, len(pixels), 3)}))
PY
)
    [ "$colours" -gt 100 ] && return 0
    sleep 0.1
  done
  fail "the gallery shows no photograph ($colours colours in the picture area)"
}

# nothing_written MOUNT: no call tried to write on the medium, and the program said
# nothing (the shell's word that the program has no run bit aside).
nothing_written() {
  sed -i '/quorrin-cd: Permission denied$/d' "$E2E_DIR/stderr"
  # A read-only medium refuses a write with EROFS, or, through FUSE, with ENOSYS.
  if grep -E '= -1 E(ROFS|NOSYS) ' "$E2E_DIR/trace" > "$E2E_DIR/writes"; then
    fail "write attempts on the medium: $(head -n 5 "$E2E_DIR/writes")"
  fi
  if grep -E "\"$1/[^\"]*\", [^)]*O_(WRONLY|RDWR|CREAT)" "$E2E_DIR/trace" > "$E2E_DIR/writes"; then
    fail "files on the medium opened for writing: $(head -n 5 "$E2E_DIR/writes")"
  fi
  [ ! -s "$E2E_DIR/stderr" ] || fail "the program wrote on standard error: $(head -n 5 "$E2E_DIR/stderr")"
}

# gallery_then_exit MOUNT: the gallery shows a photograph and is closed, Exit ends the
# program with status 0, and nothing was written on the medium.
gallery_then_exit() {
  bar_button 219                                 # Photos
  photo=$(wait_window "^Photo Gallery\$")
  photo_shown "$photo"
  click "$photo" $((62 + 37)) $((490 + 11))
  wait_gone "^Photo Gallery\$"
  bar_button 504
  wait_exit
  nothing_written "$1"
}

# The image as made: Rock Ridge names and run bits.
RR="$E2E_DIR/rock ridge"
mount_image "$E2E_DIR/disc.iso" "$RR"
[ -x "$RR/autorun.sh" ] && [ -x "$RR/quorrin-cd" ] || fail "the image lost the run bits"
[ -f "$RR/lib/libQt6Core.so.6" ] && [ -f "$RR/qt.conf" ] || fail "the image lacks the program's libraries"
start_from_mount "$RR/autorun.sh"

click "$MAIN_WIN" $((291 + 33)) $((445 + 16))   # Manual
bar_button 148                                   # Publications: a paper of the third category
pubs=$(wait_window "^Publications\$")
keys Down Down
click "$pubs" $((21 + 37)) $((237 + 11))
wait_gone "^Publications\$"
bar_button 6                                     # Interactive Maps: the first project
maps=$(wait_window "^Interactive Maps\$")
click "$maps" $((17 + 37)) $((187 + 11))
wait_gone "^Interactive Maps\$"
bar_button 77                                    # Databases: the first database
dbs=$(wait_window "^Databases - Browse Field Data\$")
click "$dbs" $((21 + 37)) $((145 + 11))
wait_gone "^Databases - Browse Field Data\$"
bar_button 362                                   # About: ReadMe, then Ok
about=$(wait_window "^About QuorrinCD\$")
click "$about" $((645 + 37)) $((370 + 11))
expect_opened 5
click "$about" $((21 + 37)) $((442 + 11))
wait_gone "^About QuorrinCD\$"
requests_inside "$(realpath "$RR")"

gallery_then_exit "$(realpath "$RR")"

# The disc check finds the same on the mount as on the folder the image was made from.
CHECK=$(find "$BUILD/disc-check" -maxdepth 1 -name quorrin-disc-check -type f | head -n 1)
"$CMAKE" -DQCD_STANDALONE_DIR="$E2E_DIR/staged" -P "$BUILD/stage-standalone-disc.cmake" > "$E2E_DIR/stage.log" \
  || { cat "$E2E_DIR/stage.log" >&2; fail "staging failed"; }
status_folder=0 status_mount=0
"$CHECK" "$E2E_DIR/staged" > "$E2E_DIR/check-folder.txt" 2>&1 || status_folder=$?
"$CHECK" "$RR" > "$E2E_DIR/check-mount.txt" 2>&1 || status_mount=$?
[ "$status_folder" -eq "$status_mount" ] && cmp -s "$E2E_DIR/check-folder.txt" "$E2E_DIR/check-mount.txt" \
  || fail "the disc check differs on the mount: $(diff "$E2E_DIR/check-folder.txt" "$E2E_DIR/check-mount.txt")"

# The same disc with only its Joliet tree, as Windows and a plain Joliet mount read it:
# the image's own Joliet tree, loaded without its Rock Ridge entries, written again
# without them. No run bits, so the autostart script is started through sh, as the
# desktop's autostart does; the program and its Qt still come from the disc.
xorriso -read_fs norock -indev "$E2E_DIR/disc.iso" -find / -type f > "$E2E_DIR/joliet.list" 2> "$E2E_DIR/joliet.log" \
  || { cat "$E2E_DIR/joliet.log" >&2; fail "the image's Joliet tree could not be read"; }
for file in /quorrin-cd /autorun.sh /lib/libQt6Core.so.6 /lib/plugins/platforms/libqxcb.so \
            /data/gis_projects/esri/hyperlinks/photos/photo_gallery/photo_gallery.txt; do
  grep -qx "'$file'" "$E2E_DIR/joliet.list" || fail "the image's Joliet tree lacks $file"
done
xorriso -report_about FAILURE -read_fs norock -indev "$E2E_DIR/disc.iso" -outdev "stdio:$E2E_DIR/joliet.iso" \
  -rockridge off -joliet on -changes_pending yes -commit > "$E2E_DIR/joliet.log" 2>&1 \
  || { cat "$E2E_DIR/joliet.log" >&2; fail "the Joliet-only image could not be written"; }
JOLIET="$E2E_DIR/joliet"
mount_image "$E2E_DIR/joliet.iso" "$JOLIET"
[[ "$(stat -c %A "$JOLIET/quorrin-cd")" != *x* ]] || fail "the Joliet-only mount shows run bits; this case tests nothing"
start_from_mount sh "$JOLIET/autorun.sh"
joliet_real=$(realpath "$JOLIET")
app=$(pgrep -f "^[^ ]*ld-linux[^ ]* $joliet_real/quorrin-cd" | head -n 1)
[ -n "$app" ] || fail "the program was not started through the loader"
grep -q " $joliet_real/lib/libQt6Core.so.6\$" "/proc/$app/maps" || fail "Qt was not loaded from the disc"
grep -q " $joliet_real/lib/plugins/platforms/libqxcb.so\$" "/proc/$app/maps" || fail "the X11 plugin was not loaded from the disc"
click "$MAIN_WIN" $((291 + 33)) $((445 + 16))   # Manual
expect_opened 1
requests_inside "$joliet_real"
gallery_then_exit "$joliet_real"
echo "disc image: all steps passed"
