#pragma once
// Render layers: every scene object is on one of 32 layers (0, "Default", unless told), and a
// camera draws only the layers in its mask. Layers may be named once at start-up (before scene
// files name them); files write a layer as its number or its name, a mask as a number or a
// list of layers.
#include "platform/engine/ComponentRegistry.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine
{

constexpr int kLayerCount = 32;
constexpr int kDefaultLayer = 0;

/// A set of layers, one bit each.
struct LayerMask
{
    uint32_t bits { 0xFFFFFFFFu };

    bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (bits >> layer & 1u) != 0; }
    static constexpr LayerMask Everything() { return { 0xFFFFFFFFu }; }
    static constexpr LayerMask Nothing() { return { 0 }; }
    /// The mask of these layers (numbers outside 0..31 are left out).
    static LayerMask Of(std::initializer_list<int> layers);
    friend bool operator==(LayerMask a, LayerMask b) = default;
};

namespace RenderLayers
{
/// Names a layer; false (logged) when the number is out of range or the name is empty or
/// already names another layer. Naming a layer again with its own name is fine.
bool Define(int layer, std::string name);
/// The layer of that name, or -1.
int NameToLayer(std::string_view name);
/// The name of a layer ("" when it has none).
const std::string& LayerToName(int layer);
/// Reads a layer from a file value: a number 0..31 or a defined name; -1 with `reason` otherwise.
int Parse(const nlohmann::json& value, std::string& reason);
} // namespace RenderLayers

template <>
struct FieldRead<LayerMask>
{
    static void Read(LayerMask& target, const nlohmann::json& json, FieldReadContext& context);
};

} // namespace Engine
