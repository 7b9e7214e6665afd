# Fuzz targets: each feeds outside input to one public function.
#
#   cartkit_add_fuzz_target(NAME SOURCE LIBS...)
#
# builds fuzz_NAME from SOURCE (which defines LLVMFuzzerTestOneInput) and
# registers the test fuzz_NAME, which runs it once over every file of
# tests/fuzz/corpus/NAME. In the regular build a small replay main stands in for
# libFuzzer, so the targets and their corpora keep working with any compiler.
# With CARTKIT_FUZZ (clang; scripts/fuzz.sh builds build-fuzz/ so) the whole
# build is instrumented and the targets link libFuzzer.

option(CARTKIT_FUZZ "Build the fuzz targets with libFuzzer, AddressSanitizer and UBSan (clang)" OFF)

set(CARTKIT_FUZZ_CORPORA ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus)

if(CARTKIT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CARTKIT_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz_targets)
endif()

function(cartkit_add_fuzz_target name source)
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz)
  set(corpus ${CARTKIT_FUZZ_CORPORA}/${name})
  if(CARTKIT_FUZZ)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets fuzz_${name})
    add_test(NAME fuzz_${name} COMMAND fuzz_${name} -runs=0 ${corpus})
  else()
    target_sources(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    add_test(NAME fuzz_${name} COMMAND fuzz_${name} ${corpus})
  endif()
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 120)
endfunction()
