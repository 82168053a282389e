#!/usr/bin/env bash
# A configuration that asks for the Designer plugin, where Designer's development files
# cannot be found, stops: a non-zero status and the message that names the package, so
# that the plugin's test never drops out of the suite unnoticed.
#   bash designer_required.sh CMAKE SOURCE_DIR BUILD_DIR GENERATOR
set -uo pipefail
CMAKE=$1 SOURCE=$2 BUILD=$3 GENERATOR=$4
rm -rf "$BUILD"
status=0
"$CMAKE" -S "$SOURCE" -B "$BUILD" -G "$GENERATOR" -DQCD_REQUIRE_DESIGNER=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Designer=ON > "$BUILD.log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  echo "FAIL: the configuration went through without Designer's development files"; exit 1
fi
grep -q "Designer's development files are missing" "$BUILD.log" \
  || { cat "$BUILD.log"; echo "FAIL: status $status without the message that names the package"; exit 1; }
echo "the configuration stops without Designer's development files"
