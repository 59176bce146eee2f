/*
 * Holds one process-wide table of layer names and turns file values into layer numbers and masks.
 * Define fills the table, NameToLayer searches it, and Parse accepts a number or a name for the
 * mask reader below. A name must be defined before a file that uses it is read, or Parse rejects
 * it. Nothing locks the table.
 */
#include "platform/engine/RenderLayers.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

#include <array>

namespace Engine
{

namespace
{
// Built on first call, so it is ready even when used during static initialisation.
std::array<std::string, kLayerCount>& Names()
{
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> made;
        made[kDefaultLayer] = "Default";
        return made;
    }();
    return names;
}
} // namespace

LayerMask LayerMask::Of(std::initializer_list<int> layers)
{
    LayerMask mask = Nothing();
    // Out-of-range numbers are skipped because shifting by them would be undefined; {0, 3, 40}
    // gives bits 1 + 8 = 9.
    for (int layer : layers)
        if (layer >= 0 && layer < kLayerCount)
            mask.bits |= 1u << layer;
    return mask;
}

namespace RenderLayers
{

bool Define(int layer, std::string name)
{
    auto fail = [&](std::string_view why) {
        if (Log::IsEnabled())
            Log::Write(LogLevel::Error, Format("RenderLayers::Define({0}, '{1}') is failed. {2}", layer, name, why));
        return false;
    };
    if (layer < 0 || layer >= kLayerCount)
        return fail("Layers are 0 to 31.");
    if (name.empty())
        return fail("A layer's name cannot be empty.");
    int existing = NameToLayer(name);
    // Finding the name on this same layer is no conflict, so repeating a definition succeeds.
    if (existing >= 0 && existing != layer)
        return fail("The name is taken by another layer.");
    Names()[size_t(layer)] = std::move(name);
    return true;
}

int NameToLayer(std::string_view name)
{
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return int(i);
    return -1;
}

// The reference points into the table, so a later Define of that layer changes the text seen
// through it.
const std::string& LayerToName(int layer)
{
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? Names()[size_t(layer)] : none;
}

int Parse(const nlohmann::json& value, std::string& reason)
{
    if (value.is_number_integer())
    {
        // Read as 64 bits so the range check comes before narrowing; 4294967296 cut to 32 bits
        // would pass as layer 0.
        auto number = value.get<int64_t>();
        if (number >= 0 && number < kLayerCount)
            return int(number);
        reason = Format("layer {0} is outside 0..31", number);
        return -1;
    }
    if (value.is_string())
    {
        int layer = NameToLayer(value.get<std::string>());
        if (layer < 0)
            reason = "no layer is named '" + value.get<std::string>() + "'";
        return layer;
    }
    reason = "expected a layer number (0..31) or a layer name";
    return -1;
}

} // namespace RenderLayers

void FieldRead<LayerMask>::Read(LayerMask& target, const nlohmann::json& json, FieldReadContext& context)
{
    if (json.is_number_integer())
    {
        auto number = json.get<int64_t>();
        // -1 is "every layer", as a signed 32-bit mask reads.
        if (number < -1 || number > int64_t(0xFFFFFFFFu))
            return context.Fail("expected a 32-bit layer mask");
        // -1 wraps to all 32 bits set, the same as 4294967295; 5 selects layers 0 and 2.
        target.bits = uint32_t(number);
        return;
    }
    if (!json.is_array())
        return context.Fail("expected a layer mask (number) or a list of layers");
    // Collected in a local mask so a bad entry leaves the target unchanged. Repeated layers do no
    // harm, and an empty list selects nothing.
    LayerMask mask = LayerMask::Nothing();
    for (const auto& entry : json)
    {
        std::string reason;
        int layer = RenderLayers::Parse(entry, reason);
        if (layer < 0)
            return context.Fail(reason);
        mask.bits |= 1u << layer;
    }
    target = mask;
}

} // namespace Engine
