// Sanitizer builds of the executable: the GL and image drivers keep allocations until exit and
// are unloaded before the leak checker runs, so it would report them (from unnamed modules) and
// turn every run's exit status into a failure. Our own code's leaks are checked by the in-process
// tests, which keep those drivers loaded and skip them by name.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
