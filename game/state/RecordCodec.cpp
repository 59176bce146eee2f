// The stored records as object graphs: class names, member names and member order are the
// stored form, and collections are laid out as the .NET runtime lays out lists and maps.
#include "game/state/CharacterData.h"
#include "game/state/ShopRandomItem.h"
#include "game/state/UserSaveData.h"
#include "lib/nrbf/NrbfCollections.h"
#include "lib/nrbf/NrbfDocument.h"
#include "platform/engine/Format.h"

#include <string_view>

namespace Plume
{

namespace
{

using Vireo::NrbfArrayShape;
using Vireo::NrbfDocument;
using Vireo::NrbfMemberSpec;
using Vireo::NrbfPrimitiveType;
using Vireo::NrbfValue;
namespace Collections = Vireo::NrbfCollections;

// Stored both as the library of the Plume classes and inside the generic type names below. The
// .NET runtime resolves types by this text, so it must stay as it is for that side to load the
// records.
constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Reading compares these names exactly with the class names in the document. They are data, not
// references to the C++ types: renaming a C++ type must leave them alone, or records already
// stored are refused.
constexpr std::string_view kCharacterData = "Plume.CharacterData";
constexpr std::string_view kUserSaveData = "Plume.UserSaveData";
constexpr std::string_view kPosition = "Plume.Position";
constexpr std::string_view kMessage = "Plume.Message";
constexpr std::string_view kShopRandomItem = "Plume.ShopRandomItem";

// Full names of the generic types, with each argument qualified by its library. Where a member
// holds a list or map, the writers use one string both to declare the member and to name the
// object put there, so the two agree. Fields initialise in declaration order, so int32 must stay
// ahead of the names built from it.
struct TypeNames
{
    std::string int32 = Collections::Qualified(Collections::kInt32, Collections::kCoreLibrary);
    std::string listInt32 = Collections::GenericName("System.Collections.Generic.List`1", { int32 });
    std::string listPosition = Collections::GenericName("System.Collections.Generic.List`1",
                                                        { Collections::Qualified(kPosition, kLibrary) });
    std::string listMessage = Collections::GenericName("System.Collections.Generic.List`1",
                                                       { Collections::Qualified(kMessage, kLibrary) });
    std::string comparerInt32 =
        Collections::GenericName("System.Collections.Generic.GenericEqualityComparer`1", { int32 });
    std::string dictionaryInt32Int32 =
        Collections::GenericName("System.Collections.Generic.Dictionary`2", { int32, int32 });
    std::string pairInt32Int32 = Collections::GenericName("System.Collections.Generic.KeyValuePair`2", { int32, int32 });
    std::string dictionaryReservations = Collections::GenericName(
        "System.Collections.Generic.Dictionary`2", { int32, Collections::Qualified(kShopRandomItem, kLibrary) });
    std::string pairReservations = Collections::GenericName(
        "System.Collections.Generic.KeyValuePair`2", { int32, Collections::Qualified(kShopRandomItem, kLibrary) });
};

// Built on the first call and shared from then on, so the names are not composed again for each
// record.
const TypeNames& Names()
{
    static const TypeNames names;
    return names;
}

const Vireo::NrbfTypeInfo kInt32Type = NrbfDocument::PrimitiveType(NrbfPrimitiveType::Int32);
const Vireo::NrbfTypeInfo kSingleType = NrbfDocument::PrimitiveType(NrbfPrimitiveType::Single);

// ---- writing ----

std::uint32_t AddInt32List(NrbfDocument& document, const std::vector<std::int32_t>& values)
{
    // Two lengths are stored: the capacity of the backing array and the list's own size. If
    // ListCapacity gives 8 for five values, slots 0 to 4 are filled, slots 5 to 7 stay as AddArray
    // made them, and the size 5 tells where the list ends.
    const auto size = static_cast<std::int32_t>(values.size());
    const std::uint32_t items = document.AddArray(NrbfArrayShape::SinglePrimitive, kInt32Type,
                                                  static_cast<std::uint32_t>(Collections::ListCapacity(size)));
    std::span<NrbfValue> slots = document.Values(items);
    for (std::size_t i = 0; i < values.size(); ++i)
        slots[i] = NrbfValue::Int32(values[i]);
    return Collections::AddList(document, Names().listInt32, NrbfDocument::PrimitiveArrayType(NrbfPrimitiveType::Int32),
                                items, size);
}

// A list of structs: its backing array holds every slot of the capacity, default structs past the size.
template <typename T, typename Fill>
std::uint32_t AddStructList(NrbfDocument& document, std::int32_t library, std::string_view listName,
                            std::string_view elementName, std::uint32_t elementClass, const std::vector<T>& values,
                            Fill fill)
{
    const auto size = static_cast<std::int32_t>(values.size());
    const auto capacity = static_cast<std::uint32_t>(Collections::ListCapacity(size));
    const std::uint32_t items =
        document.AddArray(NrbfArrayShape::Binary, document.ClassType(elementName, library), capacity);
    // Unlike the integer list, the tail is filled explicitly, because an array of structs has no
    // null elements. With two values and a capacity of four, elements 2 and 3 are written from T
    // {}.
    for (std::uint32_t i = 0; i < capacity; ++i)
    {
        const std::uint32_t element = document.AddClassObject(elementClass, true);
        fill(document, document.Values(element), i < values.size() ? values[i] : T {});
        // The array's slots are fetched again on each turn, so no span of them is held while
        // AddClassObject adds to the document.
        document.Values(items)[i] = NrbfValue::Object(element);
    }
    std::string arrayName(elementName);
    arrayName.append("[]");
    return Collections::AddList(document, listName, document.ClassType(arrayName, library), items, size);
}

// ---- reading ----

struct ReadContext
{
    // Both fields are references, so the context must not outlive the document or the caller's
    // error string. The bool methods return false at the first mismatch, which lets calls be
    // chained with && and keeps the first message as the one reported.
    const NrbfDocument& document;
    std::string& error;

