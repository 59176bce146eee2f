/*
 * Converts records between their binary stream, their stored text and JSON. The public functions
 * choose the C++ type for a RecordType in a switch, and the templates do the work for that type,
 * passing through a filled record value in both directions. A failed conversion gives an empty
 * optional, with the reason left in error by the step that failed. A new record type needs a case
 * in each of these switches as well as its name in ParseRecordType.
 */
#include "app/plume-save/Records.h"

#include "game/state/CharacterData.h"
#include "game/state/RecordJson.h"
#include "game/state/ShopRandomItem.h"
#include "game/state/StoreSchema.h"
#include "game/state/UserSaveData.h"
#include "lib/nrbf/NrbfReader.h"
#include "lib/nrbf/Serializer.h"
#include "platform/crypto/Base64.h"

namespace PlumeSave
{

namespace
{

// Goes from bytes to a generic document and from there to the typed record, so a stream can be
// well formed and still fail because it does not hold a T.
template <typename T>
std::optional<nlohmann::ordered_json> Decode(std::span<const uint8_t> stream, std::string& error)
{
    Vireo::NrbfDocument document;
    if (!Vireo::NrbfReader::Decode(stream, document, error))
        return std::nullopt;
    T value {};
    if (!Vireo::NrbfCodec<T>::Read(document, value, error))
        return std::nullopt;
    return Plume::RecordJson::ToJson(value);
}

// The reverse of Decode: the JSON has to fit T before anything is serialized.
template <typename T>
std::optional<std::vector<uint8_t>> Encode(const nlohmann::ordered_json& json, std::string& error)
{
    T value {};
    if (!Plume::RecordJson::FromJson(json, value, error))
        return std::nullopt;
    std::vector<uint8_t> bytes;
    if (!Vireo::Serializer::SerializeToBytes(value, bytes))
    {
        // The serializer reports just success or failure here, so the message is supplied in its
        // place.
        error = "the record cannot be written";
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// The match is exact and case-sensitive, and the names must stay equal to those RecordTypeName
// returns.
std::optional<RecordType> ParseRecordType(std::string_view name)
{
    if (name == "CharacterData")
        return RecordType::CharacterData;
    if (name == "UserSaveData")
        return RecordType::UserSaveData;
    if (name == "Reservations")
        return RecordType::Reservations;
    return std::nullopt;
}

const char* RecordTypeName(RecordType type)
{
    switch (type)
    {
    case RecordType::CharacterData: return "CharacterData";
    case RecordType::UserSaveData: return "UserSaveData";
    case RecordType::Reservations: return "Reservations";
    }
    // Reached only by a value outside the enum. Having no default case lets compilers warn when a
    // new enumerator is not handled.
    return "?";
}

// Does not return Reservations, which are kept in a file of their own and not under a key. Other
// kinds, such as counts, give no record type, and callers then treat the text as ordinary.
std::optional<RecordType> RecordTypeOfKey(std::string_view name)
{
    switch (Plume::StoreSchema::KindOfKey(name))
    {
    case Plume::StoreSchema::EntryKind::UserSaveData: return RecordType::UserSaveData;
    case Plume::StoreSchema::EntryKind::CharacterData: return RecordType::CharacterData;
    default: return std::nullopt;
    }
}

// Takes the bare binary stream; text from the store goes through StoredTextToJson instead.
std::optional<nlohmann::ordered_json> RecordToJson(RecordType type, std::span<const uint8_t> stream, std::string& error)
{
    switch (type)
    {
    case RecordType::CharacterData: return Decode<Plume::CharacterData>(stream, error);
    case RecordType::UserSaveData: return Decode<Plume::UserSaveData>(stream, error);
    case RecordType::Reservations: return Decode<Plume::ShopReservations>(stream, error);
    }
    return std::nullopt;
}

// The result is the record stream alone. Import still passes reservations through Seal before it
// writes them to their file.
std::optional<std::vector<uint8_t>> RecordFromJson(RecordType type, const nlohmann::ordered_json& json, std::string& error)
{
    switch (type)
    {
    case RecordType::CharacterData: return Encode<Plume::CharacterData>(json, error);
    case RecordType::UserSaveData: return Encode<Plume::UserSaveData>(json, error);
    case RecordType::Reservations: return Encode<Plume::ShopReservations>(json, error);
    }
    return std::nullopt;
}

namespace
{

// Differs from Decode in its starting point: the text is handed to FromStoredText, which does the
// whole way to the typed record.
template <typename T>
std::optional<nlohmann::ordered_json> StoredToJson(std::string_view text, std::string& error)
{
    std::optional<T> record = Plume::CustomCloudData::FromStoredText<T>(text, error);
    if (!record)
        return std::nullopt;
    return Plume::RecordJson::ToJson(*record);
}

} // namespace

std::optional<nlohmann::ordered_json> StoredTextToJson(RecordType type, std::string_view text, std::string& error)
{
    // This is an optional that holds a JSON null, not an empty optional, so a caller testing for
    // success sees true. Import relies on that to accept an empty record text.
    if (text.empty())
        return nlohmann::ordered_json(nullptr);
    // The game's own decoder, so the tool reads exactly what the game would.
    switch (type)
    {
    case RecordType::CharacterData: return StoredToJson<Plume::CharacterData>(text, error);
    case RecordType::UserSaveData: return StoredToJson<Plume::UserSaveData>(text, error);
    case RecordType::Reservations: return StoredToJson<Plume::ShopReservations>(text, error);
    }
    return std::nullopt;
}

} // namespace PlumeSave
