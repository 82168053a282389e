# A disc that starts on a machine without Qt: the program, the sample disc's content,
# and the Qt, libjpeg and other libraries and Qt plugins the program needs in lib/.
#
#   quorrin-cd-standalone  the program linked once more with its run path pointing at
#                          the disc's lib/ (built with the others: one extra link)
#   standalone-disc        stages the disc in ${CMAKE_BINARY_DIR}/standalone-disc (not
#                          part of ALL)
#   stage-standalone-disc.cmake (in the build folder)
#                          the staging step on its own, for any folder:
#                          cmake -DQCD_STANDALONE_DIR=FOLDER -P <build>/stage-standalone-disc.cmake
#
# The work is done by tools/standalone/stage-disc.cmake.

if(NOT TARGET quorrin-cd OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# The same program as quorrin-cd, from the same sources and libraries, with the run path
# $ORIGIN/lib written by the linker. It is a DT_RPATH (--disable-new-dtags) rather than a
# DT_RUNPATH: the loader applies an executable's RPATH to the dependencies of every
# library and plugin it loads, which carry no run path of their own, while a RUNPATH only
# serves the executable's direct dependencies. An RPATH is also searched before
# LD_LIBRARY_PATH, so a host's setting cannot slip another Qt underneath the disc's.
get_target_property(_qcd_sources quorrin-cd SOURCES)
get_target_property(_qcd_source_dir quorrin-cd SOURCE_DIR)
get_target_property(_qcd_libraries quorrin-cd LINK_LIBRARIES)
list(TRANSFORM _qcd_sources PREPEND "${_qcd_source_dir}/" REGEX "^[^/$]")
add_executable(quorrin-cd-standalone ${_qcd_sources})
target_link_libraries(quorrin-cd-standalone PRIVATE ${_qcd_libraries})
target_link_options(quorrin-cd-standalone PRIVATE "LINKER:--disable-new-dtags")
# Its own file name: a second file named quorrin-cd would make the build tool's
# shorthand for the real program ambiguous. Staging names it quorrin-cd on the disc.
set_target_properties(quorrin-cd-standalone PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/standalone-bin"
  BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "$ORIGIN/lib")

# Where the Qt plugins come from.
if(QT6_INSTALL_PREFIX AND QT6_INSTALL_PLUGINS)
  set(_qcd_qt_plugins "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
else()
  get_target_property(_qcd_xcb Qt6::QXcbIntegrationPlugin LOCATION)
  get_filename_component(_qcd_qt_plugins "${_qcd_xcb}" DIRECTORY)
  get_filename_component(_qcd_qt_plugins "${_qcd_qt_plugins}" DIRECTORY)
endif()

set(QCD_STANDALONE_SCRIPT "${CMAKE_BINARY_DIR}/stage-standalone-disc.cmake")
file(GENERATE OUTPUT "${QCD_STANDALONE_SCRIPT}" CONTENT
"# Stages the stand-alone disc; written by cmake/QcdStandaloneDisc.cmake.
if(NOT QCD_STANDALONE_DIR)
  set(QCD_STANDALONE_DIR \"${CMAKE_BINARY_DIR}/standalone-disc\")
endif()
set(QCD_PROGRAM \"$<TARGET_FILE:quorrin-cd-standalone>\")
if(NOT QCD_DISC_CONTENT)
  set(QCD_DISC_CONTENT \"${CMAKE_BINARY_DIR}/disc\")
endif()
set(QCD_QT_PLUGINS \"${_qcd_qt_plugins}\")
set(QCD_STANDALONE_FILES \"${PROJECT_SOURCE_DIR}/tools/standalone\")
include(\"${PROJECT_SOURCE_DIR}/tools/standalone/stage-disc.cmake\")
")

add_custom_target(standalone-disc
  COMMAND "${CMAKE_COMMAND}" -P "${QCD_STANDALONE_SCRIPT}"
  COMMENT "Staging the stand-alone disc in ${CMAKE_BINARY_DIR}/standalone-disc"
  VERBATIM)
add_dependencies(standalone-disc quorrin-cd-standalone)
if(TARGET disc)
  add_dependencies(standalone-disc disc)
endif()
