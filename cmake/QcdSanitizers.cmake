# Builds with clang's sanitizers.
#
#   QCD_SANITIZE  the program and the whole test suite with AddressSanitizer and
#                 UndefinedBehaviorSanitizer; any report ends the process (preset "asan").
#   QCD_FUZZ      only the libFuzzer targets of tests/fuzz and the libraries they need,
#                 with the same sanitizers (preset "fuzz").

option(QCD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (clang)" OFF)
option(QCD_FUZZ "Build only the libFuzzer targets (clang)" OFF)

if(NOT QCD_SANITIZE AND NOT QCD_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QCD_SANITIZE and QCD_FUZZ need clang, e.g. -DCMAKE_CXX_COMPILER=clang++-14 "
                      "(or the presets asan and fuzz)")
endif()

add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
if(QCD_FUZZ)
  # Coverage for the fuzzer in every library; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
