#!/usr/bin/env bash
# Starts the program from the root folder of a staged disc, once there is a display that
# answers; otherwise says so in one line and exits 1 (Qt would abort with its own text).
#
#   bash scripts/start-disc.sh [DISC_FOLDER]     (default build/disc)
set -euo pipefail
source "$(dirname "$0")/lib/options.sh"
answer_help_version start-disc.sh "Usage: bash scripts/start-disc.sh [DISC_FOLDER]

Starts the program from the root folder of a staged disc (default build/disc) once a
display answers; without one it says so and exits 1." "$@"
refuse_arguments start-disc.sh 1 "$@"
disc=${1:-build/disc}

# Why no display can be used, or nothing when one can.
display_problem() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket=$WAYLAND_DISPLAY
    [[ $socket = /* ]] || socket="${XDG_RUNTIME_DIR:-/nonexistent}/$socket"
    # A socket file that a compositor left behind when it died does not answer.
    if [ -S "$socket" ] && python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' \
         "$socket" 2>/dev/null; then
      return 0
    fi
  fi
  if [ -z "${DISPLAY:-}" ]; then
    [ -n "${WAYLAND_DISPLAY:-}" ] && echo "no Wayland compositor answers at WAYLAND_DISPLAY=$WAYLAND_DISPLAY" \
      || echo "DISPLAY is not set"
    return 0
  fi
  if ! command -v xdpyinfo >/dev/null; then
    echo "xdpyinfo is missing, so DISPLAY=$DISPLAY cannot be checked"
  elif ! timeout 10 xdpyinfo >/dev/null 2>&1; then
    echo "no X server answers at DISPLAY=$DISPLAY"
  fi
}

problem=$(display_problem)
if [ -n "$problem" ]; then
  echo "quorrin-cd: no display to show the window on ($problem); the disc is staged in $disc/." >&2
  exit 1
fi
exec "$disc/quorrin-cd"
