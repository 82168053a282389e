# Precompiled headers for the Qt-heavy targets: Qt's headers and the standard headers the
# code uses, each made once by a small program of its own, so that each file is not
# parsed with all of Qt's headers again (about 5 of a test file's 10 seconds of
# compiling, about 1 of a product file's 2 to 4). Measured on the whole test command:
# without them on the product's files, its two builds took about 110 s more.
#
# A precompiled header is used only with the macros it was made with (GCC also asks that
# each macro it was made with is there). qcd_pch links Qt Widgets alone and holds
# QtWidgets; qcd_pch_gui links Qt Gui alone and holds QtGui. Neither carries a macro that
# a target may define otherwise (QtTest's per-folder QT_TESTCASE_BUILDDIR stays out). A
# library or program that links Qt Widgets, directly or through one of the libraries in
# QCD_PCH_WIDGETS, takes the first; one that links only Qt Gui, the second.
#
# Those targets compile without the compiler cache: on a miss it preprocesses each file
# with the whole header spelled out (a second or two more), and on a hit it reads the
# 300 MB header to hash it (1.3 s for a file that compiles in 5). A fresh clone in
# another folder misses anyway, and the build tool skips what has not changed.

set(QCD_PCH_WIDGETS Qt6::Widgets utils widgets photogallery_model photogallery about app xyzplot disc_check
    test_support)
set(QCD_PCH_GUI Qt6::Gui xyzplot_drawing disc_art)
set(QCD_PCH_STANDARD <algorithm> <array> <atomic> <functional> <map> <memory> <optional> <string> <vector>)

foreach(module Widgets Gui)
  set(host qcd_pch)
  if(module STREQUAL "Gui")
    set(host qcd_pch_gui)
  endif()
  add_executable(${host} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/PchMain.cpp)
  set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${host} PRIVATE Qt6::${module})
  target_precompile_headers(${host} PRIVATE <Qt${module}/Qt${module}> ${QCD_PCH_STANDARD})
  set_property(TARGET ${host} PROPERTY CXX_COMPILER_LAUNCHER "")
endforeach()

# qcd_share_pch(DIRECTORY): every eligible target of DIRECTORY and the folders below it
# takes its precompiled header.
function(qcd_share_pch directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(target MATCHES "^qcd_pch" OR NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    set(host)
    foreach(link IN LISTS links)
      if(link IN_LIST QCD_PCH_WIDGETS)
        set(host qcd_pch)
        break()
      elseif(link IN_LIST QCD_PCH_GUI)
        set(host qcd_pch_gui)
      endif()
    endforeach()
    if(host)
      target_precompile_headers(${target} REUSE_FROM ${host})
      set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER "")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    qcd_share_pch(${subdirectory})
  endforeach()
endfunction()
