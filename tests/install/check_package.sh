#!/usr/bin/env bash
# Builds the Debian package from an already built tree with cpack, unpacks it
# into a temporary root and uses what it holds: the file list, the desktop
# entry and icons, the installed programs, the Designer plugin, and a small
# program built against the installed TXYZPlot CMake package.
#
# Arguments (NAME=VALUE): build=, tiny=, cmake=, cpack=, generator=, cxx=,
# launcher= (may be empty), designer=0|1, checker=0|1.
set -uo pipefail

declare -A arg
for a in "$@"; do arg[${a%%=*}]=${a#*=}; done
build=${arg[build]} tiny=${arg[tiny]} cmake=${arg[cmake]} cpack=${arg[cpack]}
generator=${arg[generator]} cxx=${arg[cxx]} launcher=${arg[launcher]:-}
designer=${arg[designer]} checker=${arg[checker]}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
die() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qcd-install.XXXXXX") || die "no temporary folder"
trap 'rm -rf "$work"' EXIT
root=$work/root
export QT_QPA_PLATFORM=offscreen

# Width and height of a PNG file, from its header.
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "not-png"; return; }
  local b; read -ra b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] ))x$(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))"
}

# --- the package -------------------------------------------------------------
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; die "cpack failed"; }
debs=("$work"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || die "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
[ "$(dpkg-deb -f "$deb" Package)" = quorrin-cd-tools ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Computed from what the programs link, so Qt Widgets and the C library are there.
for lib in libqt6widgets6 libc6; do
  [[ $depends =~ (^|, )$lib( |,|$) ]] || fail "Depends lacks $lib"
done

dpkg -x "$deb" "$root" || die "dpkg -x failed"

# --- the file list: everything required is there, nothing else is -------------
plugin=usr/lib/x86_64-linux-gnu/qt6/plugins/designer/libxyzplot_designer.so
required=(
  usr/bin/xyzplot-render
  usr/bin/xyzplot-demo
  usr/share/applications/xyzplot-demo.desktop
  usr/share/icons/hicolor/48x48/apps/xyzplot-demo.png
  usr/share/icons/hicolor/scalable/apps/xyzplot-demo.svg
  usr/include/TXYZPlot/Txyzplot.h
  usr/include/TXYZPlot/XYZPlotTypes.h
  usr/include/TXYZPlot/XYZGeometry.h
  usr/include/TXYZPlot/XYZPlotDrawing.h
  usr/include/TXYZPlot/PlotCanvas.h
  usr/include/TXYZPlot/PointPicking.h
  usr/include/TXYZPlot/LogAxes.h
  usr/include/TXYZPlot/ValueColors.h
  usr/lib/x86_64-linux-gnu/libxyzplot.a
  usr/lib/x86_64-linux-gnu/libxyzplot_geometry.a
  usr/lib/x86_64-linux-gnu/libxyzplot_drawing.a
  usr/lib/x86_64-linux-gnu/cmake/TXYZPlot/TXYZPlotConfig.cmake
  usr/lib/x86_64-linux-gnu/cmake/TXYZPlot/TXYZPlotConfigVersion.cmake
  usr/lib/x86_64-linux-gnu/cmake/TXYZPlot/TXYZPlotTargets.cmake
  usr/share/doc/quorrin-cd-tools/copyright
  usr/share/doc/quorrin-cd-tools/changelog.gz
  usr/share/man/man1/xyzplot-render.1.gz
  usr/share/man/man1/xyzplot-demo.1.gz
)
[ "$designer" = 1 ] && required+=("$plugin")
[ "$checker" = 1 ] && required+=(usr/bin/quorrin-disc-check usr/share/man/man1/quorrin-disc-check.1.gz)
for f in "${required[@]}"; do
  [ -f "$root/$f" ] || fail "missing from the package: $f"
done
[ "$designer" = 1 ] || fail "the Designer plugin is not built in this tree (qt6-tools-dev, which scripts/install-deps.sh installs, provides what it needs)"
while IFS= read -r f; do
  f=${f#./}
  case " ${required[*]} " in *" $f "*) continue ;; esac
  case $f in usr/lib/x86_64-linux-gnu/cmake/TXYZPlot/TXYZPlotTargets-*.cmake) continue ;; esac
  fail "unexpected file in the package: $f"
done < <(cd "$root" && find . -type f -o -type l)
for x in usr/bin/xyzplot-render usr/bin/xyzplot-demo; do
  [ -x "$root/$x" ] || fail "not executable: $x"
done

# Installed binaries carry no run path and find every library they need.
for f in "$root"/usr/bin/* "$root/$plugin"; do
  [ -f "$f" ] || continue
  readelf -d "$f" | grep -qE 'RPATH|RUNPATH' && fail "${f#"$root"/} has a run path"
  ldd "$f" | grep -q 'not found' && fail "${f#"$root"/}: $(ldd "$f" | grep 'not found')"
done

# --- manual pages and the package's documents ------------------------------------
# Each page renders without a warning and carries its command's own options.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  name=$(basename "$page" .1.gz)
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1) || fail "$name.1: groff failed"
  [ -z "$warnings" ] || fail "$name.1: $warnings"
  text=$(zcat "$page" | groff -man -Tascii -P-c -P-b -P-u 2>/dev/null)
  grep -qi "usage: $name" <<< "$text" || fail "$name.1 does not give the command's usage"
  grep -q "^ *$name $(dpkg-deb -f "$deb" Version)\$" <<< "$text" || fail "$name.1 does not give the package's version"
done
zcat "$root/usr/share/doc/quorrin-cd-tools/changelog.gz" | head -n 1 \
  | grep -q "^quorrin-cd-tools ($(dpkg-deb -f "$deb" Version))" || fail "the changelog does not start at this version"
grep -q "^Copyright: " "$root/usr/share/doc/quorrin-cd-tools/copyright" || fail "the copyright file names no holder"

# --- desktop entry and icons ---------------------------------------------------
desktop=$root/usr/share/applications/xyzplot-demo.desktop
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  icon_name=$(sed -n 's/^Icon=//p' "$desktop")
  [ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
  [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon_name.png" ] || fail "no 48x48 icon named $icon_name"
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no scalable icon named $icon_name"
fi
icon48=$root/usr/share/icons/hicolor/48x48/apps/xyzplot-demo.png
[ -f "$icon48" ] && { [ "$(png_size "$icon48")" = 48x48 ] || fail "48x48 icon is $(png_size "$icon48")"; }
svg=$root/usr/share/icons/hicolor/scalable/apps/xyzplot-demo.svg
[ -f "$svg" ] && { grep -q '<svg' "$svg" || fail "scalable icon is not SVG"; }

# --- the installed programs ----------------------------------------------------
printf '0 0 0\n1 0 1\n2 0 0\n\n0 1 1\n1 1 2\n2 1 1\n' >"$work/grid.txt"
if "$root/usr/bin/xyzplot-render" --size 90x70 --set "$work/grid.txt" --style surface \
     -o "$work/render.png" >"$work/render.log" 2>&1; then
  [ "$(png_size "$work/render.png")" = 90x70 ] || fail "xyzplot-render wrote $(png_size "$work/render.png"), not 90x70"
else
  cat "$work/render.log"; fail "installed xyzplot-render failed"
fi

if "$root/usr/bin/xyzplot-demo" --screenshot "$work/demo.png" >"$work/demo.log" 2>&1; then
  [ "$(png_size "$work/demo.png")" != not-png ] || fail "xyzplot-demo --screenshot wrote no PNG"
else
  cat "$work/demo.log"; fail "installed xyzplot-demo --screenshot failed"
fi

if [ "$designer" = 1 ] && [ -f "$root/$plugin" ]; then
  nm -D --defined-only "$root/$plugin" | grep -qw qt_plugin_instance \
    || fail "the Designer plugin exports no qt_plugin_instance"
fi

if [ "$checker" = 1 ]; then
  if [ -d "$build/disc" ]; then
    "$root/usr/bin/quorrin-disc-check" "$build/disc" >"$work/check.log" 2>&1 \
      || { cat "$work/check.log"; fail "installed quorrin-disc-check rejects the sample disc"; }
  else
    fail "no sample disc in $build/disc (build the disc target)"
  fi
else
  fail "quorrin-disc-check is not built in this tree"
fi

# --- a program built against the installed package -----------------------------
config=(-S "$tiny" -B "$work/tiny" -G "$generator" -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$root/usr")
[ -n "$launcher" ] && config+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
if "$cmake" "${config[@]}" >"$work/tiny.log" 2>&1 \
   && "$cmake" --build "$work/tiny" >>"$work/tiny.log" 2>&1; then
  found=$(sed -n 's/^TXYZPlot_DIR:PATH=//p' "$work/tiny/CMakeCache.txt")
  [ "$found" = "$root/usr/lib/x86_64-linux-gnu/cmake/TXYZPlot" ] || fail "find_package took TXYZPlot from $found"
  "$work/tiny/tiny-plot" || fail "the program built against the package failed"
else
  cat "$work/tiny.log"; fail "building against the installed TXYZPlot package failed"
fi

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "package checks passed"
