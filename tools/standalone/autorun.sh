#!/bin/sh
# Offered by the desktop when the disc is mounted: starts the disc's front-end from the
# folder this file is in. Uses shell built-ins only and starts nothing but the program.
case $0 in
  */*) cd "${0%/*}" || exit 1 ;;
esac
# A failed exec would end this script, and a medium that keeps no run bits (a disc read
# through its Joliet tree) may still answer "executable" to the test: so the program is
# run as a child, and status 126 (found, not executable; the shell says why) means it
# could not start.
if [ -x ./quorrin-cd ]; then
  ./quorrin-cd
  status=$?
  [ "$status" -eq 126 ] || exit "$status"
fi
# No run bits: the system's loader runs the program, and Qt is told where the disc's
# plugins are, as qt.conf beside the loader cannot tell it.
QT_PLUGIN_PATH="$PWD/lib/plugins${QT_PLUGIN_PATH:+:$QT_PLUGIN_PATH}"
export QT_PLUGIN_PATH
for loader in /lib64/ld-linux-x86-64.so.2 /lib/x86_64-linux-gnu/ld-linux-x86-64.so.2; do
  if [ -f "$loader" ]; then
    exec "$loader" "$PWD/quorrin-cd"
  fi
done
echo "autorun.sh: cannot start $PWD/quorrin-cd: it is not executable and no loader was found" >&2
exit 1
