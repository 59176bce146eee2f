#pragma once
// The house ads' creatives: rewarded "videos", an interstitial card and a banner, described
// as timelines of pictures and texts in one JSON asset of the house-ad bundle
// ("ads/creatives"). Positions are canvas units from the centre of the 720 × 1280 reference
// (banners: of their own strip); key times are seconds from the layer's start.
#include "platform/render/Math2D.h"

#include <optional>
#include <string>
#include <vector>

namespace Vireo
{

struct HouseCreativeKey
{
    float t { 0 };
    Engine::Vec2 offset { 0, 0 };
    float scale { 1 };
    float alpha { 1 };
    float rotation { 0 };
};

struct HouseCreativeLayer
{
    /// A sprite asset, or a text identifier (`text`), or neither: a shape of `color`.
    std::string sprite;
    std::string text;
    /// 0 rectangle, 1 round rectangle (radius), 2 soft shadow.
    int shape { 0 };
    float radius { 0 };
    Engine::Color color { 1, 1, 1, 1 };
    Engine::Vec2 pos { 0, 0 };
    Engine::Vec2 size { 100, 100 };
    int fontSize { 40 };
    bool bold { false };
    float from { 0 };
    /// Shown until this time; negative: to the end.
    float to { -1 };
    std::vector<HouseCreativeKey> keys;

    /// The key values at `localTime` seconds after `from` (eased between keys; held outside).
    HouseCreativeKey Sample(float localTime) const;
};

struct HouseCreative
{
    enum class Kind
    {
        REWARDED,
        INTERSTITIAL,
        BANNER,
    };
    std::string id;
    Kind kind { Kind::REWARDED };
    /// How long it plays (a rewarded video earns its reward at the end).
    float seconds { 15 };
    /// A looping clip asset; empty: silent.
    std::string music;
    Engine::Color background { 1, 1, 1, 1 };
    std::vector<HouseCreativeLayer> layers;

    /// Every asset it draws or plays.
    std::vector<std::string> Assets() const;
};

/// Reads the creatives asset; none with `error` ("creative 2: 'seconds' ...") when it does not read.
std::optional<std::vector<HouseCreative>> ParseHouseCreatives(const std::string& json, std::string& error);

} // namespace Vireo
