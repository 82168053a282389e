#!/usr/bin/env bash
# Builds the program and stages a disc that runs without Qt installed: the disc's content
# (the sample disc, or an author's own folder), quorrin-cd at its root, the Qt and other
# libraries and the Qt plugins it needs in lib/, qt.conf and the autostart files.
#   bash scripts/stage-disc.sh [--from CONTENT_FOLDER] [FOLDER]
# FOLDER (default build/standalone-disc) is emptied first; one that holds something other
# than a staged disc is refused. The content folder is only read.
# QCD_BUILD_DIR names another build folder than build/.
set -euo pipefail
SCRIPT_NAME=stage-disc.sh
source "$(dirname "$0")/lib/disc-content.sh"
usage="usage: bash scripts/stage-disc.sh [--from CONTENT_FOLDER] [FOLDER]"
from= folder=
while [ $# -gt 0 ]; do
  case $1 in
    --help|-h) echo "$usage"; echo "Stages a disc that starts on its own in FOLDER (default build/standalone-disc)."; exit 0 ;;
    --version) echo "stage-disc.sh $(options_version)"; exit 0 ;;
    --from) [ $# -ge 2 ] || die "--from needs a folder"; from=$(absolute "$2"); shift 2 ;;
    --from=*) from=$(absolute "${1#--from=}"); shift ;;
    -*) die "unknown option $1 ($usage)" ;;
    *) [ -z "$folder" ] || die "only one folder can be staged ($usage)"; folder=$(absolute "$1"); shift ;;
  esac
done
cd "$(dirname "$0")/.."
folder=${folder:-$PWD/build/standalone-disc}
build=$(absolute "${QCD_BUILD_DIR:-build}")

if [ -n "$from" ]; then
  problem=$(content_problem "$from")
  [ -z "$problem" ] || die "$problem"
  if nested "$folder" "$from" || nested "$from" "$folder"; then
    die "the staged disc and the content folder must not lie inside each other"
  fi
fi
if [ -e "$folder" ] && { [ ! -d "$folder" ] || { [ -n "$(ls -A "$folder")" ] && [ ! -e "$folder/qt.conf" ]; }; }; then
  die "$folder holds something other than a staged disc; not touching it"
fi

targets=(quorrin-cd-standalone)
[ -n "$from" ] || targets+=(disc)
build_for_disc "$build" "${targets[@]}"
cmake -DQCD_STANDALONE_DIR="$folder" ${from:+-DQCD_DISC_CONTENT="$from"} -P "$build/stage-standalone-disc.cmake"
echo "Stand-alone disc: $folder (start it with $folder/autorun.sh or $folder/quorrin-cd)"
