#pragma once
// One object graph of the .NET binary object format, held in memory: its libraries, classes,
// objects and values. Everything is kept in a few flat tables addressed by index, so a record
// decodes or encodes with a handful of allocations and nothing points into anything else.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo
{

enum class NrbfPrimitiveType : std::uint8_t
{
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfBinaryType : std::uint8_t
{
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfArrayShape : std::uint8_t
{
    SinglePrimitive, // one dimension of primitives, written raw
    SingleObject,    // one dimension of object, elements as records
    SingleString,    // one dimension of string, elements as records
    Binary,          // any other array: element type, rank and lengths are stated
};

enum class NrbfBinaryArrayType : std::uint8_t
{
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// Bytes of text held by a document (UTF-8), by position in its text store.
struct NrbfText
{
    std::uint32_t offset { 0 };
    std::uint32_t size { 0 };
};

/// The declared type of a class member or of an array's elements.
struct NrbfTypeInfo
{
    NrbfBinaryType binaryType { NrbfBinaryType::Object };
    NrbfPrimitiveType primitive { NrbfPrimitiveType::Null }; // for Primitive and PrimitiveArray
    std::int32_t library { -1 };                             // for Class: index of the document's library
    NrbfText className;                                      // for SystemClass and Class
};

struct NrbfClass
{
    NrbfText name;
    std::int32_t library { -1 }; // index of the document's library; -1 for a system class
    std::uint32_t firstMember { 0 };
    std::uint32_t memberCount { 0 };
};

struct NrbfValue
{
    enum class Kind : std::uint8_t
    {
        Null,
        Primitive, // `bits`: integers sign- or zero-extended, floats by their IEEE bits; Decimal as `text`
        String,    // `text`
        Object,    // `object`: index of the document's object
    };

    Kind kind { Kind::Null };
    NrbfPrimitiveType primitive { NrbfPrimitiveType::Null };
    std::uint32_t object { 0 };
    NrbfText text;
    std::uint64_t bits { 0 };

    static NrbfValue Int32(std::int32_t value);
    static NrbfValue Single(float value);
    static NrbfValue Primitive(NrbfPrimitiveType type, std::uint64_t bits);
    static NrbfValue String(NrbfText text);
    static NrbfValue Object(std::uint32_t object);

    bool IsInt32() const { return kind == Kind::Primitive && primitive == NrbfPrimitiveType::Int32; }
    bool IsSingle() const { return kind == Kind::Primitive && primitive == NrbfPrimitiveType::Single; }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    float AsSingle() const;
};

struct NrbfObject
{
    enum class Kind : std::uint8_t
    {
        Class,
        Array,
    };

    Kind kind { Kind::Class };
    /// A value type (a struct) is written inline where it is used and never referenced.
    bool valueType { false };
    NrbfArrayShape shape { NrbfArrayShape::SinglePrimitive };
    NrbfBinaryArrayType arrayType { NrbfBinaryArrayType::Single };
    std::uint32_t classIndex { 0 }; // for Class
    NrbfTypeInfo elementType;       // for Array
    std::uint32_t firstValue { 0 }; // members in class order, or elements in row-major order
    std::uint32_t valueCount { 0 };
    std::uint32_t firstBound { 0 }; // Binary arrays: `rank` lengths, then `rank` lower bounds when offset
    std::uint32_t rank { 1 };
};

/// One member of a class being declared: its name and declared type.
struct NrbfMemberSpec
{
    std::string_view name;
    NrbfTypeInfo type;
};

class NrbfDocument
{
public:
    static constexpr std::uint32_t kNoObject = 0xFFFFFFFFu;

    /// Forgets everything but keeps the tables' capacity for the next graph.
    void Clear();

    NrbfText AddText(std::string_view text);
    std::size_t TextSize() const { return m_text.size(); }
    std::string_view Text(NrbfText text) const { return std::string_view(m_text).substr(text.offset, text.size); }

    /// The index of the library of that name, added when new.
    std::int32_t AddLibrary(std::string_view name);
    /// Adds a class; one already declared with the same name and member names is returned as it is.
    std::uint32_t AddClass(std::string_view name, std::int32_t library, std::span<const NrbfMemberSpec> members);
    /// Adds an object of a class with every member null; returns its index.
    std::uint32_t AddClassObject(std::uint32_t classIndex, bool valueType);
    /// Adds a one-dimensional array of `length` null (or zero) elements; returns its index.
    std::uint32_t AddArray(NrbfArrayShape shape, const NrbfTypeInfo& elementType, std::uint32_t length);

    /// Type info helpers for declaring members.
    static NrbfTypeInfo PrimitiveType(NrbfPrimitiveType type);
    static NrbfTypeInfo PrimitiveArrayType(NrbfPrimitiveType type);
    static NrbfTypeInfo StringType();
    NrbfTypeInfo SystemClassType(std::string_view className);
    NrbfTypeInfo ClassType(std::string_view className, std::int32_t library);

    void SetRoot(std::uint32_t object) { m_root = object; }
    std::uint32_t Root() const { return m_root; }

    std::size_t LibraryCount() const { return m_libraries.size(); }
    std::string_view LibraryName(std::int32_t library) const;
    std::size_t ClassCount() const { return m_classes.size(); }
    const NrbfClass& Class(std::uint32_t index) const { return m_classes[index]; }
    std::string_view ClassName(std::uint32_t classIndex) const { return Text(m_classes[classIndex].name); }
    std::string_view MemberName(const NrbfClass& cls, std::uint32_t member) const
    {
        return Text(m_memberNames[cls.firstMember + member]);
    }
    const NrbfTypeInfo& MemberType(const NrbfClass& cls, std::uint32_t member) const
    {
        return m_memberTypes[cls.firstMember + member];
    }

    std::size_t ObjectCount() const { return m_objects.size(); }
    const NrbfObject& Object(std::uint32_t index) const { return m_objects[index]; }
    NrbfObject& Object(std::uint32_t index) { return m_objects[index]; }
    std::span<const NrbfValue> Values(std::uint32_t object) const;
    std::span<NrbfValue> Values(std::uint32_t object);
    std::span<const std::int32_t> Bounds(std::uint32_t object) const;
    /// The class name of a class object; empty for an array.
    std::string_view ObjectClassName(std::uint32_t object) const;
    /// The member of a class object with that name; null when the object has no such member.
    const NrbfValue* FindMember(std::uint32_t object, std::string_view name) const;

    // Raw tables, for the reader and the writer.
    std::string& TextStore() { return m_text; }
    std::vector<NrbfText>& Libraries() { return m_libraries; }
    std::vector<NrbfClass>& Classes() { return m_classes; }
    std::vector<NrbfText>& MemberNames() { return m_memberNames; }
    std::vector<NrbfTypeInfo>& MemberTypes() { return m_memberTypes; }
    std::vector<NrbfObject>& Objects() { return m_objects; }
    std::vector<NrbfValue>& AllValues() { return m_values; }
    const std::vector<NrbfValue>& AllValues() const { return m_values; }
    std::vector<std::int32_t>& AllBounds() { return m_bounds; }

private:
    std::string m_text;
    std::vector<NrbfText> m_libraries;
    std::vector<NrbfClass> m_classes;
    std::vector<NrbfText> m_memberNames;
    std::vector<NrbfTypeInfo> m_memberTypes;
    std::vector<NrbfObject> m_objects;
    std::vector<NrbfValue> m_values;
    std::vector<std::int32_t> m_bounds;
    std::uint32_t m_root { kNoObject };
};

} // namespace Vireo
