# Fuzz targets (tests/fuzz/Fuzz<Name>.cpp). With PLUME_FUZZ they are libFuzzer programs
# (see fuzz.sh); otherwise each links a small driver that runs its seed corpus and a fixed
# set of mutations, registered with ctest. Committed crash inputs live in
# tests/fuzz/regressions/<target>/ and run every time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PLUME_FUZZ_CORPUS_DIR "${PROJECT_BINARY_DIR}/fuzz-corpus")
add_test(NAME fuzz_corpus_seeds
  COMMAND Python3::Interpreter "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/make_corpus.py"
          "${PLUME_FIXTURES_DIR}" "${PLUME_FUZZ_CORPUS_DIR}" "${PROJECT_SOURCE_DIR}/content")
set_tests_properties(fuzz_corpus_seeds PROPERTIES FIXTURES_SETUP plume_fuzz_corpus LABELS "unit;fuzz")

file(GLOB _fuzz_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Fuzz*.cpp")
list(REMOVE_ITEM _fuzz_sources "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzMain.cpp")
foreach(_src IN LISTS _fuzz_sources)
  get_filename_component(_stem "${_src}" NAME_WE)
  string(REGEX REPLACE "^Fuzz" "" _stem "${_stem}")
  # FooBar -> foo_bar: the target's short name, as fuzz.sh and the corpus folders use it.
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" _name "${_stem}")
  string(TOLOWER "${_name}" _name)
  set(_exe fuzz_${_name})
  if(PLUME_FUZZ)
    add_executable(${_exe} "${_src}")
    target_link_options(${_exe} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${_exe} "${_src}" "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzMain.cpp")
  endif()
  # Every target links the whole game library; a fuzz build compiles all of it with clang.
  target_link_libraries(${_exe} PRIVATE plume_game plume_warnings)
  if(NOT PLUME_FUZZ)
    target_link_libraries(${_exe} PRIVATE plume_test_flags)
  endif()
  set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/fuzz")

  set(_inputs "${PLUME_FUZZ_CORPUS_DIR}/${_name}")
  if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/regressions/${_name}")
    list(APPEND _inputs "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/regressions/${_name}")
  endif()
  if(PLUME_FUZZ)
    add_test(NAME ${_exe} COMMAND ${_exe} -runs=0 ${_inputs})
  else()
    add_test(NAME ${_exe} COMMAND ${_exe} ${_inputs})
  endif()
  set_tests_properties(${_exe} PROPERTIES FIXTURES_REQUIRED plume_fuzz_corpus LABELS "unit;fuzz")
endforeach()
