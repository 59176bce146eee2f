/*
 * Turns the stored records into ordered JSON and back. The ToJson overloads build their output in
 * a fixed member order. Each FromJson overload resets its record, wraps the caller's error string
 * in a Reader and reads the members one after another. The Reader's methods put a message in that
 * shared string and return false at the first problem, so the && chains and early returns stop
 * there and leave the record partly filled. An absent optional travels as null, which stays
 * distinct from an empty array.
 */
#include "game/state/RecordJson.h"

#include "platform/engine/Format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace Plume::RecordJson
{

namespace
{

using Json = nlohmann::ordered_json;

// JSON has no literal for NaN or the infinities, so these become the very strings that FloatMember
// accepts back. Returning Json lets the result be either a string or a number.
Json FloatJson(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The shortest decimal that reads back as this float (0.1, not 0.10000000149011612); the
    // JSON writer then prints that double in its own shortest form.
    char text[32];
    // Without a format argument to_chars writes the shortest text that reads back as the same
    // float. It adds no terminating zero, so written.ptr marks the end for the parse below.
    auto written = std::to_chars(text, text + sizeof text, value);
    // Starts from the widened float because from_chars leaves its target untouched when it fails.
    double shortest = static_cast<double>(value);
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

// An absent list gives null and an empty one gives [], so reading the result back restores the
// same state.
Json IntList(const std::optional<std::vector<std::int32_t>>& list)
{
    if (!list)
        return nullptr;
    Json array = Json::array();
    for (std::int32_t v : *list)
        array.push_back(v);
    return array;
}

// Refers to the caller's error string and so must not outlive it. The nested lambdas in FromJson
// use the same reader, which puts failures from inner objects in that one string.
struct Reader
{
    std::string& error;

    // Returns false so that a caller can set the message and give up in one statement.
    bool Fail(std::string message)
    {
        error = std::move(message);
        return false;
    }

    // The pointer leads into `object` and lasts only while that JSON is unchanged. On nullptr the
    // error is already set. A member that is present with the value null is found like any other,
    // so callers test is_null themselves.
    const Json* Member(const Json& object, std::string_view name)
    {
        if (!object.is_object())
        {
            Fail(Engine::Format("Expected an object holding {0}.", name));
            return nullptr;
        }
        auto it = object.find(name);
        if (it == object.end())
        {
            Fail(Engine::Format("The member {0} is missing.", name));
            return nullptr;
        }
        return &*it;
    }

    bool Int32(const Json& json, std::string_view what, std::int32_t& out)
    {
        // True for signed and unsigned integers but not for 2.0, which is stored as a
        // floating-point number and ends in the last Fail.
        if (json.is_number_integer())
        {
            const auto v = json.get<std::int64_t>();
            // An unsigned value above the int64 range wraps when read as signed:
            // 18446744073709551615 turns into -1 and would pass the range test below.
            if (json.is_number_unsigned() && json.get<std::uint64_t>() > 0x7FFFFFFFu)
                return Fail(Engine::Format("{0} is outside the 32-bit range.", what));
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            {
                out = static_cast<std::int32_t>(v);
                return true;
            }
        }
        return Fail(Engine::Format("{0} is not a 32-bit integer.", what));
    }

    // `name` serves both as the key to look up and as the label in the error message.
    bool Int32Member(const Json& object, std::string_view name, std::int32_t& out)
    {
        const Json* json = Member(object, name);
        return json && Int32(*json, name, out);
    }

    bool FloatMember(const Json& object, std::string_view name, float& out)
    {
        // Exact bits win when given: the fixtures carry them for values text cannot pin down.
        const std::string bitsName = std::string(name) + "_bits";
        // A string under "<name>_bits" is enough by itself; the plain member may then be missing.
        // With any other type there, the plain member is read. The contains test must precede the
        // const operator[], which may not be used with a missing key.
        if (object.is_object() && object.contains(bitsName) && object[bitsName].is_string())
        {
            const std::string text = object[bitsName].get<std::string>();
            std::uint32_t bits = 0;
            // from_chars takes no "0x" prefix, even in base 16, so it is stepped over here.
            const char* begin = text.data() + (text.starts_with("0x") || text.starts_with("0X") ? 2 : 0);
            auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), bits, 16);
            // The first test catches empty text and more than 32 bits, the second catches trailing
            // characters such as the G in "12G". "0x42F10000" passes both and becomes 120.5.
            if (ec != std::errc() || ptr != text.data() + text.size())
                return Fail(Engine::Format("{0} is not a hexadecimal bit pattern.", bitsName));
            out = std::bit_cast<float>(bits);
            return true;
        }
        const Json* json = Member(object, name);
        if (!json)
            return false;
        if (json->is_number())
        {
            // Integers count as numbers too, so 3 reads as 3.0f. Narrowing the double 0.1 gives
            // back the float that FloatJson wrote as 0.1.
            out = static_cast<float>(json->get<double>());
            return true;
        }
        if (json->is_string())
        {
            // The match is exact and case-sensitive: "nan" and even "0.5" are refused.
            const std::string text = json->get<std::string>();
            if (text == "NaN")
                out = std::numeric_limits<float>::quiet_NaN();
            else if (text == "Infinity")
                out = std::numeric_limits<float>::infinity();
            else if (text == "-Infinity")
                out = -std::numeric_limits<float>::infinity();
            else
                return Fail(Engine::Format("{0} is not a number.", name));
            return true;
        }
        return Fail(Engine::Format("{0} is not a number.", name));
    }

    bool IntList(const Json& object, std::string_view name, std::optional<std::vector<std::int32_t>>& out)
    {
        const Json* json = Member(object, name);
        if (!json)
            return false;
        if (json->is_null())
        {
            out.reset();
            return true;
        }
        if (!json->is_array())
            return Fail(Engine::Format("{0} is not an array.", name));
        // Made before the loop so that [] yields a present, empty list and not an absent one.
        out.emplace();
        for (const Json& item : *json)
        {
            std::int32_t v = 0;
            if (!Int32(item, name, v))
                return false;
            out->push_back(v);
        }
        return true;
    }

    // The same rules as IntList for any default-constructible element. `readOne` must set the
    // error itself before it returns false, since nothing is added here.
    template <typename T, typename ReadOne>
    bool List(const Json& object, std::string_view name, std::optional<std::vector<T>>& out, ReadOne readOne)
    {
        const Json* json = Member(object, name);
        if (!json)
            return false;
        if (json->is_null())
        {
            out.reset();
            return true;
        }
        if (!json->is_array())
            return Fail(Engine::Format("{0} is not an array.", name));
        out.emplace();
        for (const Json& item : *json)
        {
            // A new element each round, so nothing carries over from the previous item.
            T one {};
            if (!readOne(item, one))
                return false;
            out->push_back(std::move(one));
        }
        return true;
    }

    // Adds the entries in array order and does not clear `out` first. The caller must pass an
    // empty map, or keys already in it would be reported as held twice.
    template <typename V, typename ReadValue>
    bool Pairs(const Json& json, std::string_view name, Vireo::OrderedMap<std::int32_t, V>& out, ReadValue readValue)
    {
        if (!json.is_array())
            return Fail(Engine::Format("{0} is not an array of [key, value] pairs.", name));
        for (const Json& pair : json)
        {
            std::int32_t key = 0;
            V value {};
            // The size must be known before pair[0] and pair[1] are used, as const indexing past
            // the end is undefined.
            if (!pair.is_array() || pair.size() != 2)
                return Fail(Engine::Format("{0} holds an entry that is not a [key, value] pair.", name));
            if (!Int32(pair[0], name, key) || !readValue(pair[1], value))
                return false;
            if (!out.Add(key, value))
                return Fail(Engine::Format("{0} holds key {1} twice.", name, key));
        }
        return true;
    }
};

} // namespace

