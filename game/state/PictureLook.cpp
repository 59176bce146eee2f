/*
 * Turns a character record into the JSON text a picture carries, and turns that text, or a PNG
 * holding it, back into a look. Reading goes from file to text chunk to JSON to the record nested
 * in it as a string, and stops at the first failure with a status and a reason. The record is
 * reduced to what the catalogue knows before the dyes are matched against it. Ownership is not
 * stored in the look: the bag is asked on each call.
 */
#include "game/state/PictureLook.h"

#include "game/state/ModelTemplateTraits.h"
#include "game/state/UserManager.h"
#include "lib/core/DebugEmpty.h"
#include "platform/capture/PngText.h"
#include "platform/engine/Format.h"
#include "platform/file/FileIO.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace Plume
{

namespace
{

// Positions are canvas units around the character; anything far off the screen is not a look.
constexpr float kMaxCoordinate = 100000.0f;

std::string CutUtf8(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    // The byte at `end` is the first one dropped. If it is a continuation byte, its character
    // began earlier, so the cut moves back to the lead byte: with limit 1024 and a three-byte
    // character at 1022 to 1024, the result has 1022 bytes.
    size_t end = limit;
    while (end > 0 && (uint8_t(text[end]) & 0xc0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Keeps what the catalogue knows; positions and messages follow their models by identifier and
// order, so those of dropped models are dropped with them.
std::shared_ptr<CharacterData> Sanitise(const CharacterData& in, const CharacterPartsPtr& parts,
                                        std::vector<int>& unknown)
{
    auto out = std::make_shared<CharacterData>();
    const auto& skins = parts->arrSkinData();
    // An index outside the catalogue's skins falls back to 0: with 4 skins, 3 stays while 4 and -1
    // become 0.
    out->m_iSkinIndex = in.skinIndex() >= 0 && size_t(in.skinIndex()) < skins.size() ? in.skinIndex() : 0;
    std::set<int> known, seenUnknown;
    for (int id : in.equippedModelList())
    {
        // A repeated identifier stays in the list each time it occurs; `known` spares it another
        // catalogue scan and later selects the positions and messages to keep.
        bool isKnown = known.contains(id);
        if (!isKnown)
        {
            // The catalogue logs a miss; a picture's unknown model is expected, so look up quietly.
            for (const PartModelPtr& model : parts->listModels())
                if (model && model->uniqueID() == id)
                {
                    isKnown = true;
                    break;
                }
        }
        if (!isKnown)
        {
            if (seenUnknown.insert(id).second)
                unknown.push_back(id);
            continue;
        }
        // Unknown models are skipped above and do not use up the limit. Reaching it ends the loop
        // before `known` is extended, so a model first met past it also loses its positions and
        // messages.
        if (out->m_listEquippedModelUIDs->size() >= PictureLook::MAX_MODELS)
            break;
        known.insert(id);
        out->m_listEquippedModelUIDs->push_back(id);
    }
    for (const Position& position : in.modelPositions())
        if (known.contains(position.m_uID) && std::isfinite(position.m_fX) && std::isfinite(position.m_fY) &&
            std::fabs(position.m_fX) <= kMaxCoordinate && std::fabs(position.m_fY) <= kMaxCoordinate &&
            out->m_lstModelPositions->size() < PictureLook::MAX_MODELS)
            out->m_lstModelPositions->push_back(position);
    for (const Message& message : in.modelMessages())
        if (known.contains(message.m_uID) && message.m_szMesssage && !message.m_szMesssage->empty() &&
            out->m_lstModelMessages->size() < PictureLook::MAX_MODELS)
            out->m_lstModelMessages->emplace_back(message.m_uID,
                                                  CutUtf8(*message.m_szMesssage, PictureLook::MAX_MESSAGE));
    return out;
}

PictureLook Fail(PictureLook::STATUS status, std::string error)
{
    // `record` stays null here, which is what makes Models and WearableRecord give nothing for a
    // failed look.
    PictureLook look;
    look.status = status;
    look.error = std::move(error);
    return look;
}

} // namespace

std::string PictureLook::ToPictureText(const CharacterData& record, int catalogueVersion,
                                       const std::map<int, int>& dyes)
{
    // The record goes in as a string value, so reading decodes twice: this object first, then the
    // record. Dyes become pairs, {12: 3} giving "dyes":[[12,3]], and the key is left out when
    // there are none.
    nlohmann::json text { { "catalogue", catalogueVersion }, { "character", CustomCloudData::ToCloudString(record) } };
    nlohmann::json worn = nlohmann::json::array();
    for (const auto& [id, dye] : dyes)
        worn.push_back({ id, dye });
    if (!worn.empty())
        text["dyes"] = std::move(worn);
    return text.dump();
}

int PictureLook::DyeOf(int uniqueID) const
{
    auto it = dyes.find(uniqueID);
    return it == dyes.end() ? -1 : it->second;
}

PictureLook PictureLook::FromPictureText(std::string_view text, const CharacterPartsPtr& characterParts)
{
    if (text.size() > MAX_TEXT)
        return Fail(STATUS::DAMAGED, Engine::Format("the character's text holds {0} bytes", text.size()));
    if (!characterParts)
        return Fail(STATUS::DAMAGED, "there is no catalogue to read it against");
    // With exceptions off, malformed text parses to a discarded value, which is not an object and
    // so fails the next check instead of throwing.
    nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!root.is_object() || !root.contains("character") || !root["character"].is_string())
        return Fail(STATUS::DAMAGED, "the character's text is not the game's");
    PictureLook look;
    // Clamped while still 64 bits wide, so the narrowing to int cannot change it: 5,000,000
    // becomes 1,000,000 and -3 becomes 0.
    if (auto it = root.find("catalogue"); it != root.end() && it->is_number_integer())
        look.catalogueVersion = int(std::clamp<int64_t>(it->get<int64_t>(), 0, 1'000'000));
    const std::string& stored = root["character"].get_ref<const std::string&>();
    std::optional<CharacterData> record = CustomCloudData::ToCloudData<CharacterData>(stored);
    if (!record)
        return Fail(STATUS::DAMAGED, "the character's record does not read");
    look.record = Sanitise(*record, characterParts, look.unknownModelIDs);
    // Dye sets: pairs [model, index] for models of the look, within the model's own sets.
    if (auto it = root.find("dyes"); it != root.end() && it->is_array())
    {
        const auto& worn = look.record->equippedModelList();
        for (const auto& pair : *it)
        {
            if (look.dyes.size() >= MAX_MODELS)
                break;
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
                continue;
            int64_t id = pair[0].get<int64_t>(), dye = pair[1].get<int64_t>();
            // Compared at 64 bits, before narrowing: an identifier beyond int's range matches no
            // worn model, so the int(id) casts below keep its value.
            if (std::find(worn.begin(), worn.end(), id) == worn.end())
                continue;
            PartModelPtr model = characterParts->GetModelData(int(id));
            const ModelTemplateTraits* traits = model ? model->templateTraits() : nullptr;
            // With 3 dye colours, 0 to 2 are kept and 3 is dropped; so is a pair whose model has
            // no template traits. A later pair for the same model replaces the earlier one.
            if (traits && dye >= 0 && dye < static_cast<int>(traits->dyeColors().size()))
                look.dyes[int(id)] = int(dye);
        }
    }
    look.status = STATUS::OK;
    return look;
}

PictureLook PictureLook::FromPictureFile(const std::filesystem::path& path, const CharacterPartsPtr& characterParts)
{
    auto read = Engine::FileIO::ReadWhole(path, MAX_FILE);
    if (!read.ok())
        return Fail(STATUS::NOT_PICTURE, read.error.empty() ? std::string("the file cannot be read") : read.error);
    auto chunk = Engine::PngText::Find(read.bytes, KEYWORD, MAX_TEXT);
    switch (chunk.status)
    {
    case Engine::PngText::ReadStatus::Ok: break;
    case Engine::PngText::ReadStatus::NotPng: return Fail(STATUS::NOT_PICTURE, chunk.error);
    case Engine::PngText::ReadStatus::NoText: return Fail(STATUS::NO_CHARACTER, chunk.error);
    case Engine::PngText::ReadStatus::TooLarge:
    case Engine::PngText::ReadStatus::Damaged: return Fail(STATUS::DAMAGED, chunk.error);
    }
    return FromPictureText(chunk.text, characterParts);
}

std::vector<PartModelPtr> PictureLook::Models(const CharacterPartsPtr& characterParts) const
{
    std::vector<PartModelPtr> models;
    if (!record || !characterParts)
        return models;
    std::set<int> seen;
    for (int id : record->equippedModelList())
        if (seen.insert(id).second)
            if (PartModelPtr model = characterParts->GetModelData(id))
                models.push_back(model);
    return models;
}

std::vector<PartModelPtr> PictureLook::ModelsToBuy(const CharacterPartsPtr& characterParts) const
{
    std::vector<PartModelPtr> models = Models(characterParts);
    std::erase_if(models, [](const PartModelPtr& model) { return UserManager::IsInBag(model->uniqueID()); });
    return models;
}

std::shared_ptr<CharacterData> PictureLook::WearableRecord() const
{
    if (!record)
        return nullptr;
    auto out = std::make_shared<CharacterData>(*record);
    auto owned = [](int id) { return UserManager::IsInBag(id); };
    // The same ownership test runs over all three lists, so no position or message stays behind
    // for a model that was removed.
    std::erase_if(*out->m_listEquippedModelUIDs, [&](int id) { return !owned(id); });
    std::erase_if(*out->m_lstModelPositions, [&](const Position& p) { return !owned(p.m_uID); });
    std::erase_if(*out->m_lstModelMessages, [&](const Message& m) { return !owned(m.m_uID); });
    return out;
}

} // namespace Plume
