#!/usr/bin/env bash
# Time from starting a disc's autorun.sh to its main window on screen, and from a click on
# Photos to the Photo Gallery on screen, for two copies of a disc started in turn (for
# example a staged folder and the same disc's image mounted with FUSE). Prints each
# figure's median, minimum and maximum in milliseconds. Needs an X display (run it under
# tests/e2e/with-xvfb.sh) and xdotool.
#
#   bash bench/disc_start.sh RUNS NAME=DISC_FOLDER NAME=DISC_FOLDER...
set -euo pipefail
runs=$1
shift
now() { date +%s%N; }
# wait_for NAME_REGEX: the id of the visible window so named, once it is there.
wait_for() {
  local id
  for _ in $(seq 3000); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.005
  done
  echo "no window named $1" >&2
  return 1
}
declare -A start gallery
for ((run = 1; run <= runs; run++)); do
  for pair in "$@"; do
    name=${pair%%=*} disc=${pair#*=}
    t0=$(now)
    (cd / && exec "$disc/autorun.sh" > /dev/null 2>&1) &
    pid=$!
    main=$(wait_for "^Quorrin CD\$")
    t1=$(now)
    xdotool mousemove --window "$main" $((219 + 33)) 461 click 1
    t2=$(now)
    wait_for "^Photo Gallery\$" > /dev/null
    t3=$(now)
    start[$name]+="$(((t1 - t0) / 1000000)) "
    gallery[$name]+="$(((t3 - t2) / 1000000)) "
    # autorun.sh runs the program as its child: end both, and wait until no window of
    # this round is left for the next to find.
    pkill -P "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for _ in $(seq 200); do
      xdotool search --onlyvisible --name "^Quorrin CD\$" > /dev/null 2>&1 || break
      sleep 0.05
    done
    sleep 0.5
  done
done
summary() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { printf "median %d, min %d, max %d", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
for pair in "$@"; do
  name=${pair%%=*}
  echo "$name: autorun.sh to main window ms: $(summary <<< "${start[$name]}"); Photos to gallery ms: $(summary <<< "${gallery[$name]}")"
done
