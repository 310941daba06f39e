include(GoogleTest)

# quilora_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT seconds])
# Builds one GoogleTest executable and registers each of its test cases with CTest.
# Every test but the end-to-end ones (label e2e, real windows) joins the target
# `sanitize_tests`: the sanitizer build builds those and runs `ctest -LE e2e -E _NOT_BUILT$`
# (the executables it did not build leave a placeholder test named <target>_NOT_BUILT).
function(quilora_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  if(NOT "e2e" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY QUILORA_SANITIZE_TARGETS ${T_NAME})
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 30
    PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
endfunction()

# quilora_add_benchmark(NAME name SOURCES ... LIBS ...)
# Benchmarks are built with everything but never run by CTest: they measure, they do not judge.
function(quilora_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
