// "Surprise me": a random outfit from what the player owns, with locks on the parts to keep.
#include "game/state/ModelTemplateTraits.h"
#include "game/state/UserManager.h"
#include "game/state/PlayerState.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Plume
{

namespace
{

std::vector<std::string> LockedNames()
{
    std::vector<std::string> names;
    std::stringstream in(Vireo::EncryptPrefs::GetString(UserManager::PREFS_KEY_LOCKED_PARTS));
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty())
            names.push_back(name);
    return names;
}

/// Hue in [0, 1), saturation and value of a colour.
void ToHsv(Engine::Color c, float& h, float& s, float& v)
{
    float hi = std::max({ c.r, c.g, c.b }), lo = std::min({ c.r, c.g, c.b });
    v = hi;
    s = hi > 0 ? (hi - lo) / hi : 0;
    h = 0;
    if (hi - lo <= 1e-6f)
        return;
    float d = hi - lo;
    if (hi == c.r)
        h = std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (hi == c.g)
        h = (c.b - c.r) / d + 2.0f;
    else
        h = (c.r - c.g) / d + 4.0f;
    h /= 6.0f;
}

/// The colour a model shows now: its kept dye set, else its default one.
std::optional<Engine::Color> ShownColor(const PartModelPtr& model)
{
    const ModelTemplateTraits* traits = model->templateTraits();
    std::vector<Engine::Color> colors = traits ? traits->dyeColors() : std::vector<Engine::Color> {};
    if (colors.empty())
        return std::nullopt;
    int index = UserManager::GetDyeBagItem(model->uniqueID());
    if (index < 0 || index >= int(colors.size()))
        index = traits->defaultDyeIndex();
    if (index < 0 || index >= int(colors.size()))
        index = 0;
    return colors[size_t(index)];
}

} // namespace

float UserManager::HarmonyWeight(Engine::Color color, float baseHue)
{
    float h, s, v;
    ToHsv(color, h, s, v);
    // Whites, creams, greys, navy-dark: they go with anything.
    if (s < 0.18f || v < 0.3f)
        return 1.2f;
    float d = std::abs(h - baseHue);
    d = std::min(d, 1.0f - d);
    if (d < 0.09f)
        return 3.0f;
    if (std::abs(d - 0.5f) < 0.09f)
        return 2.0f;
    if (std::abs(d - 1.0f / 3.0f) < 0.05f)
        return 1.4f;
    return 0.35f;
}

bool UserManager::IsPartLocked(const PartData* part)
{
    if (!part)
        return false;
    auto names = LockedNames();
    return std::find(names.begin(), names.end(), part->PartName()) != names.end();
}

void UserManager::SetPartLocked(const PartData* part, bool locked)
{
    if (!part || part->PartName().empty() || part->PartName().find(',') != std::string::npos)
        return;
    auto names = LockedNames();
    std::erase(names, part->PartName());
    if (locked)
        names.push_back(part->PartName());
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ",") + name;
    Vireo::EncryptPrefs::SetString(PREFS_KEY_LOCKED_PARTS, text);
}

bool UserManager::RequestSurpriseCharacter()
{
    if (!characterParts() || !PlayerState::Current().isCloudLoaded)
        return false;
    const std::map<PartDataPtr, PartModelPtr> worn = CharacterData::GetPartModels(PlayerState::Current().slots.At(0).get(), characterParts());
    const float baseHue = Engine::GetRandom().Value();
    bool changed = false;
    for (const PartDataPtr& part : characterParts()->listParts())
    {
        if (!part || IsPartLocked(part.get()))
            continue;
        std::vector<PartModelPtr> candidates;
        auto consider = [&](const PartModelPtr& model) {
            const ModelTemplateTraits* traits = model ? model->templateTraits() : nullptr;
            if (traits && !traits->isMultiDeployable() && !traits->isRelocatable() &&
                std::find(candidates.begin(), candidates.end(), model) == candidates.end())
                candidates.push_back(model);
        };
        if (const auto* bag = GetBagModels(part.get()))
            for (const PartModelPtr& model : *bag)
                consider(model);
        if (part->isExistDefaulModel())
            consider(characterParts()->GetModelData(part->defaultModel()));
        // Props and bubbles are placed by hand; a part with one choice has nothing to surprise.
        const bool optional = !part->isExistDefaulModel();
        if (candidates.empty() || (candidates.size() == 1 && !optional))
            continue;
        std::vector<float> weights;
        for (const PartModelPtr& model : candidates)
        {
            std::optional<Engine::Color> color = ShownColor(model);
            weights.push_back(color ? HarmonyWeight(*color, baseHue) : 1.0f);
        }
        if (optional)
            weights.push_back(1.0f); // wearing nothing there
        float total = 0;
        for (float w : weights)
            total += w;
        float pick = Engine::GetRandom().Value() * total;
        size_t chosen = 0;
        for (; chosen + 1 < weights.size() && pick > weights[chosen]; ++chosen)
            pick -= weights[chosen];

        auto current = worn.find(part);
        const PartModelPtr now = current == worn.end() ? nullptr : current->second;
        if (chosen >= candidates.size())
        {
            if (now && ResponseUnequipParts(part, false, nullptr))
                changed = true;
            continue;
        }
        const PartModelPtr& model = candidates[chosen];
        if (model == now)
            continue;
        changed |= ResponseEquipParts(EquipData(model, model->templateTraits()->defaultPosition(), std::string()), nullptr);
    }
    // One save, so the whole outfit is one step of the history.
    if (changed)
        RequestSaveCharacter(0);
    return changed;
}

} // namespace Plume
