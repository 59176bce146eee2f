# One static library per layer, made of every source file under the layer's folder.
# New files join their layer without touching any CMakeLists.
function(plume_layer NAME DIR)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${DIR}/*.cpp")
  list(FILTER _sources EXCLUDE REGEX "/fuzz/")
  if(NOT _sources)
    set(_sources "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${NAME} STATIC ${_sources})
  target_include_directories(${NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${NAME} PRIVATE plume_warnings)
  target_compile_definitions(${NAME} PUBLIC $<$<CONFIG:Debug>:PLUME_DEBUG=1>)
endfunction()
