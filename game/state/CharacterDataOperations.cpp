// What a character record does: built from a character view or an equip list, resolved
// against the catalogue, and updated in place for one model.
#include "game/state/CharacterData.h"
#include "game/state/CharacterViewLink.h"

#include <algorithm>

namespace Plume
{

namespace
{

// An exact comparison: an offset as small as 0.001 still counts as a position and is stored.
bool IsZero(Engine::Vec2 position) { return position.x == 0.0f && position.y == 0.0f; }

/// `copies`: how often the model is in the record. Positions and messages are matched to the
/// copies of a model in list order, so every copy of a repeated model writes both, even when
/// zero or empty; a single copy leaves them out as before.
void AppendObject(CharacterData& record, int uniqueID, bool hasObject, Engine::Vec2 position, const std::string& message,
                  int copies)
{
    // The lists are dereferenced unchecked, so the record must hold all three; both callers pass a
    // new record, whose lists start out empty rather than null.
    record.m_listEquippedModelUIDs->push_back(uniqueID);
    if (!hasObject && copies < 2)
        return;
    // For example, model 7 placed twice, at (0,0) and then (5,0), writes both positions. Without
    // the zero one, GetPartEquipData would give (5,0) to the first copy.
    if (!IsZero(position) || copies > 1)
        record.m_lstModelPositions->push_back(Position(uniqueID, position.x, position.y));
    if (!message.empty() || copies > 1)
        record.m_lstModelMessages->push_back(Message(uniqueID, message));
}

// Scans the whole list on each call, so building a record takes quadratic time in the number of
// its objects.
template <typename List, typename IdOf> int CopiesOf(const List& list, int uniqueID, IdOf idOf)
{
    return int(std::count_if(list.begin(), list.end(), [&](const auto& item) { return idOf(item) == uniqueID; }));
}

} // namespace

std::shared_ptr<CharacterData> CharacterData::CreateSaveData(const CharacterViewLink* characterView)
{
    if (!characterView)
        return nullptr;
    auto record = std::make_shared<CharacterData>();
    record->m_iSkinIndex = characterView->skinIndex();
    const auto objects = characterView->SavedObjects();
    // Objects without a model count under -1 here; the loop below skips them, so they never reach
    // the record.
    auto idOf = [](const auto& object) { return object.model ? object.model->uniqueID() : -1; };
    for (const auto& object : objects)
        if (object.model)
            AppendObject(*record, object.model->uniqueID(), object.hasObject, object.position, object.message,
                         CopiesOf(objects, object.model->uniqueID(), idOf));
    return record;
}

// Passes true for hasObject on each entry, so a single copy stores its position when it is not
// zero and its message when it is not empty.
std::shared_ptr<CharacterData> CharacterData::CreateSaveData(const std::vector<EquipData>* listEquipData)
{
    if (!listEquipData)
        return nullptr;
    auto record = std::make_shared<CharacterData>();
    record->m_iSkinIndex = 0;
    auto idOf = [](const EquipData& equip) { return equip.modelData() ? equip.modelData()->uniqueID() : -1; };
    for (const EquipData& equip : *listEquipData)
        if (equip.modelData())
            AppendObject(*record, equip.modelData()->uniqueID(), true, equip.modelPosition(), equip.message(),
                         CopiesOf(*listEquipData, equip.modelData()->uniqueID(), idOf));
    return record;
}

// Walks the record's identifiers in order, pairing each with the first unused position and message
// of the same identifier, then appends defaults for uncovered parts. With identifiers 7, 7 and
// positions (0,0), (5,0) for 7, the first copy gets (0,0) and the second (5,0).
std::vector<EquipData> CharacterData::GetPartEquipData(const CharacterData* charData, const CharacterPartsPtr& characterParts)
{
    std::vector<EquipData> result;
    if (!characterParts)
        return result;
    std::vector<const PartData*> covered;
    if (charData)
    {
        // Working copies, because each matched entry is erased below so that the next copy of the
        // same model finds its own. The record itself stays unchanged.
        std::vector<Position> positions = charData->modelPositions();
        std::vector<Message> messages = charData->modelMessages();
        for (int uniqueID : charData->equippedModelList())
        {
            // An identifier the catalogue does not know is skipped and covers nothing, so its part
            // can still receive its default model below.
            PartModelPtr model = characterParts->GetModelData(uniqueID);
            if (!model)
                continue;
            Engine::Vec2 position {};
            auto pos = std::find_if(positions.begin(), positions.end(), [&](const Position& p) { return p.m_uID == uniqueID; });
            if (pos != positions.end())
            {
                position = { pos->m_fX, pos->m_fY };
                positions.erase(pos);
            }
            std::string message;
            auto msg = std::find_if(messages.begin(), messages.end(), [&](const Message& m) { return m.m_uID == uniqueID; });
            if (msg != messages.end())
            {
                // A stored null message is shown as an empty one.
                message = msg->m_szMesssage.value_or("");
                messages.erase(msg);
            }
            result.emplace_back(model, position, std::move(message));
            // Remembers the part by address; the loop below compares the same addresses, so this
            // relies on models and the part list sharing one PartData object per part.
            covered.push_back(model->partData().get());
        }
    }
    for (const PartDataPtr& part : characterParts->listParts())
    {
        if (!part || std::find(covered.begin(), covered.end(), part.get()) != covered.end())
            continue;
        // A part whose default model is not found gets no entry, so the result may leave parts
        // out.
        if (PartModelPtr model = characterParts->GetModelData(std::string_view(part->defaultModel())))
            result.emplace_back(model, Engine::Vec2 {}, std::string());
    }
    return result;
}

// Unlike GetPartEquipData this keeps one model per part and ignores positions and messages.
std::map<PartDataPtr, PartModelPtr> CharacterData::GetPartModels(const CharacterData* charData,
                                                                 const CharacterPartsPtr& characterParts)
{
    std::map<PartDataPtr, PartModelPtr> result;
    if (!characterParts)
        return result;
    if (charData)
        for (int uniqueID : charData->equippedModelList())
            if (PartModelPtr model = characterParts->GetModelData(uniqueID); model && model->partData())
                result[model->partData()] = model;
    for (const PartDataPtr& part : characterParts->listParts())
    {
        if (!part || result.contains(part))
            continue;
        if (PartModelPtr model = characterParts->GetModelData(std::string_view(part->defaultModel())))
            result[part] = model;
    }
    return result;
}

// Changes only what the arguments carry: a zero position or an empty message leaves the stored one
// as it is. When a model is listed more than once, the first position and the first message found
// for it are the ones replaced, and the identifier is not added again.
void CharacterData::SetModel(int argUID, Engine::Vec2 argPosition, const std::string& argMsg, bool bAdd)
{
    // Without bAdd an absent identifier changes nothing, not even an absent list (that would
    // change the stored bytes).
    bool listed = m_listEquippedModelUIDs &&
                  std::find(m_listEquippedModelUIDs->begin(), m_listEquippedModelUIDs->end(), argUID) != m_listEquippedModelUIDs->end();
    if (!listed)
    {
        if (!bAdd)
            return;
        // A list that was null in the stored record is created only now that there is something to
        // put in it; the position and message lists below follow the same rule.
        if (!m_listEquippedModelUIDs)
            m_listEquippedModelUIDs.emplace();
        m_listEquippedModelUIDs->push_back(argUID);
    }
    if (!IsZero(argPosition))
    {
        if (!m_lstModelPositions)
            m_lstModelPositions.emplace();
        auto& positions = *m_lstModelPositions;
        auto it = std::find_if(positions.begin(), positions.end(), [&](const Position& p) { return p.m_uID == argUID; });
        if (it != positions.end())
            *it = Position(argUID, argPosition.x, argPosition.y);
        else
            positions.push_back(Position(argUID, argPosition.x, argPosition.y));
    }
    if (!argMsg.empty())
    {
        if (!m_lstModelMessages)
            m_lstModelMessages.emplace();
        auto& messages = *m_lstModelMessages;
        auto it = std::find_if(messages.begin(), messages.end(), [&](const Message& m) { return m.m_uID == argUID; });
        // An entry that already holds this text is not rewritten; a null message counts as
        // different and is replaced.
        if (it == messages.end())
            messages.push_back(Message(argUID, argMsg));
        else if (it->m_szMesssage.value_or("") != argMsg || !it->m_szMesssage)
            *it = Message(argUID, argMsg);
    }
}

const std::vector<int32_t>& CharacterData::equippedModelList() const
{
    // One shared empty list, so the returned reference stays valid after the call even when the
    // record has none. Otherwise the reference points into the record, and SetModel may change
    // that list. The two accessors below work alike.
    static const std::vector<int32_t> empty;
    return m_listEquippedModelUIDs ? *m_listEquippedModelUIDs : empty;
}

const std::vector<Position>& CharacterData::modelPositions() const
{
    static const std::vector<Position> empty;
    return m_lstModelPositions ? *m_lstModelPositions : empty;
}

const std::vector<Message>& CharacterData::modelMessages() const
{
    static const std::vector<Message> empty;
    return m_lstModelMessages ? *m_lstModelMessages : empty;
}

} // namespace Plume
