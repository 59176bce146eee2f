# Scripted playthroughs of the home scene, headless (and the first ones in a window under a
# virtual X server); screenshots and scene dumps go to build/playthroughs/<name>/, and
# playthroughs/check.py checks the dumps and the stored state after the scripts ran.
# A case: name|scripts (comma-separated, each a new start over the same data folder)|options,
# where the options are "xvfb" (also run in a window) and "lang=XX".
if(TARGET plume AND TARGET plume-save)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(_dir "${CMAKE_CURRENT_SOURCE_DIR}/playthroughs")
  set(_cases
    "01_first_start|01_first_start.jsonl|xvfb"
    "02_dress_up|02_dress_up.jsonl|xvfb"
    "03_shop|03_shop_1.jsonl,03_shop_2.jsonl|xvfb"
    "04_dye|04_dye.jsonl|"
    "05_wardrobe|05_wardrobe.jsonl|"
    "06_restart|06_restart_1.jsonl,06_restart_2.jsonl|"
    "07_languages_ko|07_first_minutes.jsonl|lang=ko"
    "07_languages_en|07_first_minutes.jsonl|lang=en"
    "07_languages_zh-Hans|07_first_minutes.jsonl|lang=zh-Hans"
    "07_languages_zh-Hant|07_first_minutes.jsonl|lang=zh-Hant"
    "07_languages_ja|07_first_minutes.jsonl|lang=ja"
    "08_bag_faults|08_bag_faults.jsonl|"
    "09_undo|09_undo_1.jsonl,09_undo_2.jsonl,09_undo_3.jsonl|xvfb"
    "10_free_color|10_free_color_1.jsonl,10_free_color_2.jsonl|"
    "10_gifts|10_gifts_1.jsonl,10_gifts_2.jsonl|xvfb"
    "11_offline|11_offline_1.jsonl,11_offline_2.jsonl|xvfb"
    "back_key|back_key.jsonl|")
  find_program(PLUME_XVFB Xvfb)
  foreach(_case IN LISTS _cases)
    string(REPLACE "|" ";" _parts "${_case}")
    list(GET _parts 0 _name)
    list(GET _parts 1 _files)
    list(GET _parts 2 _options)
    string(REPLACE "," ";" _files "${_files}")
    list(TRANSFORM _files PREPEND "${_dir}/")
    string(REPLACE ";" "\\;" _arg "${_files}")
    set(_extra -DCHECK=${_name} -DPYTHON=${Python3_EXECUTABLE} -DPLUME_SAVE=$<TARGET_FILE:plume-save>
               -DSOURCE=${PROJECT_SOURCE_DIR})
    if(_options MATCHES "lang=([A-Za-z-]+)")
      list(APPEND _extra -DLANG=${CMAKE_MATCH_1})
    endif()
    add_test(NAME Playthrough_${_name}
      COMMAND ${CMAKE_COMMAND} -DPLUME=$<TARGET_FILE:plume> -DOUT=${PROJECT_BINARY_DIR}/playthroughs/${_name}
              -DSCRIPTS=${_arg} ${_extra} -P ${_dir}/run.cmake)
    set_tests_properties(Playthrough_${_name} PROPERTIES LABELS "playthrough" TIMEOUT 300)
    if(PLUME_XVFB AND _options MATCHES "xvfb")
      add_test(NAME PlaythroughWindowed_${_name}
        COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tests/support/own_x_server.py" 1024x1400x24 ${CMAKE_COMMAND} -DPLUME=$<TARGET_FILE:plume>
                -DOUT=${PROJECT_BINARY_DIR}/playthroughs-windowed/${_name} -DWINDOWED=1 -DSCRIPTS=${_arg}
                ${_extra} -P ${_dir}/run.cmake)
      set_tests_properties(PlaythroughWindowed_${_name} PROPERTIES LABELS "xvfb" TIMEOUT 300)
    endif()
  endforeach()
endif()