    bool Fail(std::string message)
    {
        error = std::move(message);
        return false;
    }

    // Lookup goes by name, so reading does not rely on member positions, whereas the writers below
    // fill slots by index. A null result means that the error is already set, and callers need
    // only return false.
    const NrbfValue* Member(std::uint32_t object, std::string_view name)
    {
        const NrbfValue* value = document.FindMember(object, name);
        if (!value)
            Fail(Engine::Format("{0} has no member {1}.", document.ObjectClassName(object), name));
        return value;
    }

    bool Int32(std::uint32_t object, std::string_view name, std::int32_t& out)
    {
        const NrbfValue* value = Member(object, name);
        if (!value)
            return false;
        // The kind is tested before the value is taken and nothing is converted: a stored float,
        // for example, is refused. On failure `out` keeps its former value.
        if (!value->IsInt32())
            return Fail(Engine::Format("{0}.{1} is not a 32-bit integer.", document.ObjectClassName(object), name));
        out = value->AsInt32();
        return true;
    }

    bool Single(std::uint32_t object, std::string_view name, float& out)
    {
        const NrbfValue* value = Member(object, name);
        if (!value)
            return false;
        if (!value->IsSingle())
            return Fail(Engine::Format("{0}.{1} is not a single float.", document.ObjectClassName(object), name));
        out = value->AsSingle();
        return true;
    }

    bool String(std::uint32_t object, std::string_view name, std::optional<std::string>& out)
    {
        const NrbfValue* value = Member(object, name);
        if (!value)
            return false;
        // Null is a valid string here and becomes an empty optional, which keeps it apart from a
        // text of length zero.
        if (value->kind == NrbfValue::Kind::Null)
        {
            out.reset();
            return true;
        }
        if (value->kind != NrbfValue::Kind::String)
            return Fail(Engine::Format("{0}.{1} is not a string.", document.ObjectClassName(object), name));
        out.emplace(document.Text(value->text));
        return true;
    }

