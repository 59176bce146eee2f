/*
 * Converts colours between packed RGB, HSV and text, and keeps a book of custom dyes by model,
 * recent colours and paid dye indices. ToText writes the book as JSON; FromText checks such text
 * against the limits and rebuilds the lists through CustomDye::Set, AddRecent and NotePaidDye, so
 * loaded data follows the same rules as live edits. The lookups return pointers into the stored
 * vectors, which a later change can invalidate.
 */
#include "game/state/CustomDye.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Plume
{

namespace
{

constexpr int CUSTOM_DYE_FORMAT = 1;

std::string RgbText(Rgb rgb)
{
    // Room for '#', six digits and the closing zero. The mask keeps higher bits from adding
    // digits; 0x0A0B0C becomes "#0A0B0C".
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", unsigned(rgb & 0xFFFFFFu));
    return text;
}

bool ParseRgb(const nlohmann::json& value, Rgb& rgb)
{
    if (!value.is_string())
        return false;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 7 || text[0] != '#')
        return false;
    // Built in a local so that a bad digit leaves `rgb` alone. Each digit moves the earlier ones
    // up four bits: "#FF8000" stands at 0xFF after two digits and ends as 0xFF8000.
    Rgb read = 0;
    for (size_t i = 1; i < 7; ++i)
    {
        const char c = text[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        read = read << 4 | Rgb(digit);
    }
    rgb = read;
    return true;
}

bool IsModelId(const nlohmann::json& value)
{
    return value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
}

} // namespace

Rgb ToRgb(Engine::Color color)
{
    return Rgb(Engine::Color::ToByte(color.r)) << 16 | Rgb(Engine::Color::ToByte(color.g)) << 8 |
           Rgb(Engine::Color::ToByte(color.b));
}

Engine::Color FromRgb(Rgb rgb)
{
    return Engine::Color::FromBytes(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

Hsv ToHsv(Engine::Color c)
{
    const float hi = std::max({ c.r, c.g, c.b }), lo = std::min({ c.r, c.g, c.b });
    Hsv hsv;
    hsv.v = std::clamp(hi, 0.0f, 1.0f);
    hsv.s = hi > 0 ? std::clamp((hi - lo) / hi, 0.0f, 1.0f) : 0;
    const float d = hi - lo;
    // For a grey the divisions below would be by nearly zero, so the hue stays as Hsv starts it.
    if (d <= 1e-6f)
        return hsv;
    float h;
    // Adding 6 before fmod keeps the hue positive when blue exceeds green: (1, 0, 0.5) gives -0.5
    // + 6 = 5.5, and 5.5 / 6 is about 0.917. Exact comparison works, as `hi` is a copy of one of
    // the channels.
    if (hi == c.r)
        h = std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (hi == c.g)
        h = (c.b - c.r) / d + 2.0f;
    else
        h = (c.r - c.g) / d + 4.0f;
    hsv.h = h / 6.0f;
    if (hsv.h >= 1.0f)
        hsv.h -= 1.0f;
    return hsv;
}

Engine::Color FromHsv(Hsv hsv)
{
    // Wraps the hue into one turn: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    float h = hsv.h - std::floor(hsv.h);
    const float s = std::clamp(hsv.s, 0.0f, 1.0f), v = std::clamp(hsv.v, 0.0f, 1.0f);
    h *= 6.0f;
    // A tiny negative hue can round to exactly 1 in the wrap, giving 6 here. Capped to sector 5
    // with f at 1, it still comes out as red.
    const int sector = std::min(5, int(h));
    const float f = h - float(sector);
    // p is the lowest channel, q falls and t rises through the sector. Hue 0.25 with s and v at 1
    // gives h 1.5, sector 1 and f 0.5, so q is 0.5 and the colour (0.5, 1, 0).
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector)
    {
    case 0: return { v, t, p, 1 };
    case 1: return { q, v, p, 1 };
    case 2: return { p, v, t, 1 };
    case 3: return { p, q, v, 1 };
    case 4: return { t, p, v, 1 };
    default: return { v, p, q, 1 };
    }
}

const CustomDye::Area* CustomDye::Find(std::string_view name) const
{
    for (const Area& area : areas)
        if (area.name == name)
            return &area;
    return nullptr;
}

void CustomDye::Set(std::string_view name, Rgb color)
{
    // Recolours in place and keeps the area's position, so adding through here never repeats a
    // name.
    for (Area& area : areas)
        if (area.name == name)
        {
            area.color = color;
            return;
        }
    areas.push_back({ std::string(name), color });
}

const CustomDye* CustomDyeBook::Find(int model) const
{
    for (const auto& [id, dye] : m_models)
        if (id == model)
            return &dye;
    return nullptr;
}

void CustomDyeBook::Set(int model, const CustomDye* dye)
{
    auto it = std::find_if(m_models.begin(), m_models.end(), [&](const auto& entry) { return entry.first == model; });
    // No dye and a dye without areas mean the same: the model's entry goes. FromText refuses an
    // entry without areas, so storing one would make the saved text unreadable.
    if (!dye || dye->areas.empty())
    {
        if (it != m_models.end())
            m_models.erase(it);
        return;
    }
    if (it != m_models.end())
        it->second = *dye;
    else
        m_models.emplace_back(model, *dye);
}

void CustomDyeBook::AddRecent(Rgb color)
{
    // Taken out first, so a repeated colour moves to the front instead of appearing twice: adding
    // C to A, B, C gives C, A, B.
    std::erase(m_recent, color);
    m_recent.insert(m_recent.begin(), color);
    if (m_recent.size() > MAX_RECENT)
        m_recent.resize(MAX_RECENT);
}

const std::vector<int>* CustomDyeBook::PaidDyes(int model) const
{
    for (const auto& [id, dyes] : m_paid)
        if (id == model)
            return &dyes;
    return nullptr;
}

bool CustomDyeBook::NotePaidDye(int model, int dyeIndex)
{
    // True means the book changed; a negative index, a known one or one past the model's limit
    // gives false.
    if (dyeIndex < 0)
        return false;
    auto it = std::find_if(m_paid.begin(), m_paid.end(), [&](const auto& entry) { return entry.first == model; });
    if (it == m_paid.end())
    {
        m_paid.emplace_back(model, std::vector<int> { dyeIndex });
        return true;
    }
    if (std::find(it->second.begin(), it->second.end(), dyeIndex) != it->second.end() ||
        it->second.size() >= MAX_OWNED_PER_MODEL)
        return false;
    it->second.push_back(dyeIndex);
    return true;
}

std::string CustomDyeBook::ToText() const
{
    nlohmann::json models = nlohmann::json::array();
    for (const auto& [id, dye] : m_models)
    {
        nlohmann::json areas = nlohmann::json::array();
        // The braces give a two-item array, name then "#RRGGBB", since json makes an object of a
        // brace list just when its items are pairs led by a string. The model entry below is such
        // a list.
        for (const auto& area : dye.areas)
            areas.push_back({ area.name, RgbText(area.color) });
        models.push_back({ { "id", id }, { "areas", std::move(areas) } });
    }
    nlohmann::json recent = nlohmann::json::array();
    for (Rgb color : m_recent)
        recent.push_back(RgbText(color));
    nlohmann::json paid = nlohmann::json::array();
    for (const auto& [id, dyes] : m_paid)
        paid.push_back({ id, dyes });
    nlohmann::json document { { "format", CUSTOM_DYE_FORMAT }, { "models", std::move(models) }, { "recent", std::move(recent) },
                              { "paid", std::move(paid) } };
    return document.dump();
}

bool CustomDyeBook::FromText(const std::string& text, std::string& error)
{
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        error = "not a JSON object";
        return false;
    }
    if (document.value("format", 0) != CUSTOM_DYE_FORMAT)
    {
        error = "an unknown format";
        return false;
    }
    // Filled apart from the live book, which is replaced after the last check, so a refused text
    // leaves it as it was. An absent list reads as empty.
    CustomDyeBook read;
    const auto models = document.find("models");
    if (models != document.end())
    {
        if (!models->is_array() || models->size() > MAX_MODELS)
        {
            error = "no list of at most " + std::to_string(MAX_MODELS) + " models";
            return false;
        }
        for (const auto& item : *models)
        {
            const std::string at = "model entry " + std::to_string(read.m_models.size());
            // contains() has to come before the lookups, since indexing a const json with a
            // missing key is undefined.
            if (!item.is_object() || !item.contains("id") || !IsModelId(item["id"]) || !item.contains("areas") ||
                !item["areas"].is_array() || item["areas"].empty() || item["areas"].size() > MAX_AREAS)
            {
                error = at + " is incomplete";
                return false;
            }
            const int id = int(item["id"].get<int64_t>());
            if (read.Find(id))
            {
                error = at + " repeats model " + std::to_string(id);
                return false;
            }
            CustomDye dye;
            for (const auto& area : item["areas"])
            {
                Rgb color = 0;
                if (!area.is_array() || area.size() != 2 || !area[0].is_string() || area[0].get_ref<const std::string&>().empty() ||
                    area[0].get_ref<const std::string&>().size() > MAX_NAME || !ParseRgb(area[1], color))
                {
                    error = at + " has a broken colour";
                    return false;
                }
                // An area named twice keeps the later colour.
                dye.Set(area[0].get<std::string>(), color);
            }
            read.m_models.emplace_back(id, std::move(dye));
        }
    }
    const auto recent = document.find("recent");
    if (recent != document.end())
    {
        if (!recent->is_array())
        {
            error = "the recent colours are not a list";
            return false;
        }
        // Oldest last: read back to front so the newest stays first.
        for (auto it = recent->rbegin(); it != recent->rend(); ++it)
        {
            Rgb color = 0;
            if (!ParseRgb(*it, color))
            {
                error = "a recent colour is broken";
                return false;
            }
            // Adding one by one applies the MAX_RECENT cut, which drops from the old end, and
            // folds repeats into their newest place.
            read.AddRecent(color);
        }
    }
    const auto paid = document.find("paid");
    if (paid != document.end())
    {
        if (!paid->is_array() || paid->size() > MAX_MODELS)
        {
            error = "no list of at most " + std::to_string(MAX_MODELS) + " paid dye sets";
            return false;
        }
        for (const auto& item : *paid)
        {
            if (!item.is_array() || item.size() != 2 || !IsModelId(item[0]) || !item[1].is_array() ||
                item[1].size() > MAX_OWNED_PER_MODEL)
            {
                error = "a paid dye entry is broken";
                return false;
            }
            for (const auto& index : item[1])
            {
                if (!index.is_number_integer() || index.get<int64_t>() < 0 || index.get<int64_t>() > 10000)
                {
                    error = "a paid dye entry is broken";
                    return false;
                }
                // The result is not needed: a repeated index is dropped, and two entries for one
                // model merge into one.
                read.NotePaidDye(int(item[0].get<int64_t>()), int(index.get<int64_t>()));
            }
        }
    }
    *this = std::move(read);
    return true;
}

} // namespace Plume
