# The random player on the home scene (where the game starts), run as the executable: 60 s of game
# time in the Release build; 20 s in the sanitizer build, labelled "unit" there so the sanitizer CI
# run (which runs only unit-labelled tests) picks it up. Headless frames are 1/60 s each: 3600 and
# 1200 frames.
set(_monkey_scene home)
if(TARGET plume AND TARGET plume-save)
  if(PLUME_SANITIZE)
    set(_seconds 20)
    set(_labels "unit;monkey")
  else()
    set(_seconds 60)
    set(_labels "monkey")
  endif()
  set(_name "Monkey.${_monkey_scene}.${_seconds}s")
  add_test(NAME ${_name}
    COMMAND "${CMAKE_COMMAND}" -DPLUME=$<TARGET_FILE:plume> -DSCENE=${_monkey_scene} -DSECONDS=${_seconds}
            -DSEED=7 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/monkey-${_monkey_scene}
            -P "${PROJECT_SOURCE_DIR}/cmake/RunMonkey.cmake")
  set_tests_properties(${_name} PROPERTIES LABELS "${_labels}" TIMEOUT 900)
endif()
