// "Surprise me": a random outfit from what the player owns, in colours that go together (dye sets
// the player already has for each piece, so nothing is charged), with locks on the parts to keep.
#include "game/state/ModelTemplateTraits.h"
#include "game/state/UserManager.h"
#include "game/state/PlayerState.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace Plume
{

namespace
{

/// The locked parts' names, read once (the bag's tabs ask every frame).
std::optional<std::vector<std::string>> g_lockedNames;

const std::vector<std::string>& LockedNames()
{
    if (g_lockedNames)
        return *g_lockedNames;
    g_lockedNames.emplace();
    std::stringstream in(Vireo::EncryptPrefs::GetString(UserManager::PREFS_KEY_LOCKED_PARTS));
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty())
            g_lockedNames->push_back(name);
    return *g_lockedNames;
}

/// The dye set a model shows now: its kept one, else its default one (-1 without dye sets).
int ShownDye(const PartModelPtr& model)
{
    const ModelTemplateTraits* traits = model->templateTraits();
    const int count = traits ? int(traits->dyeColors().size()) : 0;
    if (count == 0)
        return -1;
    int index = UserManager::GetDyeBagItem(model->uniqueID());
    if (index < 0 || index >= count)
        index = traits->defaultDyeIndex();
    if (index < 0 || index >= count)
        index = 0;
    return index;
}

/// One way to wear a model: in one of its dye sets, or as it is (-1: no dye sets, or a kept
/// free colour, which the surprise never takes away).
struct Look
{
    PartModelPtr model;
    int dye { -1 };
    float weight { 1 };
};

/// The ways the player can wear `model` without a charge: each dye set they have for it.
std::vector<Look> LooksOf(const PartModelPtr& model, float baseHue)
{
    if (const CustomDye* free = UserManager::GetCustomDye(model->uniqueID()); free && !free->areas.empty())
        return { { model, -1, UserManager::HarmonyWeight(FromRgb(free->areas.front().color), baseHue) } };
    const ModelTemplateTraits* traits = model->templateTraits();
    const std::vector<Engine::Color> colors = traits ? traits->dyeColors() : std::vector<Engine::Color> {};
    std::vector<Look> looks;
    for (int index : UserManager::OwnedDyeIndices(model))
        looks.push_back({ model, index, UserManager::HarmonyWeight(colors[size_t(index)], baseHue) });
    if (looks.empty())
        looks.push_back({ model, -1, 1.0f });
    return looks;
}

/// An index drawn with the given weights.
size_t Draw(const std::vector<float>& weights)
{
    float total = 0;
    for (float w : weights)
        total += w;
    float pick = Engine::GetRandom().Value() * total;
    size_t chosen = 0;
    for (; chosen + 1 < weights.size() && pick > weights[chosen]; ++chosen)
        pick -= weights[chosen];
    return chosen;
}

} // namespace

float UserManager::HarmonyWeight(Engine::Color color, float baseHue)
{
    const Hsv hsv = ToHsv(color);
    const float h = hsv.h, s = hsv.s, v = hsv.v;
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
    const auto& names = LockedNames();
    return std::find(names.begin(), names.end(), part->PartName()) != names.end();
}

bool UserManager::IsPartLockable(const PartData* part)
{
    if (!part || !characterParts() || part->PartName().empty() || part->PartName().find(',') != std::string::npos)
        return false;
    // A part the surprise dresses: one with a piece worn on the figure, not a prop or a bubble.
    for (const PartModelPtr& model : characterParts()->listModels())
        if (model && model->partData().get() == part)
            if (const ModelTemplateTraits* traits = model->templateTraits();
                traits && !traits->isMultiDeployable() && !traits->isRelocatable())
                return true;
    return false;
}

void UserManager::SetPartLocked(const PartData* part, bool locked)
{
    if (!part || part->PartName().empty() || part->PartName().find(',') != std::string::npos)
        return;
    std::vector<std::string> names = LockedNames();
    std::erase(names, part->PartName());
    if (locked)
        names.push_back(part->PartName());
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ",") + name;
    Vireo::EncryptPrefs::SetString(PREFS_KEY_LOCKED_PARTS, text);
    g_lockedNames = std::move(names);
}

void UserManager::ResetSurpriseLocks() { g_lockedNames.reset(); }

bool UserManager::RequestSurpriseCharacter()
{
    if (!characterParts() || !PlayerState::Current().isCloudLoaded)
        return false;
    const std::map<PartDataPtr, PartModelPtr> worn = CharacterData::GetPartModels(PlayerState::Current().slots.At(0).get(), characterParts());
    const float baseHue = Engine::GetRandom().Value();
    bool changed = false;
    std::vector<int> redyed;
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
        // Props and bubbles are placed by hand; nothing to surprise with a single look.
        const bool optional = !part->isExistDefaulModel();
        std::vector<std::vector<Look>> looks;
        size_t lookCount = 0;
        for (const PartModelPtr& model : candidates)
        {
            looks.push_back(LooksOf(model, baseHue));
            lookCount += looks.back().size();
        }
        if (candidates.empty() || (lookCount == 1 && !optional))
            continue;
        // A model goes with the base as well as its best colour; then one of its colours,
        // the better ones likelier.
        std::vector<float> weights;
        for (const auto& modelLooks : looks)
        {
            float best = 0;
            for (const Look& look : modelLooks)
                best = std::max(best, look.weight);
            weights.push_back(best);
        }
        if (optional)
            weights.push_back(1.0f); // wearing nothing there
        const size_t chosen = Draw(weights);

        auto current = worn.find(part);
        const PartModelPtr now = current == worn.end() ? nullptr : current->second;
        if (chosen >= candidates.size())
        {
            if (now && ResponseUnequipParts(part, false, nullptr))
                changed = true;
            continue;
        }
        std::vector<float> dyeWeights;
        for (const Look& look : looks[chosen])
            dyeWeights.push_back(look.weight * look.weight);
        const Look& look = looks[chosen][Draw(dyeWeights)];
        const PartModelPtr& model = look.model;
        // A dye set the player already has for it: worn without a charge.
        const bool newDye = look.dye >= 0 && look.dye != ShownDye(model) && IsInBag(model->uniqueID());
        if (newDye)
        {
            UserSaveData& saved = *PlayerState::Current().bag.saveData();
            if (!saved.m_dicUserDyeIDs)
                saved.m_dicUserDyeIDs.emplace();
            saved.m_dicUserDyeIDs->Set(model->uniqueID(), look.dye);
        }
        if (model != now)
            changed |= ResponseEquipParts(EquipData(model, model->templateTraits()->defaultPosition(), std::string()), nullptr);
        else if (newDye)
            redyed.push_back(model->uniqueID());
        changed |= newDye;
    }
    if (!changed)
        return false;
    // A piece that stays on shows its new colour.
    for (int model : redyed)
        if (!onDyeBagItemID.IsEmpty())
            onDyeBagItemID.Invoke(model);
    // One save, so the whole outfit is one step of the history.
    RequestSaveCharacter(0);
    return true;
}

} // namespace Plume
