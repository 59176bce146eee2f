# Runs the game headless over a fresh data folder with one or more scripts in turn (each run
# a new start of the game over the same folder, with the options its "# options:" line names); screenshots and dumps land in OUT, and with
# PLUME_SAVE the stored state after each run (store-1.json, ...). With CHECK, check.py then checks
# the dumps and the stored state.
#   cmake -DPLUME=... -DOUT=... -DSCRIPTS="a.jsonl;b.jsonl" [-DWINDOWED=1] [-DLANG=ja]
#         [-DCHECK=name -DPYTHON=... -DPLUME_SAVE=... -DSOURCE=...] -P run.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(_lang)
set(_run 0)
if(LANG)
  set(_lang --lang "${LANG}")
endif()
foreach(_script IN LISTS SCRIPTS)
  if(WINDOWED)
    set(_mode)
  else()
    set(_mode --headless)
  endif()
  # A script may ask for options of its own run in a line "# options: --network offline ...".
  file(STRINGS "${_script}" _options_line REGEX "^# options: " LIMIT_COUNT 1)
  set(_script_options)
  if(_options_line)
    string(REGEX REPLACE "^# options: " "" _options_text "${_options_line}")
    separate_arguments(_script_options UNIX_COMMAND "${_options_text}")
  endif()
  execute_process(COMMAND "${PLUME}" ${_mode} ${_lang} ${_script_options} --data-dir "${OUT}/data" --script "${_script}"
                  WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${_script}: exit ${_rc}\n${_out}\n${_err}")
  endif()
  # What this run left on disk, for check.py (store-1.json after the first run, ...).
  if(PLUME_SAVE)
    math(EXPR _run "${_run}+1")
    execute_process(COMMAND "${PLUME_SAVE}" dump --data-dir "${OUT}/data" OUTPUT_FILE "${OUT}/store-${_run}.json"
                    RESULT_VARIABLE _rc ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "plume-save dump after ${_script}: exit ${_rc}\n${_err}")
    endif()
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
