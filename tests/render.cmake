# The windowed renderer drawn under a virtual X server, compared with the headless one.
find_program(PLUME_XVFB Xvfb)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(PLUME_XVFB AND TARGET plume_platform_tests)
  add_test(NAME WindowedRendererUnderXvfb
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tests/support/own_x_server.py" 1024x768x24
            $<TARGET_FILE:plume_platform_tests> --gtest_filter=WindowedRendererTest.*)
  set_tests_properties(WindowedRendererUnderXvfb PROPERTIES LABELS "xvfb" TIMEOUT 120)
endif()
