/*
 * Fills and queries the flat tables of an object graph and converts single values to and from
 * their stored bits. Adding something appends to a table and hands back an index or text position,
 * which stays good while the tables grow; pointers, spans and string views into them may not. An
 * object owns one run of slots in m_values, taken in full when it is added, so a class is declared
 * first, then its object added, then the members written through Values. Lookups go the other way,
 * from object to class to member names.
 */
#include "lib/nrbf/NrbfDocument.h"

#include <bit>
#include <cassert>

namespace Vireo
{

NrbfValue NrbfValue::Int32(std::int32_t value)
{
    // The cast through uint32 leaves the upper half of bits zero: -1 is stored as
    // 0x00000000FFFFFFFF, and AsInt32 takes the low half back.
    return Primitive(NrbfPrimitiveType::Int32, static_cast<std::uint32_t>(value));
}

NrbfValue NrbfValue::Single(float value)
{
    return Primitive(NrbfPrimitiveType::Single, std::bit_cast<std::uint32_t>(value));
}

NrbfValue NrbfValue::Primitive(NrbfPrimitiveType type, std::uint64_t bits)
{
    NrbfValue value;
    value.kind = Kind::Primitive;
    value.primitive = type;
    value.bits = bits;
    return value;
}

NrbfValue NrbfValue::String(NrbfText text)
{
    NrbfValue value;
    value.kind = Kind::String;
    value.text = text;
    return value;
}

NrbfValue NrbfValue::Object(std::uint32_t object)
{
    NrbfValue value;
    value.kind = Kind::Object;
    value.object = object;
    return value;
}

float NrbfValue::AsSingle() const
{
    // Undoes Single: 1.0f is held as 0x3F800000 in the low half of bits.
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

void NrbfDocument::Clear()
{
    m_text.clear();
    m_libraries.clear();
    m_classes.clear();
    m_memberNames.clear();
    m_memberTypes.clear();
    m_objects.clear();
    m_values.clear();
    m_bounds.clear();
    // Object indices mean nothing once the tables are empty, so the root has to go with them.
    m_root = kNoObject;
}

NrbfText NrbfDocument::AddText(std::string_view text)
{
    // Built before the append, since the old size is where the new text starts.
    NrbfText result { static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(text.size()) };
    m_text.append(text);
    return result;
}

std::int32_t NrbfDocument::AddLibrary(std::string_view name)
{
    for (std::size_t i = 0; i < m_libraries.size(); ++i)
    {
        if (Text(m_libraries[i]) == name)
            return static_cast<std::int32_t>(i);
    }
    m_libraries.push_back(AddText(name));
    return static_cast<std::int32_t>(m_libraries.size() - 1);
}

std::string_view NrbfDocument::LibraryName(std::int32_t library) const
{
    if (library < 0 || static_cast<std::size_t>(library) >= m_libraries.size())
        return {};
    return Text(m_libraries[static_cast<std::size_t>(library)]);
}

std::uint32_t NrbfDocument::AddClass(std::string_view name, std::int32_t library,
                                     std::span<const NrbfMemberSpec> members)
{
    for (std::size_t i = 0; i < m_classes.size(); ++i)
    {
        const NrbfClass& known = m_classes[i];
        // The library and the member types take no part in the match; when the names agree, those
        // of the earlier declaration stay in force.
        if (Text(known.name) != name || known.memberCount != members.size())
            continue;
        bool same = true;
        for (std::size_t m = 0; m < members.size() && same; ++m)
            same = Text(m_memberNames[known.firstMember + m]) == members[m].name;
        if (same)
            return static_cast<std::uint32_t>(i);
    }
    NrbfClass cls;
    cls.name = AddText(name);
    cls.library = library;
    // One offset serves both m_memberNames and m_memberTypes, so the two tables must grow in step.
    cls.firstMember = static_cast<std::uint32_t>(m_memberNames.size());
    cls.memberCount = static_cast<std::uint32_t>(members.size());
    for (const NrbfMemberSpec& member : members)
    {
        m_memberNames.push_back(AddText(member.name));
        m_memberTypes.push_back(member.type);
    }
    m_classes.push_back(cls);
    return static_cast<std::uint32_t>(m_classes.size() - 1);
}

std::uint32_t NrbfDocument::AddClassObject(std::uint32_t classIndex, bool valueType)
{
    assert(classIndex < m_classes.size());
    NrbfObject object;
    object.kind = NrbfObject::Kind::Class;
    object.valueType = valueType;
    object.classIndex = classIndex;
    // The slots start at the current end of m_values: with 10 values stored and a class of 3
    // members, the object gets slots 10 to 12.
    object.firstValue = static_cast<std::uint32_t>(m_values.size());
    object.valueCount = m_classes[classIndex].memberCount;
    m_values.resize(m_values.size() + object.valueCount);
    m_objects.push_back(object);
    return static_cast<std::uint32_t>(m_objects.size() - 1);
}

std::uint32_t NrbfDocument::AddArray(NrbfArrayShape shape, const NrbfTypeInfo& elementType, std::uint32_t length)
{
    NrbfObject object;
    object.kind = NrbfObject::Kind::Array;
    object.shape = shape;
    object.elementType = elementType;
    object.firstValue = static_cast<std::uint32_t>(m_values.size());
    object.valueCount = length;
    // Binary arrays alone state their bounds; with a rank of 1 the length is the single entry.
    if (shape == NrbfArrayShape::Binary)
    {
        object.firstBound = static_cast<std::uint32_t>(m_bounds.size());
        object.rank = 1;
        m_bounds.push_back(static_cast<std::int32_t>(length));
    }
    // Raw primitives carry their type in each value, so untouched elements start as typed zeros
    // rather than nulls.
    if (shape == NrbfArrayShape::SinglePrimitive)
        m_values.resize(m_values.size() + length, NrbfValue::Primitive(elementType.primitive, 0));
    else
        m_values.resize(m_values.size() + length);
    m_objects.push_back(object);
    return static_cast<std::uint32_t>(m_objects.size() - 1);
}

NrbfTypeInfo NrbfDocument::PrimitiveType(NrbfPrimitiveType type)
{
    NrbfTypeInfo info;
    info.binaryType = NrbfBinaryType::Primitive;
    info.primitive = type;
    return info;
}

NrbfTypeInfo NrbfDocument::PrimitiveArrayType(NrbfPrimitiveType type)
{
    NrbfTypeInfo info;
    info.binaryType = NrbfBinaryType::PrimitiveArray;
    info.primitive = type;
    return info;
}

NrbfTypeInfo NrbfDocument::StringType()
{
    NrbfTypeInfo info;
    info.binaryType = NrbfBinaryType::String;
    return info;
}

NrbfTypeInfo NrbfDocument::SystemClassType(std::string_view className)
{
    NrbfTypeInfo info;
    info.binaryType = NrbfBinaryType::SystemClass;
    // Appends to the text store, which is why this helper and ClassType are not static like the
    // others.
    info.className = AddText(className);
    return info;
}

NrbfTypeInfo NrbfDocument::ClassType(std::string_view className, std::int32_t library)
{
    NrbfTypeInfo info;
    info.binaryType = NrbfBinaryType::Class;
    info.className = AddText(className);
    info.library = library;
    return info;
}

std::span<const NrbfValue> NrbfDocument::Values(std::uint32_t object) const
{
    const NrbfObject& o = m_objects[object];
    return std::span<const NrbfValue>(m_values.data() + o.firstValue, o.valueCount);
}

// The span points into m_values, so adding an object or array may leave it dangling; fetch it
// again after each add.
std::span<NrbfValue> NrbfDocument::Values(std::uint32_t object)
{
    const NrbfObject& o = m_objects[object];
    return std::span<NrbfValue>(m_values.data() + o.firstValue, o.valueCount);
}

std::span<const std::int32_t> NrbfDocument::Bounds(std::uint32_t object) const
{
    const NrbfObject& o = m_objects[object];
    if (o.kind != NrbfObject::Kind::Array || o.shape != NrbfArrayShape::Binary)
        return {};
    const bool offset = o.arrayType == NrbfBinaryArrayType::SingleOffset ||
                        o.arrayType == NrbfBinaryArrayType::JaggedOffset ||
                        o.arrayType == NrbfBinaryArrayType::RectangularOffset;
    // An offset array keeps its lower bounds straight after its lengths, so a rank of 2 gives 4
    // entries instead of 2.
    return std::span<const std::int32_t>(m_bounds.data() + o.firstBound, o.rank * (offset ? 2u : 1u));
}

std::string_view NrbfDocument::ObjectClassName(std::uint32_t object) const
{
    const NrbfObject& o = m_objects[object];
    if (o.kind != NrbfObject::Kind::Class)
        return {};
    return Text(m_classes[o.classIndex].name);
}

const NrbfValue* NrbfDocument::FindMember(std::uint32_t object, std::string_view name) const
{
    const NrbfObject& o = m_objects[object];
    if (o.kind != NrbfObject::Kind::Class)
        return nullptr;
    const NrbfClass& cls = m_classes[o.classIndex];
    // Member i of the class sits in value slot i of the object, so the position of the name gives
    // the value. The first of two equal names wins.
    for (std::uint32_t i = 0; i < cls.memberCount && i < o.valueCount; ++i)
    {
        if (Text(m_memberNames[cls.firstMember + i]) == name)
            return &m_values[o.firstValue + i];
    }
    return nullptr;
}

} // namespace Vireo
