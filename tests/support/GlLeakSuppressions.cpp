// Mesa's GL drivers (and the X11 and D-Bus libraries of windowed runs) keep allocations until the process ends and are unloaded before the leak
// checker runs, which then reports them from an unknown module. Tests that draw pin those
// libraries (PinGlLibraries) so their frames stay named, and the names are suppressed here.
#include "tests/support/RenderTestSupport.h"

#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libdrm\n"
           // The X11 video driver's session bus connection (windowed runs under xvfb) is kept by
           // libdbus for the process; it is the system library's, not ours.
           "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n";
}

// The leak checker also walks the dynamic TLS blocks it recorded from __tls_get_addr; with Mesa's
// dlopened drivers those records can be stale at exit (bounds far outside any mapping), and the
// checker then crashes after the test passed. Static TLS and every stack are still scanned.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

namespace PlumeTest
{

void PinGlLibraries()
{
    static const char* const kLibraries[] = {
        "libEGL.so.1",      "libEGL_mesa.so.0",  "libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0",
        "libGLdispatch.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
    };
    // RTLD_NOLOAD only touches what is already loaded; RTLD_NODELETE keeps it for the process.
    for (const char* name : kLibraries)
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace PlumeTest
