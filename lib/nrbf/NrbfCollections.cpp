/*
 * Builds and reads the object graphs of .NET lists and dictionaries inside an NrbfDocument. To
 * write a list, the caller makes a backing array as long as ListCapacity says and passes it to
 * AddList; AddDictionary makes its own pairs array and returns it for the caller to fill. The size
 * functions replay growth one step at a time, so the stored sizes match a collection filled by
 * single additions. The readers check class and array shape, then return spans over the document's
 * own values, so the document must outlive the views.
 */
#include "lib/nrbf/NrbfCollections.h"

#include <algorithm>
#include <array>

namespace Vireo::NrbfCollections
{

namespace
{

// The runtime's table of hash sizes; past its end the next suitable odd prime is computed.
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369,
};
// GetPrime passes over a computed prime when the number just below it is a multiple of this.
constexpr std::int32_t kHashPrime = 101;
// ExpandPrime stops at this size when doubling would go past it.
constexpr std::int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;
constexpr std::int32_t kMaxArrayLength = 0x7FEFFFFF;

// Tries odd divisors up to the square root. The divisor is 64-bit because its square can pass the
// 32-bit limit for large candidates: 46341 squared is already too big.
bool IsPrime(std::int32_t candidate)
{
    if ((candidate & 1) == 0)
        return candidate == 2;
    for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
    {
        if (candidate % divisor == 0)
            return false;
    }
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool IsArrayOfShape(const NrbfDocument& document, std::uint32_t object, NrbfArrayShape shape)
{
    const NrbfObject& o = document.Object(object);
    if (o.kind != NrbfObject::Kind::Array)
        return false;
    if (shape == NrbfArrayShape::Binary)
    {
        // An array of structs: a one-dimensional binary array (or, from other writers, an object array).
        return (o.shape == NrbfArrayShape::Binary && o.rank == 1 &&
                (o.arrayType == NrbfBinaryArrayType::Single || o.arrayType == NrbfBinaryArrayType::SingleOffset)) ||
               o.shape == NrbfArrayShape::SingleObject;
    }
    // Other shapes must match exactly; only arrays of structs have an accepted alternative.
    return o.shape == shape;
}

} // namespace

// Each argument gets its own brackets because a qualified name contains commas itself, which would
// otherwise look like separators between arguments.
std::string GenericName(std::string_view genericName, std::initializer_list<std::string_view> qualifiedArguments)
{
    std::string name(genericName);
    name.push_back('[');
    bool first = true;
    for (std::string_view argument : qualifiedArguments)
    {
        if (!first)
            name.push_back(',');
        first = false;
        name.push_back('[');
        name.append(argument);
        name.push_back(']');
    }
    name.push_back(']');
    return name;
}

std::string Qualified(std::string_view typeName, std::string_view library)
{
    std::string name(typeName);
    name.append(", ");
    name.append(library);
    return name;
}

std::int32_t ListCapacity(std::int32_t count)
{
    if (count <= 0)
        return 0;
    // Doubles from 4, so 5 items give 8 and 9 give 16. The sum is 64-bit because doubling
    // 1073741824 would overflow 32 bits before the limit is applied.
    std::int64_t capacity = 4;
    while (capacity < count)
        capacity = std::min<std::int64_t>(capacity * 2, kMaxArrayLength);
    return static_cast<std::int32_t>(std::max<std::int64_t>(capacity, count));
}

std::int32_t GetPrime(std::int32_t min)
{
    // Relies on the table being in ascending order: the first entry that is large enough is also
    // the smallest. A minimum of 0 gives 3.
    for (std::int32_t prime : kPrimes)
    {
        if (prime >= min)
            return prime;
    }
    // Setting the lowest bit makes the start odd, so steps of 2 visit only odd numbers. Doubling
    // the last table entry, 7199369, starts the search at 14398739.
    for (std::int64_t i = min | 1; i < 0x7FFFFFFF; i += 2)
    {
        const auto candidate = static_cast<std::int32_t>(i);
        if (IsPrime(candidate) && (candidate - 1) % kHashPrime != 0)
            return candidate;
    }
    return min;
}

// Doubles first and then rounds up to a prime: 3 becomes 6 and gives 7, and 7 becomes 14 and gives
// 17.
std::int32_t ExpandPrime(std::int32_t oldSize)
{
    const std::int64_t newSize = 2 * static_cast<std::int64_t>(oldSize);
    if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize)
        return kMaxPrimeArrayLength;
    return GetPrime(static_cast<std::int32_t>(std::min<std::int64_t>(newSize, 0x7FFFFFFF)));
}

