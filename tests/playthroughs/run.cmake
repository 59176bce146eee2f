# Runs the game headless over a fresh data folder with one or more scripts in turn (each run
# a new start of the game over the same folder); screenshots and dumps land in OUT. With CHECK,
# check.py then checks the dumps and the stored state (read with PLUME_SAVE).
#   cmake -DPLUME=... -DOUT=... -DSCRIPTS="a.jsonl;b.jsonl" [-DWINDOWED=1] [-DLANG=ja]
#         [-DCHECK=name -DPYTHON=... -DPLUME_SAVE=... -DSOURCE=...] -P run.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(_lang)
if(LANG)
  set(_lang --lang "${LANG}")
endif()
foreach(_script IN LISTS SCRIPTS)
  if(WINDOWED)
    set(_mode)
  else()
    set(_mode --headless)
  endif()
  execute_process(COMMAND "${PLUME}" ${_mode} ${_lang} --data-dir "${OUT}/data" --script "${_script}"
                  WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${_script}: exit ${_rc}\n${_out}\n${_err}")
  endif()
endforeach()
if(CHECK)
  execute_process(COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/check.py" "${CHECK}" "${OUT}" "${PLUME_SAVE}"
                          "${SOURCE}" ${LANG}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "check.py ${CHECK}: exit ${_rc}\n${_out}\n${_err}")
  endif()
endif()
