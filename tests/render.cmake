# The windowed renderer drawn under a virtual X server, compared with the headless one.
find_program(PLUME_XVFB_RUN xvfb-run)
if(PLUME_XVFB_RUN AND TARGET plume_platform_tests)
  add_test(NAME WindowedRendererUnderXvfb
    COMMAND "${PLUME_XVFB_RUN}" -a -s "-screen 0 1024x768x24"
            $<TARGET_FILE:plume_platform_tests> --gtest_filter=WindowedRendererTest.*)
  set_tests_properties(WindowedRendererUnderXvfb PROPERTIES LABELS "xvfb" TIMEOUT 120)
endif()
