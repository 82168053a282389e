#!/usr/bin/env bash
# Configures (once) and builds everything incrementally in build/, staging the sample
# disc in build/disc/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ ! -f build/build.ninja ]; then
  cmake --preset default
fi
cmake --build --preset default
