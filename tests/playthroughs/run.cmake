# Runs the game headless over a fresh data folder with one or more scripts in turn (each run
# a new start of the game over the same folder); screenshots land in OUT.
#   cmake -DPLUME=... -DOUT=... -DSCRIPTS="a.jsonl;b.jsonl" [-DWINDOWED=1] -P run.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
foreach(_script IN LISTS SCRIPTS)
  if(WINDOWED)
    set(_mode)
  else()
    set(_mode --headless)
  endif()
  execute_process(COMMAND "${PLUME}" ${_mode} --data-dir "${OUT}/data" --script "${_script}"
                  WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${_script}: exit ${_rc}\n${_out}\n${_err}")
  endif()
endforeach()
