# The exception-log watch of the test programs fails a test that swallowed an exception.
add_test(NAME exception_log_watch_fails_a_test
  COMMAND plume_platform_tests --gtest_also_run_disabled_tests
          --gtest_filter=ExceptionLogWatchTest.DISABLED_ASwallowedExceptionFailsTheTest)
set_tests_properties(exception_log_watch_fails_a_test PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "exception logged during the test: FrameStep of 'Thrower'[^\n]*threw: a swallowed fault.*FAILED  \\] ExceptionLogWatchTest")