    /// The object of a struct element or member, which must be of that class.
    bool Struct(const NrbfValue& value, std::string_view className, std::uint32_t& out)
    {
        // The kind is tested first, since value.object has meaning only for an object. The class
        // name must match in full.
        if (value.kind != NrbfValue::Kind::Object || document.ObjectClassName(value.object) != className)
            return Fail(Engine::Format("An element is not a {0}.", className));
        out = value.object;
        return true;
    }

    /// A key-value pair element of a map (its generic arguments are checked through its members).
    bool Pair(const NrbfValue& value, std::uint32_t& out)
    {
        if (value.kind != NrbfValue::Kind::Object ||
            !document.ObjectClassName(value.object).starts_with("System.Collections.Generic.KeyValuePair`2"))
            return Fail("A map entry is not a key-value pair.");
        out = value.object;
        return true;
    }

    bool Root(std::string_view className)
    {
        const std::string_view root = document.ObjectClassName(document.Root());
        if (root != className)
            return Fail(Engine::Format("The root is {0}, not {1}.", root.empty() ? "an array" : root, className));
        return true;
    }

    bool Int32List(std::uint32_t object, std::string_view name, std::optional<std::vector<std::int32_t>>& out)
    {
        // Member has set the error for a missing member, and ReadList is handed `error` for its
        // own failures. Null turns into an empty optional and an empty list into an empty vector,
        // so the two stay distinct.
        const NrbfValue* value = Member(object, name);
        Collections::ListView list;
        if (!value || !Collections::ReadList(document, *value, NrbfArrayShape::SinglePrimitive, list, error))
            return false;
        if (list.isNull)
        {
            out.reset();
            return true;
        }
        // SinglePrimitive says only that the array holds primitives of one type, so the type
        // itself must be checked before AsInt32 is applied to the items.
        if (document.Object(list.items).elementType.primitive != NrbfPrimitiveType::Int32)
            return Fail(Engine::Format("{0} is not a list of 32-bit integers.", name));
        out.emplace();
        out->reserve(list.values.size());
        for (const NrbfValue& item : list.values)
            out->push_back(item.AsInt32());
        return true;
    }

    // Turns each element object into a T through readOne, which receives this context for its
    // member reads. The loop appends as it goes, so a bad third element leaves the first two in
    // `out` along with the false result; callers must not use the vector then.
    template <typename T, typename ReadOne>
    bool StructList(std::uint32_t object, std::string_view name, std::string_view elementName,
                    std::optional<std::vector<T>>& out, ReadOne readOne)
    {
        const NrbfValue* value = Member(object, name);
        Collections::ListView list;
        if (!value || !Collections::ReadList(document, *value, NrbfArrayShape::Binary, list, error))
            return false;
        if (list.isNull)
        {
            out.reset();
            return true;
        }
        out.emplace();
        out->reserve(list.values.size());
        for (const NrbfValue& item : list.values)
        {
            std::uint32_t element = 0;
            T one {};
            if (!Struct(item, elementName, element) || !readOne(*this, element, one))
                return false;
            out->push_back(std::move(one));
        }
        return true;
    }

    bool ReadPosition(std::uint32_t object, Position& out)
    {
        return Int32(object, "m_uID", out.m_uID) && Single(object, "m_fX", out.m_fX) && Single(object, "m_fY", out.m_fY);
    }

    // The spelling m_szMesssage, with three s, is the stored member name. Changing it here or in
    // the writer alone breaks the lookup, and changing both refuses records already stored.
    bool ReadMessage(std::uint32_t object, Message& out)
    {
        return Int32(object, "m_uID", out.m_uID) && String(object, "m_szMesssage", out.m_szMesssage);
    }

    bool ReadShopRandomItem(std::uint32_t object, ShopRandomItem& out)
    {
        return Int32(object, "m_iID", out.m_iID) && Int32(object, "m_iOption", out.m_iOption);
    }
};

} // namespace

} // namespace Plume

using namespace Plume;

