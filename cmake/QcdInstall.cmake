# What `cmake --install` puts in place and what `cpack -G DEB` packs: the
# plot tools, the TXYZPlot library with its headers and CMake package, the
# Designer plugin and the disc checker. The main program and the sample disc
# are not installed.
#
# Every rule names one of the components below; the package holds only these
# components, so an install rule added elsewhere without one stays out of it.
#
# The library is installed static: the project promises no binary interface
# (no export macros, no versioned shared object), a program linking it needs
# nothing of ours at run time, and the tools and the plugin already link the
# same archives. Its users find Qt 6 Widgets through the package config.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Libraries and the CMake package go to Debian's multi-arch folder (lib/x86_64-linux-gnu),
# which find_package searches; GNUInstallDirs gives it only for the /usr prefix.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
endif()

set(QCD_TXYZPLOT_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/TXYZPlot")
set(QCD_TXYZPLOT_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/TXYZPlot")

# Programs. Nothing installed links a shared library of ours, so the run
# path qt_standard_project_setup() gives installed binaries is dropped.
foreach(_qcd_target xyzplot-render xyzplot-demo quorrin-disc-check xyzplot_designer)
  if(TARGET ${_qcd_target})
    set_target_properties(${_qcd_target} PROPERTIES INSTALL_RPATH "")
  endif()
endforeach()
if(TARGET xyzplot-render)
  install(TARGETS xyzplot-render RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tools)
endif()
if(TARGET quorrin-disc-check)
  install(TARGETS quorrin-disc-check RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tools)
endif()
if(TARGET xyzplot-demo)
  install(TARGETS xyzplot-demo RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tools)
  set(_qcd_demo "${PROJECT_SOURCE_DIR}/xyzplot/demo")
  install(FILES "${_qcd_demo}/xyzplot-demo.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT tools)
  install(FILES "${_qcd_demo}/icons/xyzplot-demo-48.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps"
    RENAME xyzplot-demo.png COMPONENT tools)
  install(FILES "${_qcd_demo}/icons/xyzplot-demo.svg"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" COMPONENT tools)
endif()

# The library, its headers and its CMake package: find_package(TXYZPlot CONFIG)
# gives the imported target TXYZPlot::xyzplot.
install(TARGETS xyzplot xyzplot_drawing xyzplot_geometry EXPORT TXYZPlotTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development
  INCLUDES DESTINATION "${QCD_TXYZPLOT_INCLUDEDIR}")
# Txyzplot.h and every header it includes.
install(FILES
  "${PROJECT_SOURCE_DIR}/xyzplot/Txyzplot.h"
  "${PROJECT_SOURCE_DIR}/xyzplot/XYZPlotTypes.h"
  "${PROJECT_SOURCE_DIR}/xyzplot/XYZGeometry.h"
  "${PROJECT_SOURCE_DIR}/xyzplot/XYZPlotDrawing.h"
  "${PROJECT_SOURCE_DIR}/xyzplot/PlotCanvas.h"
  "${PROJECT_SOURCE_DIR}/xyzplot/PointPicking.h"
  "${PROJECT_SOURCE_DIR}/xyzplot/LogAxes.h"
  "${PROJECT_SOURCE_DIR}/xyzplot/ValueColors.h"
  DESTINATION "${QCD_TXYZPLOT_INCLUDEDIR}" COMPONENT development)
install(EXPORT TXYZPlotTargets NAMESPACE TXYZPlot::
  DESTINATION "${QCD_TXYZPLOT_CMAKEDIR}" COMPONENT development)

set(_qcd_config_in "${CMAKE_CURRENT_BINARY_DIR}/TXYZPlotConfig.cmake.in")
file(WRITE "${_qcd_config_in}" [=[
@PACKAGE_INIT@

include(CMakeFindDependencyMacro)
find_dependency(Qt6 @Qt6_VERSION_MAJOR@.@Qt6_VERSION_MINOR@ COMPONENTS Core Gui Widgets)

include("${CMAKE_CURRENT_LIST_DIR}/TXYZPlotTargets.cmake")
check_required_components(TXYZPlot)
]=])
configure_package_config_file("${_qcd_config_in}"
  "${CMAKE_CURRENT_BINARY_DIR}/TXYZPlotConfig.cmake"
  INSTALL_DESTINATION "${QCD_TXYZPLOT_CMAKEDIR}")
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/TXYZPlotConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMajorVersion)
install(FILES
  "${CMAKE_CURRENT_BINARY_DIR}/TXYZPlotConfig.cmake"
  "${CMAKE_CURRENT_BINARY_DIR}/TXYZPlotConfigVersion.cmake"
  DESTINATION "${QCD_TXYZPLOT_CMAKEDIR}" COMPONENT development)

# The Designer plugin goes where Qt looks for it, relative to the prefix.
if(TARGET xyzplot_designer)
  install(TARGETS xyzplot_designer
    LIBRARY DESTINATION "${QT6_INSTALL_PLUGINS}/designer" COMPONENT designer)
endif()

# A manual page for each command, made from its --help and --version, and the package's
# copyright and changelog, compressed as Debian keeps them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_qcd_pages "")
foreach(_qcd_page
    "xyzplot-render|draw 3-D point files into PNG, SVG or PDF pictures"
    "xyzplot-demo|show the TXYZPlot widget with sample point sets"
    "quorrin-disc-check|check a Quorrin CD disc folder before it is released")
  string(REPLACE "|" ";" _qcd_page "${_qcd_page}")
  list(GET _qcd_page 0 _qcd_name)
  list(GET _qcd_page 1 _qcd_summary)
  if(TARGET ${_qcd_name})
    set(_qcd_out "${CMAKE_CURRENT_BINARY_DIR}/man/${_qcd_name}.1.gz")
    add_custom_command(OUTPUT "${_qcd_out}"
      COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/package/help-to-man.py"
              "${_qcd_name}" "${_qcd_summary}" "${CMAKE_CURRENT_BINARY_DIR}/man/${_qcd_name}.1" -- $<TARGET_FILE:${_qcd_name}>
      COMMAND gzip -9nf "${CMAKE_CURRENT_BINARY_DIR}/man/${_qcd_name}.1"
      DEPENDS ${_qcd_name} "${PROJECT_SOURCE_DIR}/cmake/package/help-to-man.py"
      COMMENT "Manual page of ${_qcd_name}" VERBATIM)
    list(APPEND _qcd_pages "${_qcd_out}")
  endif()
endforeach()
configure_file("${PROJECT_SOURCE_DIR}/cmake/package/changelog" "${CMAKE_CURRENT_BINARY_DIR}/doc/changelog" @ONLY)
add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz"
  COMMAND gzip -9nkf "${CMAKE_CURRENT_BINARY_DIR}/doc/changelog"
  DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/doc/changelog" VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${_qcd_pages} "${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz")
install(FILES ${_qcd_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT tools)
install(FILES "${PROJECT_SOURCE_DIR}/cmake/package/copyright" "${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/quorrin-cd-tools" COMPONENT tools)

# The Debian package: one .deb of the components above. Run-time tools and development
# files (headers, static library, Designer plugin) stay in one package: the tools are
# small, the library is static, and a second package would add a dependency for users
# of either without saving them much.
set(CPACK_PACKAGE_NAME "quorrin-cd-tools")
set(CPACK_PACKAGE_VENDOR "Quorrin CD team")
set(CPACK_PACKAGE_CONTACT "Quorrin CD team <team@example.org>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Quorrin CD tools: 3-D point plots and the disc checker")
set(CPACK_PACKAGE_DESCRIPTION [=[
xyzplot-render draws 3-D point files into PNG, SVG or PDF pictures,
xyzplot-demo shows the TXYZPlot widget, quorrin-disc-check checks a disc folder. Also the
TXYZPlot widget as a static library with its headers and CMake package
(find_package(TXYZPlot CONFIG)), and its Qt Designer plugin.]=])
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL tools development designer)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME "${CPACK_PACKAGE_NAME}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quorrin.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The headers and the library need Qt's development files; Designer shows the plugin.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-base-dev, qt6-tools-dev-tools")
include(CPack)
