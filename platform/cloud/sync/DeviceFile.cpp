/*
 * Turns a DeviceRecord into the text of a device file and back. Encode wraps the body in an
 * envelope with its length and hash. Decode works inwards: cheap limits on size and nesting, then
 * the envelope and its hash, and last ReadBody, which checks each field before it enters the
 * record. A failure at any stage returns a status and a reason with an empty record, so a caller
 * never gets half-read values.
 */
#include "platform/cloud/sync/DeviceFile.h"

#include "platform/bundle/Hash128.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Engine
{

using nlohmann::json;

namespace DeviceFile
{

// Ids become file names, so dots and slashes are refused: "a.b" and "../x" both fail. The same
// test covers the device in a stamp and the counter slot names.
bool IsValidDeviceId(std::string_view id)
{
    if (id.empty() || id.size() > 64)
        return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

std::string FileNameFor(std::string_view id) { return std::string(id) + ".json"; }

std::optional<std::string> DeviceIdOfFileName(std::string_view name)
{
    constexpr std::string_view suffix = ".json";
    // The size test comes first so that the subtraction cannot wrap, and it also refuses a bare
    // ".json", which would leave an empty id.
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix)
        return std::nullopt;
    // For "abc.tmp.json" this leaves "abc.tmp", which the id check refuses because of the dot.
    std::string_view id = name.substr(0, name.size() - suffix.size());
    if (!IsValidDeviceId(id))
        return std::nullopt;
    return std::string(id);
}

namespace
{

// The callers insert the value in front, which gives the four-element form that ReadStamped
// expects, such as [5, 1000, 2, "dev"].
json StampJson(const CloudStamp& stamp) { return json::array({ stamp.ms, stamp.counter, stamp.device }); }

// The library's default object type keeps its keys sorted, so equal records dump to equal text.
// The hash check in Decode depends on that.
json BodyJson(const DeviceRecord& record)
{
    json strings = json::object();
    for (const auto& [key, entry] : record.strings)
    {
        json item = StampJson(entry.stamp);
        item.insert(item.begin(), entry.value);
        strings[key] = std::move(item);
    }
    json ints = json::object();
    for (const auto& [key, entry] : record.ints)
    {
        json item = StampJson(entry.stamp);
        item.insert(item.begin(), entry.value);
        ints[key] = std::move(item);
    }
    json currencies = json::object();
    for (const auto& [key, devices] : record.currencies)
    {
        json perDevice = json::object();
        // Slot order in the array is fixed: additions first, subtractions second, as ReadBody
        // reads them.
        for (const auto& [device, counters] : devices)
            perDevice[device] = json::array({ counters.additions, counters.subtractions });
        currencies[key] = std::move(perDevice);
    }
    return json { { "device", record.device },
                  { "sequence", record.sequence },
                  { "clock", json::array({ record.clockMs, record.clockCounter }) },
                  { "strings", std::move(strings) },
                  { "ints", std::move(ints) },
                  { "currencies", std::move(currencies) } };
}

bool ReadInt64(const json& j, int64_t& out)
{
    // The parser stores non-negative integers as unsigned and negative ones as signed, so both
    // forms have to be handled. A number with a fraction or exponent is a float and is refused,
    // even 1.0.
    if (j.is_number_unsigned())
    {
        // Without this limit, 9223372036854775808 would turn negative in the cast.
        if (j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
            return false;
        out = int64_t(j.get<uint64_t>());
        return true;
    }
    if (!j.is_number_integer())
        return false;
    out = j.get<int64_t>();
    return true;
}

bool ReadNonNegative(const json& j, int64_t& out) { return ReadInt64(j, out) && out >= 0; }

bool ReadCounter(const json& j, uint32_t& out)
{
    int64_t value = 0;
    // The upper limit keeps the cast below from wrapping: 4294967296 would otherwise become
    // counter 0.
    if (!ReadNonNegative(j, value) || value > int64_t(std::numeric_limits<uint32_t>::max()))
        return false;
    out = uint32_t(value);
    return true;
}

bool ReadKey(const std::string& key) { return !key.empty() && key.size() <= kMaxKeyLength; }

// [value, ms, counter, device]
template <typename ReadValue>
bool ReadStamped(const json& item, ReadValue&& readValue, CloudStamp& stamp)
{
    // The array and size tests must come before any indexing. readValue stores the value through
    // its own capture, so after a later failure the caller's entry is partly filled and has to be
    // dropped.
    if (!item.is_array() || item.size() != 4 || !readValue(item[0]))
        return false;
    if (!ReadNonNegative(item[1], stamp.ms) || !ReadCounter(item[2], stamp.counter) || !item[3].is_string())
        return false;
    stamp.device = item[3].get<std::string>();
    return IsValidDeviceId(stamp.device);
}

// The deepest nesting a device file has is 6; anything deeper is refused before parsing, so
// no recursive step (parse, dump, destruction) can run out of stack on a hostile file.
bool NestingWithin(std::string_view text, int limit)
{
    // Counts open brackets in one pass without parsing. Brackets inside strings do not count, so
    // the scan follows string boundaries as well.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (inString)
        {
            // A backslash also skips the character after it, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
        {
            if (++depth > limit)
                return false;
        }
        else if (c == '}' || c == ']')
            --depth;
    }
    return true;
}

DeviceFileResult Fail(DeviceFileStatus status, std::string reason)
{
    DeviceFileResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// Fills a local record and hands it over only when the whole body has passed. One bad entry
// refuses the file, rather than leaving a record with some values silently absent.
DeviceFileResult ReadBody(const json& body, std::string_view expectedDevice)
{
    auto foreign = [](std::string reason) { return Fail(DeviceFileStatus::Foreign, std::move(reason)); };
    if (!body.is_object())
        return foreign("the body is not an object");
    DeviceRecord record;
    auto device = body.find("device");
    // The type is tested before the value is taken, because the library throws when asked for a
    // string from anything else.
    if (device == body.end() || !device->is_string() || !IsValidDeviceId(device->get<std::string>()))
        return foreign("no valid device id");
    record.device = device->get<std::string>();
    // An empty expectedDevice switches this test off. With a name given, a file copied under
    // another device's name is refused and cannot pass for that device.
    if (!expectedDevice.empty() && record.device != expectedDevice)
        return foreign("the file is named for device '" + std::string(expectedDevice) + "' but holds device '" +
                       record.device + "'");
    auto sequence = body.find("sequence");
    int64_t seq = 0;
    if (sequence == body.end() || !ReadNonNegative(*sequence, seq))
        return foreign("no valid sequence number");
    record.sequence = uint64_t(seq);
    auto clock = body.find("clock");
    if (clock == body.end() || !clock->is_array() || clock->size() != 2 || !ReadNonNegative((*clock)[0], record.clockMs) ||
        !ReadCounter((*clock)[1], record.clockCounter))
        return foreign("no valid clock");

    // Gives null for a section that is missing, not an object, or over the entry limit. An empty
    // object is fine: a new device has nothing to list.
    auto section = [&](const char* name) -> const json* {
        auto it = body.find(name);
        return it != body.end() && it->is_object() && it->size() <= kMaxEntries ? &*it : nullptr;
    };
    const json* strings = section("strings");
    const json* ints = section("ints");
    const json* currencies = section("currencies");
    if (!strings || !ints || !currencies)
        return foreign("a section is missing or too large");
    for (const auto& [key, item] : strings->items())
    {
        StampedString entry;
        // The length is checked through a reference, before the string is copied.
        auto readValue = [&](const json& v) {
            if (!v.is_string() || v.get_ref<const std::string&>().size() > kMaxValueLength)
                return false;
            entry.value = v.get<std::string>();
            return true;
        };
        // The reason quotes at most kMaxKeyLength characters, since the key itself may be what is
        // too long.
        if (!ReadKey(key) || !ReadStamped(item, readValue, entry.stamp))
            return foreign("the string value '" + key.substr(0, kMaxKeyLength) + "' is not valid");
        record.strings.emplace(key, std::move(entry));
    }
    for (const auto& [key, item] : ints->items())
    {
        StampedInt entry;
        auto readValue = [&](const json& v) { return ReadInt64(v, entry.value); };
        if (!ReadKey(key) || !ReadStamped(item, readValue, entry.stamp))
            return foreign("the integer value '" + key.substr(0, kMaxKeyLength) + "' is not valid");
        record.ints.emplace(key, std::move(entry));
    }
    for (const auto& [key, perDevice] : currencies->items())
    {
        if (!ReadKey(key) || !perDevice.is_object() || perDevice.size() > kMaxCounterSlots)
            return foreign("the currency '" + key.substr(0, kMaxKeyLength) + "' is not valid");
        // A currency without slots still gets its entry, which CurrencyTotal reads as 0.
        auto& devices = record.currencies[key];
        for (const auto& [id, pair] : perDevice.items())
        {
            CurrencyCounters counters;
            // Counters only grow from zero, so a negative one cannot be genuine, and the merge by
            // maximum relies on that.
            if (!IsValidDeviceId(id) || !pair.is_array() || pair.size() != 2 || !ReadNonNegative(pair[0], counters.additions) ||
                !ReadNonNegative(pair[1], counters.subtractions))
                return foreign("the currency '" + key + "' has invalid counters");
            devices.emplace(id, counters);
        }
    }
    DeviceFileResult result;
    result.status = DeviceFileStatus::Ok;
    result.record = std::move(record);
    return result;
}

} // namespace

std::string Encode(const DeviceRecord& record)
{
    std::string body = BodyJson(record).dump();
    json file = json::object();
    file["schema"] = kSchema;
    file["length"] = body.size();
    file["sha256"] = Sha256Hex(body);
    // The body goes in as the exact text the hash covers.
    std::string head = file.dump();
    // Drops the closing brace so the body can follow as one more member: {"a":1} becomes
    // {"a":1,"body":...}. The envelope itself is not covered by the hash.
    head.pop_back();
    return head + ",\"body\":" + body + "}\n";
}

DeviceFileResult Decode(std::string_view text, std::string_view expectedDevice)
{
    // The order of checks matters: the size limit bounds the nesting scan, and the nesting limit
    // bounds the recursion of what follows.
    if (text.size() > kMaxBytes)
        return Fail(DeviceFileStatus::TooLarge, "larger than " + std::to_string(kMaxBytes) + " bytes");
    if (!NestingWithin(text, 8))
        return Fail(DeviceFileStatus::Foreign, "nested deeper than a device file");
    // The final false turns exceptions off, so bad text gives a discarded value instead of a
    // throw.
    json file = json::parse(text.begin(), text.end(), nullptr, false);
    if (file.is_discarded())
        return Fail(DeviceFileStatus::NotJson, "not a complete JSON document (torn or damaged)");
    if (!file.is_object())
        return Fail(DeviceFileStatus::Foreign, "not a device file");
    auto schema = file.find("schema");
    int64_t schemaNumber = 0;
    if (schema == file.end() || !ReadInt64(*schema, schemaNumber) || schemaNumber < 1)
        return Fail(DeviceFileStatus::Foreign, "no schema number");
    // Tested before the body is looked at, because a newer schema may lay it out differently. The
    // file is then reported as newer, not as damaged.
    if (schemaNumber > kSchema)
        return Fail(DeviceFileStatus::FutureSchema,
                    "schema " + std::to_string(schemaNumber) + " is newer than this game's " + std::to_string(kSchema));
    auto body = file.find("body");
    auto length = file.find("length");
    auto hash = file.find("sha256");
    if (body == file.end() || length == file.end() || hash == file.end() || !hash->is_string())
        return Fail(DeviceFileStatus::Foreign, "no body, length or hash");
    // The hash covers the compact text, so the parsed body is dumped again instead of slicing the
    // input. Added whitespace or reordered keys still pass, while a changed value does not.
    std::string canonical = body->dump();
    int64_t declared = 0;
    if (!ReadInt64(*length, declared) || declared != int64_t(canonical.size()))
        return Fail(DeviceFileStatus::Damaged, "the body's length does not match");
    if (hash->get_ref<const std::string&>() != Sha256Hex(canonical))
        return Fail(DeviceFileStatus::Damaged, "the body's hash does not match");
    return ReadBody(*body, expectedDevice);
}

DeviceFileResult Decode(std::span<const uint8_t> bytes, std::string_view expectedDevice)
{
    // Looks at the bytes in place, without a copy, so both overloads share one set of checks.
    return Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), expectedDevice);
}

} // namespace DeviceFile

} // namespace Engine
