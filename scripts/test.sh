#!/usr/bin/env bash
# Builds everything and runs the whole test suite through CTest: the Release build,
# then the program and the suite again with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), then the fuzz targets (build-fuzz/), each
# replaying its saved inputs and fuzzing for a short while. Arguments go to the Release
# run only, which is then the only one (e.g. `bash scripts/test.sh -R photo`). At the
# end it names every test part that was skipped, and why, and counts them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/options.sh
answer_help_version test.sh "Usage: bash scripts/test.sh [CTEST_ARGUMENTS...]

Builds everything and runs the whole test suite: the Release build, then the suite with
the sanitizers (build-asan/) and the fuzz targets (build-fuzz/). Arguments go to the
Release run's ctest only, which is then the only run (for example: -R photo)." "$@"
. scripts/lib/skips.sh
bash scripts/build.sh
if [ $# -gt 0 ]; then
  ctest --preset default "$@"
  report_skips build
  exit 0
fi
ctest --preset default

for preset in asan fuzz; do
  if [ ! -f "build-$preset/build.ninja" ]; then
    cmake --preset "$preset"
  fi
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "== Skipped test parts =="
for folder in build build-asan build-fuzz; do
  report_skips "$folder"
done
echo "Skipped in all: $SKIPPED_TOTAL"