// Follows the growth from the first size instead of asking GetPrime for the count directly, as the
// two differ. For 10 entries the sizes run 3, 7, 17, while GetPrime(10) is 11. A table grows only
// when full, so 3 entries still fit in 3 and the fourth brings 7.
std::int32_t DictionaryHashSize(std::int32_t count)
{
    if (count <= 0)
        return 0;
    std::int32_t size = GetPrime(0);
    while (size < count)
        size = ExpandPrime(size);
    return size;
}

std::uint32_t AddList(NrbfDocument& document, std::string_view listClassName, const NrbfTypeInfo& itemsType,
                      std::uint32_t items, std::int32_t size)
{
    // The order here fixes the indices used to fill the values below; change both together.
    const NrbfMemberSpec members[] = {
        { "_items", itemsType },
        { "_size", NrbfDocument::PrimitiveType(NrbfPrimitiveType::Int32) },
        { "_version", NrbfDocument::PrimitiveType(NrbfPrimitiveType::Int32) },
    };
    const std::uint32_t cls = document.AddClass(listClassName, -1, members);
    const std::uint32_t list = document.AddClassObject(cls, false);
    std::span<NrbfValue> values = document.Values(list);
    values[0] = NrbfValue::Object(items);
    values[1] = NrbfValue::Int32(size);
    values[2] = NrbfValue::Int32(size); // one version step per addition
    return list;
}

DictionaryParts AddDictionary(NrbfDocument& document, std::string_view dictionaryClassName,
                              std::string_view comparerClassName, std::string_view pairClassName, std::int32_t count)
{
    DictionaryParts parts;
    // The default comparer is one shared instance per key type, so dictionaries share it.
    std::uint32_t comparer = NrbfDocument::kNoObject;
    // Matches by class name and by having no values. A second dictionary with the same comparer
    // class then refers to the object the first one added.
    for (std::uint32_t i = 0; i < document.ObjectCount(); ++i)
    {
        if (document.ObjectClassName(i) == comparerClassName && document.Values(i).empty())
        {
            comparer = i;
            break;
        }
    }
    if (comparer == NrbfDocument::kNoObject)
        comparer = document.AddClassObject(document.AddClass(comparerClassName, -1, {}), false);

    const NrbfTypeInfo int32Type = NrbfDocument::PrimitiveType(NrbfPrimitiveType::Int32);
    const NrbfTypeInfo comparerType = document.SystemClassType(comparerClassName);
    std::uint32_t cls = 0;
    if (count > 0)
    {
        // The member is declared with the array type's name, the pair class followed by "[]",
        // while the array itself is later added with the pair class as its element type.
        const NrbfTypeInfo pairsType = document.SystemClassType(std::string(pairClassName) + "[]");
        const NrbfMemberSpec members[] = {
            { "Version", int32Type },
            { "Comparer", comparerType },
            { "HashSize", int32Type },
            { "KeyValuePairs", pairsType },
        };
        cls = document.AddClass(dictionaryClassName, -1, members);
    }
    else
    {
        // A dictionary never added to has no buckets, and then no pairs member at all.
        const NrbfMemberSpec members[] = {
            { "Version", int32Type },
            { "Comparer", comparerType },
            { "HashSize", int32Type },
        };
        cls = document.AddClass(dictionaryClassName, -1, members);
    }
    parts.dictionary = document.AddClassObject(cls, false);
    // The array has exactly one place per entry, unlike a list's backing array, which has spare
    // places up to the capacity.
    if (count > 0)
        parts.pairs = document.AddArray(NrbfArrayShape::Binary, document.SystemClassType(pairClassName),
                                        static_cast<std::uint32_t>(count));
    // Taken after the pairs array has been added, so no object is added while the span is in use.
    std::span<NrbfValue> values = document.Values(parts.dictionary);
    // The version equals the count, one step per addition. With 4 entries, Version is 4 and
    // HashSize is 7.
    values[0] = NrbfValue::Int32(count);
    values[1] = NrbfValue::Object(comparer);
    values[2] = NrbfValue::Int32(DictionaryHashSize(count));
    if (count > 0)
        values[3] = NrbfValue::Object(parts.pairs);
    return parts;
}

