#!/usr/bin/env bash
# Starts the staged program under Xvfb and saves pictures of its windows in docs/images/,
# then again on a high-density screen (device pixel ratio 1.5) in docs/images/hidpi/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/options.sh
answer_help_version screenshots.sh "Usage: bash scripts/screenshots.sh

Starts the staged program under Xvfb and saves pictures of its windows in docs/images/,
then on a high-density screen in docs/images/hidpi/." "$@"
refuse_arguments screenshots.sh 0 "$@"
if [ -z "${QCD_IN_XVFB:-}" ]; then
  bash scripts/build.sh
  QCD_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" bash "$0" "$@"
fi

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT

# A stand-in desktop, so nothing is really opened while we click.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

window() {
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window named '$1'" >&2
  return 1
}

shoot() { sleep 0.5; import -window "$1" "$out/$2.png"; echo "saved $out/$2.png"; }

# One run of the program: every window saved into $out at device pixel ratio $1 given as a
# fraction $1/$2 (clicks are placed in device pixels).
session() {
  local num=$1 den=$2
  mkdir -p "$out"
  QT_SCALE_FACTOR=$(awk "BEGIN { print $num / $den }") PATH="$work/bin:$PATH" build/disc/quorrin-cd &
  pid=$!
  main=$(window "Quorrin CD")
  shoot "$main" main-window

  # name of the window, its bar button's left edge, file name
  while read -r left file title; do
    xdotool mousemove --window "$main" $(((left + 33) * num / den)) $((461 * num / den)) click 1
    if id=$(window "$title"); then
      shoot "$id" "$file"
      xdotool key Escape
      sleep 0.3
    fi
  done <<'LIST'
6 maps-window Interactive Maps
77 databases-window Databases - Browse Field Data
148 publications-window Publications
219 photos-window Photo Gallery
362 about-window About QuorrinCD
LIST
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

out=docs/images session 1 1
out=docs/images/hidpi session 3 2
