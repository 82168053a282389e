#!/usr/bin/env bash
# Builds the program, stages the sample disc in build/disc/ and starts the program from
# the disc's root folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "quorrin-cd: no display to show the window on (DISPLAY is not set); the sample disc is staged in build/disc/." >&2
  exit 1
fi
exec build/disc/quorrin-cd
