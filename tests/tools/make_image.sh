#!/usr/bin/env bash
# scripts/make-image.sh (and stage-disc.sh, which shares its content folder) as an author
# uses it: an image of their own content folder, which
# is never changed; a folder whose check finds a problem is refused unless --force; bad
# input gives one line and a non-zero status and overwrites nothing; a target that cannot
# be written (read-only, full) is reported and leaves no half-written image.
# Arguments: the source folder, the build folder (its new-disc template, with its lookup
# lists made, is the author's content).
set -euo pipefail
SOURCE=$1 BUILD=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xorriso >/dev/null || fail "xorriso is missing (scripts/install-deps.sh installs it)"

# make_image ARGS...: runs the script; its status in STATUS, its output in $WORK/out, err.
make_image() {
  STATUS=0
  QCD_BUILD_DIR="$BUILD" bash "$SOURCE/scripts/make-image.sh" "$@" > "$WORK/out" 2> "$WORK/err" || STATUS=$?
}
# refused WHY: the last run failed with one line on standard error that says WHY.
refused() {
  [ "$STATUS" -ne 0 ] || fail "$1: not refused"
  [ "$(wc -l < "$WORK/err")" -eq 1 ] && grep -q "^make-image.sh: .*$1" "$WORK/err" \
    || fail "$1: expected one line saying so, got: $(cat "$WORK/err")"
}
# fingerprint FOLDER: every file's path, mode and content.
fingerprint() { (cd "$1" && find . -printf '%p %m %s\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha1sum); }

# An author's content folder: a new disc as new-disc.sh starts it, with its lookup lists
# made, and a file of the author's own.
AUTHOR="$WORK/my disc"
QCD_BUILD_DIR="$BUILD" bash "$SOURCE/scripts/new-disc.sh" "$AUTHOR" > /dev/null || fail "new-disc.sh failed"
"$BUILD/disc-check/quorrin-disc-check" --write-lists "$AUTHOR" > /dev/null || fail "--write-lists failed"
echo "our own notes" > "$AUTHOR/field notes.txt"   # not on the sample disc
fingerprint "$AUTHOR" > "$WORK/author.before"

# Bad input: one line, nothing made or overwritten.
make_image --from "$WORK/nowhere" "$WORK/a.iso"
refused "is not a folder"
mkdir "$WORK/empty"
make_image --from "$WORK/empty" "$WORK/a.iso"
refused "holds no data folder"
echo "my notes" > "$WORK/notes.iso"
make_image --from "$AUTHOR" "$WORK/notes.iso"
refused "exists and is not an image this script wrote"
[ "$(cat "$WORK/notes.iso")" = "my notes" ] || fail "an existing file was overwritten"
make_image --from "$AUTHOR" --colour "$WORK/a.iso"
refused "unknown option --colour"
make_image --from "$AUTHOR" --volume "my disc" "$WORK/a.iso"
refused "volume name"
make_image --from "$AUTHOR" "$WORK/no folder/a.iso"
refused "is not a folder"
[ ! -e "$WORK/a.iso" ] || fail "an image was written after bad input"

# A clean folder: an image with the author's content, the program and the autostart
# files; made again over itself (an image of ours is replaced).
for attempt in 1 2; do
  make_image --from "$AUTHOR" --volume FIELD_2026 "$WORK/mine.iso"
  [ "$STATUS" -eq 0 ] || fail "a clean folder was refused: $(cat "$WORK/err")"
done
xorriso -indev "$WORK/mine.iso" -pvd_info 2>/dev/null | grep -q "^Volume Id *: FIELD_2026\$" || fail "volume name not set"
listing=$(xorriso -indev "$WORK/mine.iso" -find / -type f 2>/dev/null)
# The Joliet tree read on its own, as Windows reads the disc: the same long names.
joliet=$(xorriso -read_fs norock -indev "$WORK/mine.iso" -find / -type f 2>/dev/null)
for file in /quorrin-cd /autorun.sh /qt.conf /lib/libQt6Core.so.6 /cd_manual.pdf "/field notes.txt" \
            /data/gis_projects/esri/hyperlinks/photos/photo_gallery/photo_gallery.txt; do
  grep -qx "'$file'" <<< "$listing" || fail "the image lacks $file"
  grep -qx "'$file'" <<< "$joliet" || fail "the image's Joliet tree lacks $file"
done

# A folder whose check finds a problem: refused with the check's report, no image; made
# with --force.
cp "$AUTHOR/readme.txt" "$AUTHOR/README.TXT"
fingerprint "$AUTHOR" > "$WORK/author.twins"
make_image --from "$AUTHOR" "$WORK/twins.iso"
refused "the disc check found problems"
grep -q "case-twins\|differ only in case" "$WORK/out" || fail "the check's report was not shown: $(cat "$WORK/out")"
[ ! -e "$WORK/twins.iso" ] || fail "an image was written although the check found a problem"
make_image --from "$AUTHOR" --force "$WORK/twins.iso"
[ "$STATUS" -eq 0 ] && [ -s "$WORK/twins.iso" ] || fail "--force did not write the image: $(cat "$WORK/err")"
fingerprint "$AUTHOR" | cmp -s - "$WORK/author.twins" || fail "the author's folder was changed"
rm "$AUTHOR/README.TXT"
fingerprint "$AUTHOR" | cmp -s - "$WORK/author.before" || fail "the author's folder was changed"

# stage-disc.sh takes the same content folder: the author's files with the program, its
# libraries and the autostart files added; bad input gets one line there too.
stage() {
  STATUS=0
  QCD_BUILD_DIR="$BUILD" bash "$SOURCE/scripts/stage-disc.sh" "$@" > "$WORK/out" 2> "$WORK/err" || STATUS=$?
}
stage --from "$AUTHOR" "$WORK/staged"
[ "$STATUS" -eq 0 ] || fail "stage-disc.sh --from failed: $(cat "$WORK/err")"
for file in quorrin-cd autorun.sh qt.conf lib/libQt6Core.so.6 readme.txt "field notes.txt"; do
  [ -e "$WORK/staged/$file" ] || fail "stage-disc.sh --from: the staged disc lacks $file"
done
fingerprint "$AUTHOR" | cmp -s - "$WORK/author.before" || fail "stage-disc.sh changed the author's folder"
stage --from "$WORK/empty" "$WORK/staged2"
[ "$STATUS" -ne 0 ] && [ "$(wc -l < "$WORK/err")" -eq 1 ] && grep -q "^stage-disc.sh: .*holds no data folder" "$WORK/err" \
  || fail "stage-disc.sh, no data folder: $(cat "$WORK/err")"
stage --from "$AUTHOR" "$AUTHOR/inside"
[ "$STATUS" -ne 0 ] && grep -q "^stage-disc.sh: .*must not lie inside each other" "$WORK/err" \
  || fail "stage-disc.sh, a disc staged inside its content: $(cat "$WORK/err")"
stage "$WORK/empty/../notes.iso"
[ "$STATUS" -ne 0 ] && [ "$(wc -l < "$WORK/err")" -eq 1 ] && grep -q "holds something other than a staged disc" "$WORK/err" \
  || fail "stage-disc.sh, a file as the folder: $(cat "$WORK/err")"
[ "$(cat "$WORK/notes.iso")" = "my notes" ] || fail "stage-disc.sh overwrote a file"

# Targets that cannot be written: a file system that takes no file as large as the image
# (as FAT takes none of 4 GiB), which fails in the middle of writing; in a private mount
# namespace, a read-only folder and a full one. The script says so and leaves nothing.
mkdir "$WORK/small files"
STATUS=0
(ulimit -f $((60 * 1024)); QCD_BUILD_DIR="$BUILD" exec bash "$SOURCE/scripts/make-image.sh" --from "$AUTHOR" \
   "$WORK/small files/disc.iso" > "$WORK/out" 2> "$WORK/err") || STATUS=$?
[ "$STATUS" -ne 0 ] || fail "a file size limit: writing the image did not fail"
grep -q "^make-image.sh: cannot write $WORK/small files/disc.iso" "$WORK/err" || fail "a file size limit: not reported: $(cat "$WORK/err")"
[ -z "$(ls -A "$WORK/small files")" ] || fail "a file size limit: left behind: $(ls -A "$WORK/small files")"

if [ "$(id -u)" -eq 0 ]; then ns=(unshare --mount); else ns=(unshare --mount --map-root-user); fi
"${ns[@]}" true || fail "no private mount namespace here (${ns[*]})"
for kind in ro full; do
  mkdir "$WORK/$kind"
  options=ro,size=1m
  [ "$kind" = full ] && options=size=4m
  STATUS=0
  "${ns[@]}" bash -c 'mount -t tmpfs -o "$1" none "$2" || exit 90
    QCD_BUILD_DIR="$3" bash "$4/scripts/make-image.sh" --from "$5" "$2/disc.iso" > "$6/out" 2> "$6/err"
    status=$?; ls -A "$2" > "$6/left"; exit $status' \
    _ "$options" "$WORK/$kind" "$BUILD" "$SOURCE" "$AUTHOR" "$WORK" || STATUS=$?
  [ "$STATUS" -ne 90 ] || fail "$kind: the test folder could not be mounted"
  [ "$STATUS" -ne 0 ] || fail "$kind: writing the image did not fail"
  grep -q "^make-image.sh: cannot write $WORK/$kind/disc.iso" "$WORK/err" || fail "$kind: not reported: $(cat "$WORK/err")"
  [ ! -s "$WORK/left" ] || fail "$kind: left behind: $(cat "$WORK/left")"
done
echo "make-image.sh: all steps passed"
