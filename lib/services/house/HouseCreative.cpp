/*
 * Turns the JSON text of the house ads into a list of creatives, and works out how a layer looks
 * at a given moment. ParseHouseCreatives walks the creatives and ReadLayer their layers and keys,
 * while small readers check one field each: an absent field keeps the default already in the
 * struct, and a value they reject ends the parse with a reason. The result is all or nothing, so
 * one bad creative costs the whole list. Sample later depends on the key order that ReadLayer
 * enforces.
 */
#include "lib/services/house/HouseCreative.h"

#include "platform/engine/Format.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Vireo
{

namespace
{
using json = nlohmann::json;

float Ease(float x)
{
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

// The limits are inclusive. True with `out` untouched means the key is absent, so callers must
// fill in the default beforehand; a JSON null counts as present and fails.
bool ReadNumber(const json& j, const char* key, float& out, std::string& error, float min, float max)
{
    auto it = j.find(key);
    if (it == j.end())
        return true;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max)
    {
        error = Engine::Format("'{0}' must be a number from {1} to {2}", key, min, max);
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadVec(const json& j, const char* key, Engine::Vec2& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end())
        return true;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    {
        error = Engine::Format("'{0}' must be [x, y]", key);
        return false;
    }
    out = { (*it)[0].get<float>(), (*it)[1].get<float>() };
    // The check runs after `out` is written, so on false the caller has to discard the struct, as
    // ReadLayer's callers do.
    if (std::fabs(out.x) > 10000 || std::fabs(out.y) > 10000)
    {
        error = Engine::Format("'{0}' is out of range", key);
        return false;
    }
    return true;
}

bool ReadColor(const json& j, const char* key, Engine::Color& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end())
        return true;
    if (!it->is_array() || (it->size() != 3 && it->size() != 4))
    {
        error = Engine::Format("'{0}' must be [r, g, b] or [r, g, b, a]", key);
        return false;
    }
    // Starts at 1 so that a three-number colour comes out opaque: [1, 0, 0] becomes (1, 0, 0, 1).
    float c[4] { 1, 1, 1, 1 };
    for (size_t i = 0; i < it->size(); ++i)
    {
        if (!(*it)[i].is_number() || (*it)[i].get<double>() < 0 || (*it)[i].get<double>() > 1)
        {
            error = Engine::Format("'{0}' must hold numbers from 0 to 1", key);
            return false;
        }
        c[i] = (*it)[i].get<float>();
    }
    out = { c[0], c[1], c[2], c[3] };
    return true;
}

bool ReadString(const json& j, const char* key, std::string& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end())
        return true;
    // The limit counts UTF-8 bytes, so a text in a non-Latin script reaches it with fewer than 200
    // characters.
    if (!it->is_string() || it->get<std::string>().size() > 200)
    {
        error = Engine::Format("'{0}' must be a short text", key);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadLayer(const json& j, HouseCreativeLayer& layer, std::string& error)
{
    if (!j.is_object())
    {
        error = "a layer must be an object";
        return false;
    }
    // Read as floats because ReadNumber knows no other type; the values here repeat the struct's
    // defaults for absent fields. The casts below cut the fraction, so a shape of 1.9 becomes 1.
    float shape = 0, fontSize = 40;
    // The chain stops at the first field that fails, so `error` names that field.
    if (!ReadString(j, "sprite", layer.sprite, error) || !ReadString(j, "text", layer.text, error) ||
        !ReadNumber(j, "shape", shape, error, 0, 2) || !ReadNumber(j, "radius", layer.radius, error, 0, 1000) ||
        !ReadColor(j, "color", layer.color, error) || !ReadVec(j, "pos", layer.pos, error) ||
        !ReadVec(j, "size", layer.size, error) || !ReadNumber(j, "fontSize", fontSize, error, 8, 200) ||
        !ReadNumber(j, "from", layer.from, error, 0, 60) || !ReadNumber(j, "to", layer.to, error, -1, 60))
        return false;
    layer.shape = int(shape);
    layer.fontSize = int(fontSize);
    layer.bold = j.value("bold", false);
    if (auto it = j.find("keys"); it != j.end())
    {
        if (!it->is_array() || it->size() > 64)
        {
            error = "'keys' must be a list of at most 64 keys";
            return false;
        }
        for (const auto& k : *it)
        {
            HouseCreativeKey key;
            if (!k.is_object() || !ReadNumber(k, "t", key.t, error, 0, 60) || !ReadVec(k, "offset", key.offset, error) ||
                !ReadNumber(k, "scale", key.scale, error, 0, 20) || !ReadNumber(k, "alpha", key.alpha, error, 0, 1) ||
                !ReadNumber(k, "rotation", key.rotation, error, -3600, 3600))
            {
                // The readers fill in `error` themselves, so an empty one means the key was not an
                // object. This needs `error` to be empty on entry, which the fresh `reason` per
                // creative provides.
                if (error.empty())
                    error = "a key must be an object";
                return false;
            }
            // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, the layer
            // reaches the second key at 1 and continues from the third straight after. A key
            // without "t" counts as 0, so it fits only at the start.
            if (!layer.keys.empty() && key.t < layer.keys.back().t)
            {
                error = "key times must not go back";
                return false;
            }
            layer.keys.push_back(key);
        }
    }
    return true;
}

} // namespace

HouseCreativeKey HouseCreativeLayer::Sample(float localTime) const
{
    // Without keys the layer stands still: no offset, scale 1, alpha 1, no rotation.
    if (keys.empty())
        return {};
    if (localTime <= keys.front().t)
        return keys.front();
    if (localTime >= keys.back().t)
        return keys.back();
    // Finds the first key at or after `localTime`. The two checks above ensure that one exists and
    // that the key before it is earlier, so `a` and `b` enclose the time.
    size_t next = 1;
    while (next < keys.size() && keys[next].t < localTime)
        ++next;
    const HouseCreativeKey& a = keys[next - 1];
    const HouseCreativeKey& b = keys[next];
    float span = b.t - a.t;
    // With scale 1 at 0 s and 2 at 2 s, a time of 0.5 s gives Ease(0.25) = 0.156 and so a scale of
    // 1.156.
    float f = span > 0 ? Ease((localTime - a.t) / span) : 1.0f;
    auto mix = [f](float x, float y) { return x + (y - x) * f; };
    HouseCreativeKey out;
    out.t = localTime;
    out.offset = { mix(a.offset.x, b.offset.x), mix(a.offset.y, b.offset.y) };
    out.scale = mix(a.scale, b.scale);
    out.alpha = mix(a.alpha, b.alpha);
    // Mixed as a plain number, not along the shortest arc, so going from 0 to 720 makes two full
    // turns.
    out.rotation = mix(a.rotation, b.rotation);
    return out;
}

// Names come in order of first use, music first, and a sprite shared by several layers is listed
// once. Layer texts are left out because they are identifiers, not assets.
std::vector<std::string> HouseCreative::Assets() const
{
    std::vector<std::string> names;
    if (!music.empty())
        names.push_back(music);
    for (const auto& layer : layers)
        if (!layer.sprite.empty() && std::find(names.begin(), names.end(), layer.sprite) == names.end())
            names.push_back(layer.sprite);
    return names;
}

std::optional<std::vector<HouseCreative>> ParseHouseCreatives(const std::string& text, std::string& error)
{
    // The false turns exceptions off: malformed text gives a discarded value, which the next line
    // rejects along with a wrong root.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("creatives") || !root["creatives"].is_array())
    {
        error = "the creatives must be an object with a \"creatives\" list";
        return std::nullopt;
    }
    std::vector<HouseCreative> out;
    int index = 0;
    for (const auto& c : root["creatives"])
    {
        // Counts from 1 for the error text, so the first entry is reported as "creative 1".
        ++index;
        HouseCreative creative;
        std::string kind;
        std::string reason;
        bool ok = c.is_object() && ReadString(c, "id", creative.id, reason) && ReadString(c, "kind", kind, reason) &&
                  ReadNumber(c, "seconds", creative.seconds, reason, 1, 60) &&
                  ReadString(c, "music", creative.music, reason) && ReadColor(c, "background", creative.background, reason);
        if (ok)
        {
            // A missing kind leaves the string empty and ends in the error branch, so "kind" is
            // required, while the other fields may be absent.
            if (kind == "rewarded")
                creative.kind = HouseCreative::Kind::REWARDED;
            else if (kind == "interstitial")
                creative.kind = HouseCreative::Kind::INTERSTITIAL;
            else if (kind == "banner")
                creative.kind = HouseCreative::Kind::BANNER;
            else
            {
                reason = "'kind' must be rewarded, interstitial or banner";
                ok = false;
            }
        }
        // `c` is const, and its operator[] must not be used for a missing key, so contains() has
        // to come first. A creative without layers is accepted.
        if (ok && c.contains("layers"))
        {
            if (!c["layers"].is_array() || c["layers"].size() > 200)
            {
                reason = "'layers' must be a list of at most 200 layers";
                ok = false;
            }
            else
                for (const auto& l : c["layers"])
                {
                    HouseCreativeLayer layer;
                    if (!ReadLayer(l, layer, reason))
                    {
                        ok = false;
                        break;
                    }
                    creative.layers.push_back(std::move(layer));
                }
        }
        if (!ok)
        {
            // `reason` is still empty only when the entry was not an object, since each other
            // failure sets it.
            error = Engine::Format("creative {0}: {1}", index, reason.empty() ? "must be an object" : reason);
            return std::nullopt;
        }
        out.push_back(std::move(creative));
    }
    return out;
}

} // namespace Vireo
