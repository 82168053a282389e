# One precompiled header for the test programs and the benchmarks: QtWidgets and the
# standard headers they use, made once by the small program qcd_pch, so that each test's
# file is not parsed with all of Qt's headers again (a test file that takes 10.5 s to
# compile alone takes 5.3 s with it). The product's own files gain about a second each,
# less than making the header costs the run command, which builds no test: they go
# without.
#
# A precompiled header is used only with the macros it was made with (GCC also asks that
# each macro it was made with is there). qcd_pch links Qt Widgets alone, so that it
# carries nothing a target may define otherwise (QtTest's per-folder
# QT_TESTCASE_BUILDDIR stays out); a target that links Qt Widgets, directly or through one
# of the libraries in QCD_PCH_WIDGETS, takes it.

set(QCD_PCH_WIDGETS Qt6::Widgets utils widgets photogallery_model photogallery about app xyzplot disc_check
    test_support)

add_executable(qcd_pch EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/PchMain.cpp)
set_target_properties(qcd_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(qcd_pch PRIVATE Qt6::Widgets)
target_precompile_headers(qcd_pch PRIVATE
  <QtWidgets/QtWidgets> <algorithm> <array> <atomic> <functional> <map> <memory> <optional> <string> <vector>)

# qcd_share_pch(DIRECTORY): every target of DIRECTORY and the folders below it that links
# Qt Widgets takes the precompiled header.
function(qcd_share_pch directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link IN_LIST QCD_PCH_WIDGETS)
        target_precompile_headers(${target} REUSE_FROM qcd_pch)
        break()
      endif()
    endforeach()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    qcd_share_pch(${subdirectory})
  endforeach()
endfunction()
