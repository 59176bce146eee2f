# Tests that build fixture content link the content build library.
foreach(_exe plume_tools_tests plume_lib_tests plume_platform_tests plume_game_tests)
  if(TARGET ${_exe})
    target_link_libraries(${_exe} PRIVATE plume_contentbuild)
  endif()
endforeach()

if(TARGET plume_tools_tests)
  target_link_libraries(plume_tools_tests PRIVATE plume_cataloguecheck)
endif()
