#!/usr/bin/env bash
# Builds everything and runs the whole test suite through CTest: the Release build,
# then the program and the suite again with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), then the fuzz targets (build-fuzz/), each
# replaying its saved inputs and fuzzing for a short while. Arguments go to the Release
# run only, which is then the only one (e.g. `bash scripts/test.sh -R photo`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ $# -gt 0 ]; then
  exec ctest --preset default "$@"
fi
ctest --preset default

for preset in asan fuzz; do
  if [ ! -f "build-$preset/build.ninja" ]; then
    cmake --preset "$preset"
  fi
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
