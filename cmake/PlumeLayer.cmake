# One static library per layer, made of every source file under the layer's folder.
# New files join their layer without touching any CMakeLists.
# PLUME_UNITY (on by default) compiles a layer in batches of sources: the shared headers are
# parsed once per batch instead of once per file, about half the layer's build time. Names at file
# scope (anonymous namespaces, statics) must then differ between a layer's files; a file that
# cannot yet is listed in PLUME_UNITY_SKIP by its layer.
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
  if(PLUME_UNITY)
    # A batch's sources look like headers to GCC, so a routine's frame holding a file-local
    # type draws a linkage warning that a separate unit would not.
    set_target_properties(${NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PLUME_UNITY_BATCH})
    target_compile_options(${NAME} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    if(PLUME_UNITY_SKIP)
      set_source_files_properties(${PLUME_UNITY_SKIP} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endif()
endfunction()