Json ToJson(const CharacterData& record)
{
    Json json = Json::object();
    json["m_iSkinIndex"] = record.m_iSkinIndex;
    json["m_listEquippedModelUIDs"] = IntList(record.m_listEquippedModelUIDs);
    if (record.m_lstModelPositions)
    {
        Json positions = Json::array();
        // A braced list whose elements are all pairs starting with a string becomes a JSON object;
        // the order of the pairs is the member order.
        for (const Position& p : *record.m_lstModelPositions)
            positions.push_back(Json { { "m_uID", p.m_uID }, { "m_fX", FloatJson(p.m_fX) }, { "m_fY", FloatJson(p.m_fY) } });
        json["m_lstModelPositions"] = std::move(positions);
    }
    else
        json["m_lstModelPositions"] = nullptr;
    if (record.m_lstModelMessages)
    {
        Json messages = Json::array();
        for (const Message& m : *record.m_lstModelMessages)
        {
            Json message = Json::object();
            message["m_uID"] = m.m_uID;
            // A message without text gives null, one with empty text gives "". Both branches are
            // spelled as Json because the conditional needs one common type.
            message["m_szMesssage"] = m.m_szMesssage ? Json(*m.m_szMesssage) : Json(nullptr);
            messages.push_back(std::move(message));
        }
        json["m_lstModelMessages"] = std::move(messages);
    }
    else
        json["m_lstModelMessages"] = nullptr;
    return json;
}

