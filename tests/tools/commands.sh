#!/usr/bin/env bash
# Every command of ours answers --help (usage on standard output, status 0) and --version
# (its name and the project's version), and refuses an unknown option with a short
# message on standard error, a non-zero status and nothing written; all of it with no
# display, no platform chosen and no runtime folder named, as from a plain shell.
#   bash commands.sh SOURCE_DIR VERSION programs NAME=COMMAND...   the built programs
#   bash commands.sh SOURCE_DIR VERSION scripts                    the scripts
set -uo pipefail
SOURCE=$1 VERSION=$2 WHICH=$3
shift 3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

case $WHICH in
  programs) commands=("$@") ;;
  scripts)
    commands=("stage-disc.sh=bash $SOURCE/scripts/stage-disc.sh" "make-image.sh=bash $SOURCE/scripts/make-image.sh"
      "new-disc.sh=bash $SOURCE/scripts/new-disc.sh" "run.sh=bash $SOURCE/scripts/run.sh"
      "build.sh=bash $SOURCE/scripts/build.sh" "install-deps.sh=bash $SOURCE/scripts/install-deps.sh"
      "screenshots.sh=bash $SOURCE/scripts/screenshots.sh" "start-disc.sh=bash $SOURCE/scripts/start-disc.sh"
      "test.sh=bash $SOURCE/scripts/test.sh") ;;
  *) echo "usage: bash commands.sh SOURCE_DIR VERSION programs|scripts [NAME=COMMAND...]" >&2; exit 2 ;;
esac
[ "${#commands[@]}" -gt 0 ] || { echo "FAIL: no commands given"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_RUNTIME_DIR
# Commands that hand their other arguments on (to ctest): only --help and --version are theirs.
passes_on=" test.sh "
for entry in "${commands[@]}"; do
  name=${entry%%=*} command=${entry#*=}
  cd "$WORK" || exit 1
  out=$($command --help 2> "$WORK/err") status=$?
  [ "$status" -eq 0 ] && grep -qi "usage" <<< "$out" || fail "$name --help: status $status, $out $(cat "$WORK/err")"
  out=$($command --version 2> "$WORK/err") status=$?
  [ "$status" -eq 0 ] && [ "$out" = "$name $VERSION" ] || fail "$name --version: status $status, '$out'"
  if [[ $passes_on == *" $name "* ]]; then
    [ -z "$(ls -A "$WORK")" ] || [ "$(ls -A "$WORK")" = err ] || fail "$name wrote $(ls -A "$WORK") into its current folder"
    continue
  fi
  out=$($command --no-such-option 2> "$WORK/err") status=$?
  [ "$status" -ne 0 ] && [ -z "$out" ] && grep -q "no-such-option" "$WORK/err" && [ "$(wc -l < "$WORK/err")" -le 2 ] \
    || fail "$name --no-such-option: status $status, out '$out', err '$(cat "$WORK/err")'"
  [ -z "$(ls -A "$WORK")" ] || [ "$(ls -A "$WORK")" = err ] || fail "$name wrote $(ls -A "$WORK") into its current folder"
done
[ "$failures" -eq 0 ] && echo "all commands answer --help and --version and refuse unknown options"
exit $((failures > 0))
