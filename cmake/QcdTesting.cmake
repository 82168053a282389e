# qcd_add_qtest(NAME SOURCES src... LIBS lib...)
# A QtTest program registered with CTest, run on the offscreen platform. Every test links
# Qt Widgets, so that it takes the shared precompiled header (QcdPch.cmake).
function(qcd_add_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