void Vireo::NrbfCodec<CharacterData>::Write(const CharacterData& value, NrbfDocument& document)
{
    const TypeNames& names = Names();
    const std::int32_t library = document.AddLibrary(kLibrary);
    // The position in this table is the slot index used below: 0 skin index, 1 equipped models, 2
    // positions, 3 messages. Reordering or inserting a row means renumbering the Values(root)
    // writes, and it changes the stored form.
    const NrbfMemberSpec rootMembers[] = {
        { "m_iSkinIndex", kInt32Type },
        { "m_listEquippedModelUIDs", document.SystemClassType(names.listInt32) },
        { "m_lstModelPositions", document.SystemClassType(names.listPosition) },
        { "m_lstModelMessages", document.SystemClassType(names.listMessage) },
    };
    const std::uint32_t root = document.AddClassObject(document.AddClass(kCharacterData, library, rootMembers), false);
    document.SetRoot(root);
    document.Values(root)[0] = NrbfValue::Int32(value.m_iSkinIndex);
    // An absent list adds no object and its slot stays as created; a present but empty one is
    // still written, as a list of size 0.
    if (value.m_listEquippedModelUIDs)
    {
        const std::uint32_t list = AddInt32List(document, *value.m_listEquippedModelUIDs);
        document.Values(root)[1] = NrbfValue::Object(list);
    }
    if (value.m_lstModelPositions)
    {
        const NrbfMemberSpec members[] = {
            { "m_uID", kInt32Type },
            { "m_fX", kSingleType },
            { "m_fY", kSingleType },
        };
        // One class definition serves every element, the filler ones included, and it is added
        // only when there is a list to use it.
        const std::uint32_t cls = document.AddClass(kPosition, library, members);
        const std::uint32_t list =
            AddStructList(document, library, names.listPosition, kPosition, cls, *value.m_lstModelPositions,
                          [](NrbfDocument&, std::span<NrbfValue> slots, const Position& p)
                          {
                              // Slots follow the member table above: model 7 at (1.5, 2) fills
                              // them with 7, 1.5 and 2.
                              slots[0] = NrbfValue::Int32(p.m_uID);
                              slots[1] = NrbfValue::Single(p.m_fX);
                              slots[2] = NrbfValue::Single(p.m_fY);
                          });
        document.Values(root)[2] = NrbfValue::Object(list);
    }
    if (value.m_lstModelMessages)
    {
        const NrbfMemberSpec members[] = {
            { "m_uID", kInt32Type },
            { "m_szMesssage", NrbfDocument::StringType() },
        };
        const std::uint32_t cls = document.AddClass(kMessage, library, members);
        const std::uint32_t list =
            AddStructList(document, library, names.listMessage, kMessage, cls, *value.m_lstModelMessages,
                          [](NrbfDocument& doc, std::span<NrbfValue> slots, const Message& m)
                          {
                              slots[0] = NrbfValue::Int32(m.m_uID);
                              // Without a text the slot stays as created, which also covers the
                              // default messages that pad the array. A present text is first added
                              // to the document, and the slot refers to it through what AddText
                              // returned.
                              if (m.m_szMesssage)
                                  slots[1] = NrbfValue::String(doc.AddText(*m.m_szMesssage));
                          });
        document.Values(root)[3] = NrbfValue::Object(list);
    }
}

bool Vireo::NrbfCodec<CharacterData>::Read(const NrbfDocument& document, CharacterData& value, std::string& error)
{
    ReadContext read { document, error };
    const std::uint32_t root = document.Root();
    // The chain reads straight into `value` and stops at the first failure. If the positions are
    // bad, the skin index and the equipped list have already been replaced, so after a false
    // result `value` must be discarded.
    return read.Root(kCharacterData) && read.Int32(root, "m_iSkinIndex", value.m_iSkinIndex) &&
           read.Int32List(root, "m_listEquippedModelUIDs", value.m_listEquippedModelUIDs) &&
           read.StructList(root, "m_lstModelPositions", kPosition, value.m_lstModelPositions,
                           [](ReadContext& r, std::uint32_t o, Position& p) { return r.ReadPosition(o, p); }) &&
           read.StructList(root, "m_lstModelMessages", kMessage, value.m_lstModelMessages,
                           [](ReadContext& r, std::uint32_t o, Message& m) { return r.ReadMessage(o, m); });
}

