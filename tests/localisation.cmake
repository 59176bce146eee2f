# The text-table tests use the content build's merge step.
if(TARGET plume_tools_tests)
  target_link_libraries(plume_tools_tests PRIVATE plume_localisation_build)
  add_dependencies(plume_tools_tests plume_localisation_table)
endif()

# Runs of the game on a text table merged without one of its sources.
if(TARGET plume_app_tests)
  target_link_libraries(plume_app_tests PRIVATE plume_localisation_build)
endif()
