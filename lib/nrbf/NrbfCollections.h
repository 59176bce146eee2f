#pragma once
// How the .NET generic collections sit in the binary object format, for records that hold
// them: a List<T> is a class with `_items` (the backing array: its length is the capacity),
// `_size` and `_version`; a Dictionary<K,V> has `Version`, `Comparer`, `HashSize` and, once
// added to, `KeyValuePairs`. We always write a collection as one built by successive additions.
#include "lib/nrbf/NrbfDocument.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Vireo::NrbfCollections
{

inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kInt32 = "System.Int32";

/// "Name[[Arg1, Library1],[Arg2, Library2]]": a closed generic type's name as the format spells it.
std::string GenericName(std::string_view genericName, std::initializer_list<std::string_view> qualifiedArguments);
/// "Type, Library": a type argument of a generic name.
std::string Qualified(std::string_view typeName, std::string_view library);

/// Capacity of a List after `count` successive additions: 0 when empty, then 4, 8, 16, ...
std::int32_t ListCapacity(std::int32_t count);
/// Bucket count of a Dictionary after `count` successive additions; 0 when never added to.
std::int32_t DictionaryHashSize(std::int32_t count);
/// The runtime's hash size for at least `min` buckets (its prime table, then odd primes beyond).
std::int32_t GetPrime(std::int32_t min);
/// The next hash size when a full table of `oldSize` grows.
std::int32_t ExpandPrime(std::int32_t oldSize);

/// The List object and its backing array, as added to a document.
struct ListParts
{
    std::uint32_t list { NrbfDocument::kNoObject };
    std::uint32_t items { NrbfDocument::kNoObject };
};

/// Adds a List of `size` items whose backing array is `items` (length = capacity, made by the
/// caller); sets `_size` = `_version` = `size`.
std::uint32_t AddList(NrbfDocument& document, std::string_view listClassName, const NrbfTypeInfo& itemsType,
                      std::uint32_t items, std::int32_t size);

struct DictionaryParts
{
    std::uint32_t dictionary { NrbfDocument::kNoObject };
    std::uint32_t pairs { NrbfDocument::kNoObject }; // none when the dictionary is empty
};

/// Adds a Dictionary of `count` entries built by additions, with its default comparer; the
/// caller fills the `pairs` array (a binary array of `pairClassName` value objects).
DictionaryParts AddDictionary(NrbfDocument& document, std::string_view dictionaryClassName,
                              std::string_view comparerClassName, std::string_view pairClassName, std::int32_t count);

/// A List read back: its items up to `_size` (the items past it are ignored).
struct ListView
{
    bool isNull { true };
    std::uint32_t items { NrbfDocument::kNoObject };
    std::span<const NrbfValue> values;
};

/// Reads a value that must be null or a List whose backing array has that shape. False, with
/// `error` set, for anything else (a size past the capacity, another class, ...).
bool ReadList(const NrbfDocument& document, const NrbfValue& value, NrbfArrayShape itemsShape, ListView& out,
              std::string& error);

struct DictionaryView
{
    bool isNull { true };
    std::span<const NrbfValue> pairs; // value objects with members "key" and "value"
};

bool ReadDictionary(const NrbfDocument& document, const NrbfValue& value, DictionaryView& out, std::string& error);

} // namespace Vireo::NrbfCollections
