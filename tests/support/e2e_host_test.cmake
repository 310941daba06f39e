# quilora_e2e_host_test(NAME name SOURCES ... [TIMEOUT seconds])
# A window test that starts the real program with the test hook (e2e_quilora_host, defined in
# tests/e2e) against the demo marketplace in process; the host's path reaches the test as
# E2E_QUILORA_HOST.
function(quilora_e2e_host_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  quilora_add_test(NAME ${T_NAME} SOURCES ${T_SOURCES} LIBS e2e_bench mock_demo
    LABELS e2e TIMEOUT ${T_TIMEOUT})
  target_compile_definitions(${T_NAME} PRIVATE E2E_QUILORA_HOST="$<TARGET_FILE:e2e_quilora_host>")
  add_dependencies(${T_NAME} e2e_quilora_host)
endfunction()
