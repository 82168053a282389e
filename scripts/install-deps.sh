#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program and the tests need and
# the machine lacks. Needs root (or sudo) only when something is missing.
set -euo pipefail
source "$(dirname "$0")/lib/options.sh"
answer_help_version install-deps.sh "Usage: bash scripts/install-deps.sh

Installs, with apt-get, the Debian packages that the build, the program and the tests
need and the machine lacks (as root, or through sudo)." "$@"
refuse_arguments install-deps.sh 0 "$@"

packages=(
  g++ cmake ninja-build ccache pkg-config
  clang-14 libclang-rt-14-dev llvm-14
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-svg-dev
  qt6-wayland
  libjpeg62-turbo-dev liblcms2-dev libexif-dev libbenchmark-dev
  fonts-liberation2 xdg-utils
  xvfb xauth xdotool x11-utils imagemagick openbox wmctrl
  dbus at-spi2-core python3-pyatspi
  libqt6opengl6-dev desktop-file-utils dpkg-dev file
  poppler-utils groff-base python3
  xorriso fuseiso fuse3 libfuse3-dev weston strace
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Missing packages (${missing[*]}) and neither root nor sudo." >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
