#!/usr/bin/env bash
# Configures (once) and builds everything incrementally in build/, staging the sample
# disc in build/disc/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/options.sh
answer_help_version build.sh "Usage: bash scripts/build.sh

Installs what is missing, configures build/ once and builds everything in it." "$@"
refuse_arguments build.sh 0 "$@"
bash scripts/install-deps.sh
if [ ! -f build/build.ninja ]; then
  cmake --preset default
fi
cmake --build --preset default
