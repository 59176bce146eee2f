// The input-script parser of the headless runner: any text is either a script or refused with
// a one-line reason; nothing crashes.
#include "platform/automation/Script.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::Script script;
    std::string error;
    bool ok = Engine::ParseScript(text, "fuzz.jsonl", script, error);
    if (!ok && (error.empty() || error.find('\n') != std::string::npos))
        std::abort();
    return 0;
}