Json ToJson(const UserSaveData& record)
{
    Json json = Json::object();
    json["m_listUserBagItemIDs"] = IntList(record.m_listUserBagItemIDs);
    if (record.m_dicUserDyeIDs)
    {
        Json pairs = Json::array();
        // Integer keys cannot be JSON object keys, hence the pairs: item 15 with dye 2 becomes
        // [15,2].
        for (const auto& [key, dye] : *record.m_dicUserDyeIDs)
            pairs.push_back(Json::array({ key, dye }));
        json["m_dicUserDyeIDs"] = std::move(pairs);
    }
    else
        json["m_dicUserDyeIDs"] = nullptr;
    return json;
}

// The result is the array itself, with no enclosing object. Slot 3 holding model 15 with option 2
// gives [[3,{"m_iID":15,"m_iOption":2}]], and an empty map gives [].
Json ToJson(const ShopReservations& record)
{
    Json pairs = Json::array();
    for (const auto& [slot, item] : record)
    {
        Json value = Json::object();
        value["m_iID"] = item.m_iID;
        value["m_iOption"] = item.m_iOption;
        pairs.push_back(Json::array({ Json(slot), std::move(value) }));
    }
    return pairs;
}

bool FromJson(const Json& json, CharacterData& record, std::string& error)
{
    Reader read { error };
    // A reused record must not keep values from an earlier read when this one stops halfway.
    record = CharacterData {};
    return read.Int32Member(json, "m_iSkinIndex", record.m_iSkinIndex) &&
           read.IntList(json, "m_listEquippedModelUIDs", record.m_listEquippedModelUIDs) &&
           read.List(json, "m_lstModelPositions", record.m_lstModelPositions,
                     [&](const Json& item, Position& p)
                     {
                         return read.Int32Member(item, "m_uID", p.m_uID) && read.FloatMember(item, "m_fX", p.m_fX) &&
                                read.FloatMember(item, "m_fY", p.m_fY);
                     }) &&
           read.List(json, "m_lstModelMessages", record.m_lstModelMessages,
                     [&](const Json& item, Message& m)
                     {
                         if (!read.Int32Member(item, "m_uID", m.m_uID))
                             return false;
                         // The text must be present even when there is none: null means no text,
                         // while a missing member is an error.
                         const Json* text = read.Member(item, "m_szMesssage");
                         if (!text)
                             return false;
                         if (text->is_null())
                             m.m_szMesssage.reset();
                         else if (text->is_string())
                             m.m_szMesssage = text->get<std::string>();
                         else
                             return read.Fail("m_szMesssage is not a string.");
                         return true;
                     });
}

bool FromJson(const Json& json, UserSaveData& record, std::string& error)
{
    Reader read { error };
    record = UserSaveData {};
    if (!read.IntList(json, "m_listUserBagItemIDs", record.m_listUserBagItemIDs))
        return false;
    const Json* dyes = read.Member(json, "m_dicUserDyeIDs");
    if (!dyes)
        return false;
    if (dyes->is_null())
    {
        record.m_dicUserDyeIDs.reset();
        return true;
    }
    // Pairs needs a map to write into, and [] must end as a present, empty map.
    record.m_dicUserDyeIDs.emplace();
    return read.Pairs(*dyes, "m_dicUserDyeIDs", *record.m_dicUserDyeIDs,
                      [&](const Json& value, std::int32_t& dye) { return read.Int32(value, "m_dicUserDyeIDs", dye); });
}

bool FromJson(const Json& json, ShopReservations& record, std::string& error)
{
    // The JSON is the array of pairs itself, so "reservations" is only a label for error messages.
    // The map is cleared first because Pairs would take leftover keys for duplicates.
    Reader read { error };
    record.Clear();
    return read.Pairs(json, "reservations", record,
                      [&](const Json& value, ShopRandomItem& item)
                      {
                          return read.Int32Member(value, "m_iID", item.m_iID) &&
                                 read.Int32Member(value, "m_iOption", item.m_iOption);
                      });
}

} // namespace Plume::RecordJson