bool ReadList(const NrbfDocument& document, const NrbfValue& value, NrbfArrayShape itemsShape, ListView& out,
              std::string& error)
{
    // Reset first, so a failed read leaves the same null view as a null list. Only the return
    // value tells the two apart.
    out = ListView {};
    if (value.kind == NrbfValue::Kind::Null)
        return true;
    // Only the start of the name is compared, because the type arguments follow it. The element
    // type is not checked here, so the caller must check the items' kinds.
    if (value.kind != NrbfValue::Kind::Object ||
        !StartsWith(document.ObjectClassName(value.object), "System.Collections.Generic.List`1"))
    {
        error = "A list member does not hold a list.";
        return false;
    }
    const NrbfValue* items = document.FindMember(value.object, "_items");
    const NrbfValue* size = document.FindMember(value.object, "_size");
    if (!items || !size || items->kind != NrbfValue::Kind::Object || !size->IsInt32() ||
        !IsArrayOfShape(document, items->object, itemsShape))
    {
        error = "A list has no items array or no size of the expected kind.";
        return false;
    }
    const std::span<const NrbfValue> all = document.Values(items->object);
    // The size may be smaller than the backing array but not larger: with 8 places, 5 is accepted
    // and gives the first five values, while 9 or a negative size is refused.
    if (size->AsInt32() < 0 || static_cast<std::size_t>(size->AsInt32()) > all.size())
    {
        error = "A list's size is outside its items array.";
        return false;
    }
    out.isNull = false;
    out.items = items->object;
    out.values = all.first(static_cast<std::size_t>(size->AsInt32()));
    return true;
}

bool ReadDictionary(const NrbfDocument& document, const NrbfValue& value, DictionaryView& out, std::string& error)
{
    out = DictionaryView {};
    if (value.kind == NrbfValue::Kind::Null)
        return true;
    if (value.kind != NrbfValue::Kind::Object ||
        !StartsWith(document.ObjectClassName(value.object), "System.Collections.Generic.Dictionary`2"))
    {
        error = "A map member does not hold a dictionary.";
        return false;
    }
    // Set before the pairs are looked up, so a dictionary without pairs, or with null ones, reads
    // as present but empty and not as null.
    out.isNull = false;
    const NrbfValue* pairs = document.FindMember(value.object, "KeyValuePairs");
    if (!pairs || pairs->kind == NrbfValue::Kind::Null)
        return true;
    if (pairs->kind != NrbfValue::Kind::Object || !IsArrayOfShape(document, pairs->object, NrbfArrayShape::Binary))
    {
        error = "A dictionary's pairs are not an array.";
        return false;
    }
    // Gives the whole array, with no size member to shorten it. Neither the entries' members nor
    // repeated keys are checked here, and the stored HashSize is not read.
    out.pairs = document.Values(pairs->object);
    return true;
}

} // namespace Vireo::NrbfCollections
