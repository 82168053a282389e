#!/usr/bin/env bash
# Starts a new disc's content folder: the files the program's windows open (manual,
# read-me, map projects, databases, setup programs and publications, taken from the sample
# disc, since their catalogue is part of the program), and a photo gallery for the author
# to fill: an index of two example records, their two photographs and seven empty lookup
# lists. The result passes quorrin-disc-check; stage it with stage-disc.sh --from FOLDER.
#   bash scripts/new-disc.sh FOLDER
# The sample disc is the build's own (build/disc) when the build wrote it with the
# make-disc it has now; otherwise make-disc writes one for the purpose.
# QCD_BUILD_DIR names another build folder than build/ (make-disc is built there).
set -euo pipefail
SCRIPT_NAME=new-disc.sh
source "$(dirname "$0")/lib/disc-content.sh"
usage="usage: bash scripts/new-disc.sh FOLDER"
folder=
while [ $# -gt 0 ]; do
  case $1 in
    --help|-h) echo "$usage"; echo "Writes a new disc's content folder, with a two-record photo gallery, into FOLDER (new or empty)."; exit 0 ;;
    --version) echo "new-disc.sh $(options_version)"; exit 0 ;;
    -*) die "unknown option $1 ($usage)" ;;
    *) [ -z "$folder" ] || die "only one folder can be written ($usage)"; folder=$(absolute "$1"); shift ;;
  esac
done
[ -n "$folder" ] || die "a folder is needed ($usage)"
if [ -e "$folder" ] && { [ ! -d "$folder" ] || [ -n "$(ls -A "$folder")" ]; }; then
  die "$folder exists and is not an empty folder; not touching it"
fi
cd "$(dirname "$0")/.."
build=$(absolute "${QCD_BUILD_DIR:-build}")
[ -x "$build/tools/make-disc" ] || build_for_disc "$build" make-disc >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sample_disc=$build/disc
if [ ! -d "$sample_disc" ] || [ ! "$build/tools/disc.stamp" -nt "$build/tools/make-disc" ]; then
  sample_disc=$work/disc
  "$build/tools/make-disc" "$sample_disc" > /dev/null
fi
photos=data/gis_projects/esri/hyperlinks/photos
sample=("$sample_disc/$photos"/*.jpg)
# The sample's content without its photo gallery, and without what the build puts beside
# the content (the program and the autostart and volume files, which staging adds).
mkdir "$work/new"
cp -r "$sample_disc/." "$work/new/"
rm -rf "${work:?}/new/$photos"
rm -f "$work/new/quorrin-cd" "$work/new/autorun.sh" "$work/new/autorun.inf" "$work/new/.xdg-volume-info" \
  "$work/new/.VolumeIcon.png"
mkdir -p "$work/new/$photos/photo_gallery" "$work/new/$photos/examples"

# Two of the sample's photographs, one in a sub-folder, and their records: invented
# people and rocks, Windows-1252 text, CR LF.
cp "${sample[0]}" "$work/new/$photos/example-1.jpg"
cp "${sample[1]}" "$work/new/$photos/examples/example-2.jpg"
printf '%s\r\n' \
  'FILENAME;STATION;MAPUNIT;UNITNAME;TERRANE;DESCRIPTION;PHOTOGRAPHER;SCENERY;CAMPCREW;MINERALIZATION;STRUCTURE;SURFICIAL' \
  'example-1.jpg;24AB-001;Tq;Quillet Sandstone;Ostrel Belt;Cross-bedded sandstone above the creek.;Mira Sandoval;1;0;0;bedding;till' \
  'examples\example-2.jpg;24AB-002;Kv;Vessa Granite;Ostrel Belt;Quartz vein cutting the granite.;Tomas Ferrand;0;0;1;fault;outwash' \
  > "$work/new/$photos/photo_gallery/photo_gallery.txt"
for list in statnum mapunit unitnames terranes structure surficial photographers; do
  : > "$work/new/$photos/photo_gallery/$list.txt"
done

mkdir -p "$folder"
cp -r "$work/new/." "$folder/"
echo "new-disc.sh: a new disc's content in $folder; edit its photo index, then make the lookup lists with quorrin-disc-check --write-lists $folder"
