# Runs one scenario script through the game in a fresh data folder and checks its exit code.
# -DGAME=<skidline> -DSCRIPT=<file.jsonl> -DASSETS=<dir> -DWORK=<dir> -DEXPECTED_EXIT=<n>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(
  COMMAND ${GAME} --headless --script ${SCRIPT} --trace ${WORK}/trace.jsonl
          --data-dir ${WORK}/data --assets ${ASSETS}
  RESULT_VARIABLE exit_code)
if(NOT exit_code STREQUAL "${EXPECTED_EXIT}")
  message(FATAL_ERROR "${SCRIPT}: exit ${exit_code}, expected ${EXPECTED_EXIT} (trace in ${WORK})")
endif()
# A script stopped for a bad line must not have run a single step.
if(EXPECTED_EXIT STREQUAL "2" AND EXISTS ${WORK}/trace.jsonl)
  file(SIZE ${WORK}/trace.jsonl trace_size)
  if(NOT trace_size EQUAL 0)
    message(FATAL_ERROR "${SCRIPT}: steps ran before the bad line was noticed")
  endif()
endif()
