# Scripted playthroughs of the home scene, headless (and the first ones in a window under a
# virtual X server); screenshots go to build/playthroughs/<name>/.
if(TARGET plume)
  set(_dir "${CMAKE_CURRENT_SOURCE_DIR}/playthroughs")
  set(_cases
    "01_first_start|01_first_start.jsonl"
    "02_dress_up|02_dress_up.jsonl")
  find_program(PLUME_XVFB_RUN xvfb-run)
  foreach(_case IN LISTS _cases)
    string(REPLACE "|" ";" _parts "${_case}")
    list(GET _parts 0 _name)
    list(GET _parts 1 _files)
    string(REPLACE "," ";" _files "${_files}")
    list(TRANSFORM _files PREPEND "${_dir}/")
    string(REPLACE ";" "\\;" _arg "${_files}")
    add_test(NAME Playthrough_${_name}
      COMMAND ${CMAKE_COMMAND} -DPLUME=$<TARGET_FILE:plume> -DOUT=${PROJECT_BINARY_DIR}/playthroughs/${_name}
              -DSCRIPTS=${_arg} -P ${_dir}/run.cmake)
    set_tests_properties(Playthrough_${_name} PROPERTIES LABELS "playthrough" TIMEOUT 300)
    if(PLUME_XVFB_RUN)
      add_test(NAME PlaythroughWindowed_${_name}
        COMMAND "${PLUME_XVFB_RUN}" -a -s "-screen 0 1024x1400x24" ${CMAKE_COMMAND} -DPLUME=$<TARGET_FILE:plume>
                -DOUT=${PROJECT_BINARY_DIR}/playthroughs-windowed/${_name} -DWINDOWED=1 -DSCRIPTS=${_arg}
                -P ${_dir}/run.cmake)
      set_tests_properties(PlaythroughWindowed_${_name} PROPERTIES LABELS "xvfb" TIMEOUT 300)
    endif()
  endforeach()
endif()
