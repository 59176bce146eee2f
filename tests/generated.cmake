# Generated files kept in git (the home scene, the wardrobe's art and catalogue, the UI art, the
# global UI templates, the demo art)
# match what their generators write from the kept sources (tests/generated/check_generated.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_check "${CMAKE_CURRENT_SOURCE_DIR}/generated/check_generated.py")
add_test(NAME generated_files_match_their_generators COMMAND Python3::Interpreter "${_check}" "${PROJECT_SOURCE_DIR}")
add_test(NAME generated_files_check_reports_changes COMMAND Python3::Interpreter "${_check}" "${PROJECT_SOURCE_DIR}" --self-test)
set_tests_properties(generated_files_match_their_generators generated_files_check_reports_changes
  PROPERTIES LABELS "unit;generated")
