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

if(PLUME_FUZZ)
  # The fuzz build compiles only what the targets reach (the stored formats), so a part of
  # a layer that clang cannot build does not stop fuzzing.
  set(_root "${PROJECT_SOURCE_DIR}")
  file(GLOB_RECURSE _subject CONFIGURE_DEPENDS
    "${_root}/platform/crypto/*.cpp" "${_root}/platform/prefs/*.cpp" "${_root}/lib/core/Nrbf*.cpp")
  list(APPEND _subject
    "${_root}/platform/app/AppFolders.cpp" "${_root}/platform/engine/Log.cpp"
    "${_root}/lib/storage/AesEncryptor.cpp" "${_root}/lib/storage/EncryptPrefs.cpp"
    "${_root}/lib/core/Serializer.cpp" "${_root}/game/state/CustomCloudData.cpp"
    "${_root}/game/state/RecordCodec.cpp" "${_root}/lib/localisation/CSVReader.cpp"
    "${_root}/platform/cloud/sync/DeviceFile.cpp" "${_root}/platform/cloud/sync/HybridClock.cpp"
    "${_root}/platform/bundle/Hash128.cpp")
  add_library(plume_fuzz_subject STATIC ${_subject})
  target_include_directories(plume_fuzz_subject PUBLIC "${_root}")
  target_compile_definitions(plume_fuzz_subject PRIVATE PLUME_CONTENT_SOURCE_DIR="${_root}/content")
  target_link_libraries(plume_fuzz_subject PUBLIC SDL2::SDL2 OpenSSL::Crypto nlohmann_json::nlohmann_json Threads::Threads)
  pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
  target_link_libraries(plume_fuzz_subject PUBLIC PkgConfig::PCRE2)
  set(_fuzz_link plume_fuzz_subject)
else()
  set(_fuzz_link plume_game)
endif()

set(_whole_library_targets bundle bundle_info scene_file catalogue input_script)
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
  # Targets over the asset layer, the scene loader, the catalogue and the runner reach far
  # into the libraries: they link the whole game library (built with clang in a fuzz build).
  if(_name IN_LIST _whole_library_targets)
    target_link_libraries(${_exe} PRIVATE plume_game plume_warnings)
  else()
    target_link_libraries(${_exe} PRIVATE ${_fuzz_link} plume_warnings)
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
