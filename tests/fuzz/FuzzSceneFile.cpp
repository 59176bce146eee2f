// The scene and template loader: any text is either accepted or refused with errors naming what
// is wrong; nothing crashes and a refused template gives nothing. (Checking a scene reads it
// fully without touching the world, so no component runs.)
#include "platform/engine/Template.h"
#include "platform/PlatformTypes.h"
#include "platform/scene/SceneLoader.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_registered = [] {
        Engine::RegisterPlatformTypes();
        return true;
    }();
    (void)s_registered;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto checked = Engine::CheckSceneText(text, "fuzz.scene.json");
    Engine::SceneFileResult result;
    auto copy = Engine::LoadTemplateText(text, "fuzz.template.json", &result);
    if (!copy && result.IsOk())
        std::abort();
    if (copy && !result.IsOk())
        std::abort();
    for (const auto& error : checked.errors)
        if (error.ToString().empty())
            std::abort();
    return 0;
}