void Vireo::NrbfCodec<UserSaveData>::Write(const UserSaveData& value, NrbfDocument& document)
{
    const TypeNames& names = Names();
    const std::int32_t library = document.AddLibrary(kLibrary);
    const NrbfMemberSpec rootMembers[] = {
        { "m_listUserBagItemIDs", document.SystemClassType(names.listInt32) },
        { "m_dicUserDyeIDs", document.SystemClassType(names.dictionaryInt32Int32) },
    };
    const std::uint32_t root = document.AddClassObject(document.AddClass(kUserSaveData, library, rootMembers), false);
    document.SetRoot(root);
    if (value.m_listUserBagItemIDs)
    {
        const std::uint32_t list = AddInt32List(document, *value.m_listUserBagItemIDs);
        document.Values(root)[0] = NrbfValue::Object(list);
    }
    if (value.m_dicUserDyeIDs)
    {
        const auto& map = *value.m_dicUserDyeIDs;
        // AddDictionary is told the count and returns the map object together with its pair array;
        // the loop below fills that array.
        const Collections::DictionaryParts parts =
            Collections::AddDictionary(document, names.dictionaryInt32Int32, names.comparerInt32, names.pairInt32Int32,
                                       static_cast<std::int32_t>(map.Count()));
        // An empty map needs neither the pair class nor any pair, and parts.pairs is left alone.
        if (!map.Empty())
        {
            const NrbfMemberSpec members[] = { { "key", kInt32Type }, { "value", kInt32Type } };
            // KeyValuePair belongs to the runtime's core library, so -1 stands where the Plume
            // classes give their library.
            const std::uint32_t pairClass = document.AddClass(names.pairInt32Int32, -1, members);
            std::uint32_t i = 0;
            // Pairs are stored in the map's own iteration order: entries (3, 40) and (8, 41), met
            // in that order, become pairs 0 and 1.
            for (const auto& [key, dye] : map)
            {
                const std::uint32_t pair = document.AddClassObject(pairClass, true);
                document.Values(pair)[0] = NrbfValue::Int32(key);
                document.Values(pair)[1] = NrbfValue::Int32(dye);
                document.Values(parts.pairs)[i++] = NrbfValue::Object(pair);
            }
        }
        document.Values(root)[1] = NrbfValue::Object(parts.dictionary);
    }
}

bool Vireo::NrbfCodec<UserSaveData>::Read(const NrbfDocument& document, UserSaveData& value, std::string& error)
{
    ReadContext read { document, error };
    const std::uint32_t root = document.Root();
    if (!read.Root(kUserSaveData) || !read.Int32List(root, "m_listUserBagItemIDs", value.m_listUserBagItemIDs))
        return false;
    const NrbfValue* member = read.Member(root, "m_dicUserDyeIDs");
    Collections::DictionaryView map;
    if (!member || !Collections::ReadDictionary(document, *member, map, error))
        return false;
    if (map.isNull)
    {
        value.m_dicUserDyeIDs.reset();
        return true;
    }
    // The map is started afresh, so entries already in `value` neither mix with the stored ones
    // nor trip the duplicate check below.
    value.m_dicUserDyeIDs.emplace();
    value.m_dicUserDyeIDs->Reserve(map.pairs.size());
    for (const NrbfValue& item : map.pairs)
    {
        std::uint32_t pair = 0;
        std::int32_t key = 0, dye = 0;
        if (!read.Pair(item, pair) || !read.Int32(pair, "key", key) || !read.Int32(pair, "value", dye))
            return false;
        // The runtime refuses a map with a repeated key; so do we rather than pick one.
        if (!value.m_dicUserDyeIDs->Add(key, dye))
            return read.Fail(Engine::Format("m_dicUserDyeIDs holds key {0} twice.", key));
    }
    return true;
}

