# The feedback effects' playthrough (tests/playthroughs/09_effects.jsonl), run like the other
# playthroughs: headless, its pictures and dumps in build/playthroughs/09_effects/, checked by
# playthroughs/check.py.
if(TARGET plume AND TARGET plume-save)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(_dir "${CMAKE_CURRENT_SOURCE_DIR}/playthroughs")
  add_test(NAME Playthrough_09_effects
    COMMAND ${CMAKE_COMMAND} -DPLUME=$<TARGET_FILE:plume> -DOUT=${PROJECT_BINARY_DIR}/playthroughs/09_effects
            -DSCRIPTS=${_dir}/09_effects.jsonl -DCHECK=09_effects -DPYTHON=${Python3_EXECUTABLE}
            -DPLUME_SAVE=$<TARGET_FILE:plume-save> -DSOURCE=${PROJECT_SOURCE_DIR} -P ${_dir}/run.cmake)
  set_tests_properties(Playthrough_09_effects PROPERTIES LABELS "playthrough" TIMEOUT 300)
endif()
