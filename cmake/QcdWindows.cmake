# qcd_add_window(TARGET FORM <Name.ui> SOURCES src... LIBS lib...)
# A window's static library with its Designer layout from forms/. The layout's header
# (ui_<Name>.h) comes from an explicit rule, so a changed layout rebuilds its users in
# one build.
function(qcd_add_window target)
  cmake_parse_arguments(W "" "FORM" "SOURCES;LIBS" ${ARGN})
  qt_wrap_ui(ui_header "${CMAKE_SOURCE_DIR}/forms/${W_FORM}")
  add_library(${target} STATIC ${W_SOURCES} ${ui_header})
  set_target_properties(${target} PROPERTIES AUTOUIC OFF)
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
  target_link_libraries(${target} PUBLIC ${W_LIBS})
endfunction()
