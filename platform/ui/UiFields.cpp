/*
 * Turns JSON values into floats and colours and reports bad input through the FieldReadContext.
 * ReadNumbers checks and copies an array, and the Color reader falls back to it when the value is
 * not a string.
 */
#include "platform/ui/UiFields.h"

#include "platform/text/RichText.h"

namespace Engine
{

bool Detail::ReadNumbers(const nlohmann::json& json, float* out, size_t minCount, size_t maxCount,
                         FieldReadContext& context)
{
    if (!json.is_array() || json.size() < minCount || json.size() > maxCount)
    {
        context.Fail(minCount == maxCount ? "expected an array of " + std::to_string(minCount) + " numbers"
                                          : "expected an array of " + std::to_string(minCount) + " to " +
                                                std::to_string(maxCount) + " numbers");
        return false;
    }
    for (size_t i = 0; i < json.size(); ++i)
    {
        if (!json[i].is_number())
        {
            context.Fail("expected a number at index " + std::to_string(i));
            return false;
        }
        // On a later failure the earlier elements are already in `out`, so callers pass a local
        // array and assign their target only on success.
        out[i] = json[i].get<float>();
    }
    return true;
}

void FieldRead<Color>::Read(Color& target, const nlohmann::json& json, FieldReadContext& context)
{
    if (json.is_string())
    {
        Color parsed;
        if (!RichText::ParseColor(json.get<std::string>(), parsed))
            return context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        target = parsed;
        return;
    }
    float v[4] { 0, 0, 0, 1 };
    // Three numbers leave alpha at 1, so [1, 0, 0] reads as opaque red.
    if (Detail::ReadNumbers(json, v, 3, 4, context))
        target = { v[0], v[1], v[2], json.size() > 3 ? v[3] : 1.0f };
}

} // namespace Engine
