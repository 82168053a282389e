#!/usr/bin/env bash
# Writes the ISO 9660 image of a disc that starts on its own: the disc is staged as
# scripts/stage-disc.sh stages it (the sample disc, or an author's content folder with
# --from), checked with quorrin-disc-check, and written by xorriso with a Rock Ridge tree
# (long names, run bits) and a Joliet tree (Windows, readers without Rock Ridge).
#   bash scripts/make-image.sh [--from CONTENT_FOLDER] [--force] [--volume NAME] [IMAGE]
# IMAGE defaults to build/quorrin-cd.iso. The same content gives the same bytes: every
# date in the image is SOURCE_DATE_EPOCH, or the time of the program's last commit.
# QCD_BUILD_DIR names another build folder than build/.
set -euo pipefail
SCRIPT_NAME=make-image.sh
source "$(dirname "$0")/lib/disc-content.sh"
usage="usage: bash scripts/make-image.sh [--from CONTENT_FOLDER] [--force] [--volume NAME] [IMAGE]"
help="$usage

Stages the disc (the sample disc, or CONTENT_FOLDER with the program, its libraries and
the autostart files added; CONTENT_FOLDER is only read), checks it with
quorrin-disc-check and writes its ISO 9660 image with Rock Ridge and Joliet trees to
IMAGE (default build/quorrin-cd.iso).

  --from FOLDER   the disc's content: an author's folder instead of the sample disc
  --force         write the image even when the check finds problems
  --volume NAME   the volume name (default QUORRIN_CD; A-Z, 0-9 and _, at most 32)
  --help          this text
  --version       the version of the program it stages

An existing IMAGE is replaced only when it is an image this script wrote."
# Marks the images this script writes, so that only those are ever replaced.
application_id="QUORRIN CD DISC IMAGE"

from= image= force= volume=QUORRIN_CD
while [ $# -gt 0 ]; do
  case $1 in
    --help|-h) echo "$help"; exit 0 ;;
    --version) echo "make-image.sh $(options_version)"; exit 0 ;;
    --from) [ $# -ge 2 ] || die "--from needs a folder"; from=$(absolute "$2"); shift 2 ;;
    --from=*) from=$(absolute "${1#--from=}"); shift ;;
    --force) force=1; shift ;;
    --volume) [ $# -ge 2 ] || die "--volume needs a name"; volume=$2; shift 2 ;;
    --volume=*) volume=${1#--volume=}; shift ;;
    -*) die "unknown option $1 ($usage)" ;;
    *) [ -z "$image" ] || die "only one image can be written ($usage)"; image=$(absolute "$1"); shift ;;
  esac
done
cd "$(dirname "$0")/.."
image=${image:-$PWD/build/quorrin-cd.iso}
build=$(absolute "${QCD_BUILD_DIR:-build}")

# Everything that can be refused is refused before anything is built or written.
[[ $volume =~ ^[A-Z0-9_]{1,32}$ ]] || die "the volume name must be 1 to 32 of A-Z, 0-9 and _: $volume"
if [ -n "$from" ]; then
  problem=$(content_problem "$from")
  [ -z "$problem" ] || die "$problem"
fi
image_dir=$(dirname "$image")
[ -d "$image_dir" ] || die "cannot write $image: $image_dir is not a folder"
[ -w "$image_dir" ] || die "cannot write $image: $image_dir cannot be written"
if [ -e "$image" ] || [ -L "$image" ]; then
  [ -f "$image" ] && [ "$(dd if="$image" bs=1 skip=$((16 * 2048 + 574)) count=${#application_id} 2>/dev/null)" = "$application_id" ] \
    || die "$image exists and is not an image this script wrote; not replacing it"
fi

targets=(quorrin-cd-standalone quorrin-disc-check)
[ -n "$from" ] || targets+=(disc)
build_for_disc "$build" "${targets[@]}"

# The disc is staged in a folder of its own, removed at the end; the image is written
# beside its target under another name and renamed only when complete.
work=$(mktemp -d "$build/image-staging.XXXXXX")
partial=
trap 'rm -rf "$work"; [ -z "$partial" ] || rm -f "$partial"' EXIT
trap 'exit 130' INT TERM HUP
disc="$work/disc"
cmake -DQCD_STANDALONE_DIR="$disc" ${from:+-DQCD_DISC_CONTENT="$from"} -P "$build/stage-standalone-disc.cmake" \
  > "$work/stage.log" 2>&1 || { cat "$work/stage.log" >&2; die "staging the disc failed"; }

checker="$build/disc-check/quorrin-disc-check"
[ -x "$checker" ] || die "quorrin-disc-check was not built in $build"
status=0
"$checker" "$disc" > "$work/check.txt" || status=$?
sed 's/^/  /' "$work/check.txt"
case $status in
  0) ;;
  1) [ -n "$force" ] || die "the disc check found problems (above); mend them, or write the image anyway with --force" ;;
  *) die "the disc check could not read the staged disc" ;;
esac

date_epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 946684800)}
uuid=$(date -u -d "@$date_epoch" +%Y%m%d%H%M%S00)
partial=$(mktemp "$image_dir/.$(basename "$image").XXXXXX" 2>/dev/null) \
  || die "cannot write $image: $image_dir cannot be written"
rm -f "$partial"
# Names are taken as UTF-8, as the disc check expects them. Owners and write bits are
# dropped, every file and folder readable by all, the run bits kept.
if ! LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH=$date_epoch xorriso -report_about WARNING -abort_on FAILURE \
     -in_charset UTF-8 -out_charset UTF-8 \
     -outdev "stdio:$partial" -volid "$volume" -application_id "$application_id" \
     -joliet on -rockridge on \
     -volume_date uuid "$uuid" -volume_date all_file_dates "=$date_epoch" \
     -map "$disc" / \
     -chown_r 0 / -- -chgrp_r 0 / -- -chmod_r u+r,go+r,a-w / -- \
     -find / -type d -exec chmod a+x -- \
     -commit > "$work/xorriso.log" 2>&1; then
  sed 's/^/  /' "$work/xorriso.log" >&2
  die "cannot write $image (xorriso's messages above)"
fi
mv -f "$partial" "$image"
partial=
size=$(stat -c %s "$image")
echo "Disc image: $image ($((size / 1048576)) MiB, volume $volume)"
