/*
 * Reads the JSON that describes one sprite or a sheet of sprites and checks it against the size of
 * the picture. Both entry points use ParseJson for the syntax and ReadFrame for the meaning of a
 * single sprite, and both stop at the first problem with false and a reason. Results are meant to
 * be used only after true, because output may be partly filled by then.
 */
#include "platform/assets/SpriteFrame.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Engine
{

namespace
{

using nlohmann::json;

// Needs room for `count` values in `out`. A failure midway leaves the earlier values written, so
// callers drop the whole array.
bool ReadNumbers(const json& value, size_t count, double* out)
{
    if (!value.is_array() || value.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        if (!value[i].is_number())
            return false;
        out[i] = value[i].get<double>();
        if (!std::isfinite(out[i]))
            return false;
    }
    return true;
}

bool ReadFrame(const json& j, int imageWidth, int imageHeight, SpriteFrame& frame, std::string& reason)
{
    if (!j.is_object())
    {
        reason = "expected an object with \"region\", \"pivot\", \"border\", \"trim\"";
        return false;
    }
    // Unknown keys are errors, so a misspelt "pivto" is reported instead of being silently
    // ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "region" && it.key() != "pivot" && it.key() != "border" && it.key() != "trim")
        {
            reason = "unknown key '" + it.key() + "'";
            return false;
        }
    // Starts from defaults with the whole picture as region, so an absent key never keeps a value
    // the caller had in `frame`.
    frame = SpriteFrame {};
    frame.width = imageWidth;
    frame.height = imageHeight;
    if (auto region = j.find("region"); region != j.end())
    {
        double r[4];
        // ReadNumbers must come first: when it fails, the short circuit keeps the unset array from
        // being read. 12.0 counts as whole, 12.5 does not.
        if (!ReadNumbers(*region, 4, r) || r[0] != std::floor(r[0]) || r[1] != std::floor(r[1]) ||
            r[2] != std::floor(r[2]) || r[3] != std::floor(r[3]))
        {
            reason = "\"region\" must be four whole numbers [x, y, width, height]";
            return false;
        }
        // The sums are made in double, before any conversion, so huge values cannot overflow; what
        // passes fits an int. In a picture 64 wide, x 48 with width 16 passes and width 17 is
        // refused.
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > imageWidth || r[1] + r[3] > imageHeight)
        {
            reason = "\"region\" leaves the " + std::to_string(imageWidth) + "x" + std::to_string(imageHeight) +
                     " picture or is empty";
            return false;
        }
        frame.x = int(r[0]);
        frame.y = int(r[1]);
        frame.width = int(r[2]);
        frame.height = int(r[3]);
    }
    if (auto pivot = j.find("pivot"); pivot != j.end())
    {
        double p[2];
        if (!ReadNumbers(*pivot, 2, p))
        {
            reason = "\"pivot\" must be two numbers [x, y]";
            return false;
        }
        frame.pivotX = float(p[0]);
        frame.pivotY = float(p[1]);
    }
    if (auto border = j.find("border"); border != j.end())
    {
        double b[4];
        if (!ReadNumbers(*border, 4, b) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0)
        {
            reason = "\"border\" must be four numbers >= 0 [left, bottom, right, top]";
            return false;
        }
        // Compares with the region's size, so "region" has to be read before this. For a region 20
        // wide, left 12 and right 8 just fit; right 9 is refused.
        if (b[0] + b[2] > frame.width || b[1] + b[3] > frame.height)
        {
            reason = "\"border\" is wider or taller than the region";
            return false;
        }
        for (int i = 0; i < 4; ++i)
            frame.border[i] = float(b[i]);
    }
    if (auto trim = j.find("trim"); trim != j.end())
    {
        double t[4];
        // The artboard must hold the region at its offset: a 40x30 region at 10, 5 needs at least
        // 50x35.
        if (!ReadNumbers(*trim, 4, t) || t[0] < 0 || t[1] < 0 || t[2] <= 0 || t[3] <= 0 ||
            t[0] + frame.width > t[2] || t[1] + frame.height > t[3])
        {
            reason = "\"trim\" must be [x, y, artboard width, artboard height] holding the region";
            return false;
        }
        for (int i = 0; i < 4; ++i)
            frame.trim[i] = float(t[i]);
    }
    return true;
}

bool ParseJson(std::string_view text, json& out, std::string& reason)
{
    try
    {
        // The last two arguments make errors throw, for the catch below, and let the text contain
        // comments.
        out = json::parse(text.begin(), text.end(), nullptr, true, true);
        return true;
    }
    // A syntax error, or a number out of range ("1e999").
    catch (const json::exception& e)
    {
        reason = std::string("not valid JSON: ") + e.what();
        return false;
    }
}

} // namespace

bool ParseSpriteFrame(std::string_view text, int imageWidth, int imageHeight, SpriteFrame& frame, std::string& reason)
{
    json j;
    return ParseJson(text, j, reason) && ReadFrame(j, imageWidth, imageHeight, frame, reason);
}

bool ParseSpriteSheet(std::string_view text, int imageWidth, int imageHeight, std::map<std::string, SpriteFrame>& frames,
                      std::string& reason)
{
    json j;
    if (!ParseJson(text, j, reason))
        return false;
    // The iterator is dereferenced only after the object and end checks have passed.
    auto sprites = j.is_object() ? j.find("sprites") : j.end();
    if (!j.is_object() || sprites == j.end() || !sprites->is_object())
    {
        reason = "expected an object with \"sprites\" (key → sprite)";
        return false;
    }
    frames.clear();
    for (auto it = sprites->begin(); it != sprites->end(); ++it)
    {
        SpriteFrame frame;
        if (!ReadFrame(it.value(), imageWidth, imageHeight, frame, reason))
        {
            // Puts the sprite's key in front, giving for example "sprite 'star': unknown key
            // 'pivto'".
            reason = "sprite '" + it.key() + "': " + reason;
            return false;
        }
        frames[it.key()] = frame;
    }
    return true;
}

} // namespace Engine
