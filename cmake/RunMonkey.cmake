# Runs the random player once on a fresh data folder (ctest: cmake -P RunMonkey.cmake).
#   -DPLUME=<plume executable> -DSCENE=<scene> -DSECONDS=<game seconds> -DSEED=<seed> -DWORK=<folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{SDL_AUDIODRIVER} dummy)
string(TIMESTAMP _start "%s")
execute_process(
  COMMAND "${PLUME}" --headless --scene "${SCENE}" --data-dir "${WORK}/data" --monkey "${SECONDS}" --seed "${SEED}"
          --monkey-log "${WORK}/actions.txt" --dump-tree "${WORK}/tree.json"
  RESULT_VARIABLE _status
  OUTPUT_VARIABLE _out
  ERROR_VARIABLE _err)
string(TIMESTAMP _end "%s")
math(EXPR _wall "${_end} - ${_start}")
message("${_out}")
message("wall time ${_wall} s for ${SECONDS} s of game time (scene ${SCENE}, seed ${SEED}); actions in ${WORK}/actions.txt")
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "the random player's run failed (exit status ${_status}):\n${_err}")
endif()
