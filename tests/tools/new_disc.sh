#!/usr/bin/env bash
# scripts/new-disc.sh: the template checks clean, holds the two records, reads its
# photographs, gets its lookup lists from --write-lists; a folder that holds something
# is refused with one line and left as it was.
#   bash new_disc.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
SOURCE=$1 BUILD=$2
CHECK=$BUILD/disc-check/quorrin-disc-check
export QCD_BUILD_DIR=$BUILD QT_QPA_PLATFORM=offscreen
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
gallery=data/gis_projects/esri/hyperlinks/photos/photo_gallery

# A new folder and an empty one are both fine.
mkdir "$WORK/empty"
for folder in "$WORK/new/disc" "$WORK/empty"; do
  bash "$SOURCE/scripts/new-disc.sh" "$folder" > /dev/null 2> "$WORK/err" || fail "new-disc.sh $folder: $(cat "$WORK/err")"
  "$CHECK" "$folder" > "$WORK/report" 2>&1 || fail "the template does not check clean: $(cat "$WORK/report")"
  grep -q "^0 problems" "$WORK/report" || fail "no clean summary: $(cat "$WORK/report")"
  records=$("$CHECK" --records "$folder" | grep -c '"FileName"')
  [ "$records" -eq 2 ] || fail "the template's index holds $records records, not 2"
done

# Its lists made from its index: two entries each, and still clean.
"$CHECK" --write-lists "$WORK/empty" > /dev/null || fail "--write-lists on the template"
[ "$(cat "$WORK/empty/$gallery/statnum.txt")" = $'24AB-001\r\n24AB-002\r' ] || fail "statnum.txt: $(od -c "$WORK/empty/$gallery/statnum.txt")"
"$CHECK" "$WORK/empty" > "$WORK/report" 2>&1 && ! grep -q "note:" "$WORK/report" \
  || fail "the template with its lists: $(cat "$WORK/report")"

# Refused: a folder that holds something, and a file.
mkdir "$WORK/used" && echo "mine" > "$WORK/used/notes.txt" && echo "mine" > "$WORK/file"
for target in "$WORK/used" "$WORK/file"; do
  out=$(bash "$SOURCE/scripts/new-disc.sh" "$target" 2> "$WORK/err") status=$?
  [ "$status" -ne 0 ] && [ -z "$out" ] && [ "$(wc -l < "$WORK/err")" -eq 1 ] && grep -q "not touching" "$WORK/err" \
    || fail "new-disc.sh $target: status $status, '$out', '$(cat "$WORK/err")'"
done
[ "$(ls -A "$WORK/used")" = notes.txt ] && [ "$(cat "$WORK/file")" = mine ] || fail "a refused target was changed"

[ "$failures" -eq 0 ] && echo "the new disc template checks clean and refuses a used folder"
exit $((failures > 0))