void Vireo::NrbfCodec<ShopReservations>::Write(const ShopReservations& value, NrbfDocument& document)
{
    const TypeNames& names = Names();
    const Collections::DictionaryParts parts =
        Collections::AddDictionary(document, names.dictionaryReservations, names.comparerInt32,
                                   names.pairReservations, static_cast<std::int32_t>(value.Count()));
    // The map itself is the root; no Plume class wraps it, unlike the two records above.
    document.SetRoot(parts.dictionary);
    // An empty map ends here, so no library or class is added for items that do not exist;
    // ShopRandomItem then appears only inside the generic type names.
    if (value.Empty())
        return;
    const std::int32_t library = document.AddLibrary(kLibrary);
    const NrbfMemberSpec itemMembers[] = { { "m_iID", kInt32Type }, { "m_iOption", kInt32Type } };
    const std::uint32_t itemClass = document.AddClass(kShopRandomItem, library, itemMembers);
    const NrbfMemberSpec pairMembers[] = { { "key", kInt32Type },
                                           { "value", document.ClassType(kShopRandomItem, library) } };
    const std::uint32_t pairClass = document.AddClass(names.pairReservations, -1, pairMembers);
    std::uint32_t i = 0;
    for (const auto& [slot, item] : value)
    {
        // Two objects are made for each reservation: the item, then the pair that refers to it. A
        // dye with id -100 and option 0 reserved at slot 2 gives the item (-100, 0) and a pair of
        // 2 and that item.
        const std::uint32_t itemObject = document.AddClassObject(itemClass, true);
        document.Values(itemObject)[0] = NrbfValue::Int32(item.m_iID);
        document.Values(itemObject)[1] = NrbfValue::Int32(item.m_iOption);
        const std::uint32_t pair = document.AddClassObject(pairClass, true);
        document.Values(pair)[0] = NrbfValue::Int32(slot);
        document.Values(pair)[1] = NrbfValue::Object(itemObject);
        document.Values(parts.pairs)[i++] = NrbfValue::Object(pair);
    }
}

bool Vireo::NrbfCodec<ShopReservations>::Read(const NrbfDocument& document, ShopReservations& value,
                                              std::string& error)
{
    ReadContext read { document, error };
    // The name is empty when the root is an array; both tests below then fail and the message says
    // so.
    const std::string_view rootName = document.ObjectClassName(document.Root());
    // Matched loosely: another runtime may name its core library with another version.
    if (!rootName.starts_with("System.Collections.Generic.Dictionary`2[[System.Int32,") ||
        rootName.find("[Plume.ShopRandomItem,") == std::string_view::npos)
        return read.Fail(Engine::Format("The root is {0}, not the reservation map.",
                                        rootName.empty() ? "an array" : rootName));
    Collections::DictionaryView map;
    if (!Collections::ReadDictionary(document, NrbfValue::Object(document.Root()), map, error))
        return false;
    // Cleared only once the root and the map layout have been accepted, so a foreign document
    // leaves `value` untouched. A bad entry further on leaves it partly filled.
    value.Clear();
    value.Reserve(map.pairs.size());
    for (const NrbfValue& entry : map.pairs)
    {
        std::uint32_t pair = 0, itemObject = 0;
        std::int32_t slot = 0;
        ShopRandomItem item;
        const NrbfValue* itemValue = nullptr;
        // The order of the tests matters: itemValue is assigned within the condition and
        // dereferenced only once it is known not to be null. The slot number is accepted whatever
        // its value; RandomShop::Draw passes over one that falls outside the offer.
        if (!read.Pair(entry, pair) || !read.Int32(pair, "key", slot) ||
            !(itemValue = read.Member(pair, "value")) || !read.Struct(*itemValue, kShopRandomItem, itemObject) ||
            !read.ReadShopRandomItem(itemObject, item))
            return false;
        if (!value.Add(slot, item))
            return read.Fail(Engine::Format("The reservation map holds slot {0} twice.", slot));
    }
    return true;
}
