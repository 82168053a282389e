#!/usr/bin/env bash
# Builds the program and the sample disc, and only those (the test command builds the
# rest), stages the disc in build/disc/ and starts the program from the disc's root
# folder (without a usable display it says so and exits 1).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/options.sh
answer_help_version run.sh "Usage: bash scripts/run.sh

Installs what is missing, builds the program and the sample disc, stages the disc in
build/disc/ and starts the program from it." "$@"
refuse_arguments run.sh 0 "$@"
bash scripts/install-deps.sh
if [ ! -f build/build.ninja ]; then
  cmake --preset default
fi
cmake --build --preset default --target disc
exec bash scripts/start-disc.sh build/disc
