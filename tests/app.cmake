# The tool tests run the built programs.
if(TARGET plume_app_tests AND TARGET plume-save)
  add_dependencies(plume_app_tests plume-save)
endif()
