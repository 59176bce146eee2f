# The include structure: layers include only downwards and modules never include each other
# in a cycle (tests/layers/check_includes.py; the rule is in docs/ARCHITECTURE.md).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME include_structure
  COMMAND Python3::Interpreter "${CMAKE_CURRENT_SOURCE_DIR}/layers/check_includes.py" "${PROJECT_SOURCE_DIR}")
set_tests_properties(include_structure PROPERTIES LABELS "unit;layers")
add_test(NAME include_structure_check_refuses_bad_includes
  COMMAND Python3::Interpreter "${CMAKE_CURRENT_SOURCE_DIR}/layers/check_includes.py" --self-test)
set_tests_properties(include_structure_check_refuses_bad_includes PROPERTIES LABELS "unit;layers")

# Every layer compiles as one unit (the small-machine build): no file-scope name clashes
# that a reshuffle of the unity batches would expose. Not under the sanitizers: names only.
# A build that already compiles each layer as one unit (CI) has checked this by building.
if(PLUME_UNITY AND NOT PLUME_UNITY_BATCH EQUAL 0)
  add_test(NAME layer_one_unit_names
    COMMAND Python3::Interpreter "${CMAKE_CURRENT_SOURCE_DIR}/layers/one_unit_names.py" "${PROJECT_BINARY_DIR}")
  set_tests_properties(layer_one_unit_names PROPERTIES LABELS layers)
endif()
