/*
 * Writes an object graph as a .NET binary object stream, appended to the caller's vector. The
 * encoder starts at the root and works through a queue: the first reference to an object gives it
 * an id and queues it, and its record follows later, while value types are written in place inside
 * their owner. Objects, strings and libraries draw ids from one counter, and the tables that
 * remember them are shared by the encodes of a thread, so a run resets them first. A fault in the
 * document is thrown from any depth, and the vector is then cut back to its old length.
 */
#include "lib/nrbf/NrbfWriter.h"

#include "lib/nrbf/NrbfReader.h"
#include "lib/nrbf/NrbfRecordType.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace Vireo
{

namespace
{

// Carries nothing itself: the message waits in the encoder's m_error, which outlives the throw.
struct EncodeFailure
{
};

// Strings already written, by content: equal strings share one record, as one instance would.
class StringIds
{
public:
    // The returned pointer leads into the table, so read the id before the next Add, which may
    // move the entries.
    const std::int32_t* Find(std::string_view text) const
    {
        // Once the map has entries it holds all of them, so the short list need not be searched as
        // well.
        if (!m_map.empty())
        {
            auto it = m_map.find(text);
            return it == m_map.end() ? nullptr : &it->second;
        }
        for (const auto& entry : m_small)
        {
            if (entry.first == text)
                return &entry.second;
        }
        return nullptr;
    }

    // Keeps a view, not a copy, so the text must stay where it is until the encode ends. The
    // caller has already looked the text up, so no duplicate check is made here.
    void Add(std::string_view text, std::int32_t id)
    {
        if (m_map.empty() && m_small.size() < 16)
        {
            m_small.emplace_back(text, id);
            return;
        }
        // The 17th string gets here first: the 16 listed ones are copied into the map, and from
        // then on Find and Add use the map alone.
        if (m_map.empty())
        {
            for (const auto& entry : m_small)
                m_map.emplace(entry.first, entry.second);
        }
        m_map.emplace(text, id);
    }

    void Clear()
    {
        m_small.clear();
        m_map.clear();
    }

    /// Big tables are let go rather than held by the thread.
    void Trim()
    {
        if (m_small.capacity() > 64 || !m_map.empty())
            *this = StringIds {};
    }

private:
    std::vector<std::pair<std::string_view, std::int32_t>> m_small;
    std::unordered_map<std::string_view, std::int32_t> m_map;
};

// Working tables of one encode, kept per thread so that small graphs allocate nothing here.
struct EncodeScratch
{
    // Indexed by object, with 0 for one not yet referenced. Ids start at 1, so 0 is free for this.
    std::vector<std::int32_t> objectIds;
    std::vector<std::int32_t> libraryIds;
    // For each class, the id of the first object written with it, whose record carries the layout;
    // 0 before that. It is negative when that object was a value type.
    std::vector<std::int32_t> classIds;
    // Objects in the order they were first referenced. Entries are not removed during a run; an
    // index moves over them.
    std::vector<std::uint32_t> queue;
    StringIds strings;

    // Must run before any id is handed out: leftover ids would point to records of an earlier
    // stream, and leftover string views to another document's text.
    void Reset(const NrbfDocument& document)
    {
        objectIds.assign(document.ObjectCount(), 0);
        libraryIds.assign(document.LibraryCount(), 0);
        classIds.assign(document.ClassCount(), 0);
        queue.clear();
        strings.Clear();
    }

    void Trim()
    {
        constexpr std::size_t kKeep = 1 << 14;
        if (objectIds.capacity() > kKeep || queue.capacity() > kKeep || classIds.capacity() > kKeep)
        {
            objectIds = {};
            queue = {};
            classIds = {};
        }
        strings.Trim();
    }
};

// Two encoders at work at once on one thread would overwrite each other's tables; one after the
// other is fine.
EncodeScratch& ThreadEncodeScratch()
{
    thread_local EncodeScratch scratch;
    return scratch;
}

class Encoder
{
public:
    Encoder(const NrbfDocument& document, std::vector<std::uint8_t>& out, std::size_t start)
        : m_doc(document), m_out(out), m_size(start), m_scratch(ThreadEncodeScratch()),
          m_objectIds(m_scratch.objectIds), m_libraryIds(m_scratch.libraryIds), m_classIds(m_scratch.classIds),
          m_queue(m_scratch.queue), m_strings(m_scratch.strings)
    {
    }

    ~Encoder() { m_scratch.Trim(); }

    // Belongs after a successful Run: until then the vector is longer than what was written, and
    // its tail is filler.
    void Trim() { m_out.resize(m_size); }

    void Run()
    {
        // An empty document fails here too, since no index is below a count of 0.
        if (m_doc.Root() >= m_doc.ObjectCount())
            Fail("The document has no root object.");
        // Value types are written in place under negative ids, so one cannot serve as the root
        // that the header refers to.
        if (m_doc.Object(m_doc.Root()).valueType)
            Fail("The root object is a value type.");
        m_scratch.Reset(m_doc);

        // Takes id 1, as the counter is fresh, and puts the root first in the queue, which gives
        // the loop below its start.
        const std::int32_t rootId = ReferenceId(m_doc.Root());
        U8(NrbfRecordType::SerializedStreamHeader);
        I32(rootId);
        I32(-1); // no headers
        I32(1);
        I32(0);
        // Instance appends to the queue while this runs, so the size is read again each time and
        // an index is used: growth would invalidate iterators. Each entry starts at depth 0, so a
        // long chain of references costs queue space and no recursion.
        for (std::size_t next = 0; next < m_queue.size(); ++next)
        {
            const std::uint32_t object = m_queue[next];
            Instance(object, m_objectIds[object], 0);
        }
        U8(NrbfRecordType::MessageEnd);
    }

    std::string m_error;

private:
    [[noreturn]] void Fail(std::string message)
    {
        m_error = std::move(message);
        throw EncodeFailure {};
    }

    // Output goes through a cursor into room made ahead; the vector is trimmed at the end.
    std::uint8_t* Room(std::size_t count)
    {
        // Grows to twice the size or to the need plus 256, whichever is more. With 98 of 100 bytes
        // used, 4 more give max(200, 358) = 358. The returned pointer holds only until the next
        // call, which may move the buffer.
        if (m_size + count > m_out.size())
            m_out.resize(std::max(m_out.size() * 2, m_size + count + 256));
        std::uint8_t* at = m_out.data() + m_size;
        m_size += count;
        return at;
    }

    void U8(std::uint8_t value) { *Room(1) = value; }
    void U8(NrbfRecordType type) { *Room(1) = static_cast<std::uint8_t>(type); }

    template <typename T>
    void Raw(T value)
    {
        // Copied bytewise because the cursor can stand at any offset: the first integer of the
        // stream follows a single type byte.
        std::memcpy(Room(sizeof(T)), &value, sizeof(T));
    }

    void I32(std::int32_t value) { Raw(value); }

    // The length counts bytes, not characters, and goes out seven bits at a time, lowest first,
    // with the top bit set while more follow. 300 becomes AC 02; an empty text is a single 0 byte.
    void Text(std::string_view text)
    {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80)
        {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        if (!text.empty())
            std::memcpy(Room(text.size()), text.data(), text.size());
    }

    void Text(NrbfText text) { Text(m_doc.Text(text)); }

    std::int32_t NextId() { return m_nextId++; }

    // Queues an object only when it gets its id, so each is written once and cycles end: if A
    // refers to B and B back to A, the second reference finds A's id and queues nothing. The
    // reference may precede the object's own record.
    std::int32_t ReferenceId(std::uint32_t object)
    {
        std::int32_t& id = m_objectIds[object];
        if (id == 0)
        {
            id = NextId();
            m_queue.push_back(object);
        }
        return id;
    }

    // The first call for a library writes a whole record, so it must not happen halfway through
    // another one. ClassObject and Array call this ahead of their records; later calls just return
    // the id.
    std::int32_t Library(std::int32_t library)
    {
        if (library < 0 || static_cast<std::size_t>(library) >= m_libraryIds.size())
            Fail("A class refers to an unknown library.");
        std::int32_t& id = m_libraryIds[static_cast<std::size_t>(library)];
        if (id == 0)
        {
            id = NextId();
            U8(NrbfRecordType::BinaryLibrary);
            I32(id);
            Text(m_doc.LibraryName(library));
        }
        return id;
    }

    void Primitive(const NrbfValue& value)
    {
        switch (value.primitive)
        {
        case NrbfPrimitiveType::Boolean:
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::SByte:
            U8(static_cast<std::uint8_t>(value.bits));
            return;
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16:
            Raw(static_cast<std::uint16_t>(value.bits));
            return;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single:
            Raw(static_cast<std::uint32_t>(value.bits));
            return;
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime:
            Raw(value.bits);
            return;
        // One to three UTF-8 bytes, enough for any 16-bit character: 0x20AC becomes E2 82 AC.
        case NrbfPrimitiveType::Char:
        {
            const auto cp = static_cast<std::uint32_t>(value.bits);
            if (cp < 0x80)
                U8(static_cast<std::uint8_t>(cp));
            else if (cp < 0x800)
            {
                U8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
                U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            }
            else
            {
                U8(static_cast<std::uint8_t>(0xE0 | ((cp >> 12) & 0x0F)));
                U8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
                U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            }
            return;
        }
        case NrbfPrimitiveType::Decimal:
            Text(value.text);
            return;
        default:
            Fail("A primitive value has no primitive type.");
        }
    }

    // Writes what a reader needs beyond the kind byte, which the caller has already written. Kinds
    // without such detail write nothing.
    void TypeInfo(const NrbfTypeInfo& type)
    {
        switch (type.binaryType)
        {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            U8(static_cast<std::uint8_t>(type.primitive));
            return;
        case NrbfBinaryType::SystemClass:
            Text(type.className);
            return;
        case NrbfBinaryType::Class:
            Text(type.className);
            // The library record is out by now, so this yields only its id; writing the record
            // here would split the class or array record around it.
            I32(Library(type.library));
            return;
        default:
            return;
        }
    }

    void Value(const NrbfTypeInfo& declared, const NrbfValue& value, int depth)
    {
        switch (value.kind)
        {
        case NrbfValue::Kind::Null:
            U8(NrbfRecordType::ObjectNull);
            return;
        case NrbfValue::Kind::Primitive:
            // The declared type does not say which primitive is stored, so the value names its own
            // type before its bytes.
            if (declared.binaryType != NrbfBinaryType::Primitive)
            {
                U8(NrbfRecordType::MemberPrimitiveTyped);
                U8(static_cast<std::uint8_t>(value.primitive));
            }
            Primitive(value);
            return;
        case NrbfValue::Kind::String:
        {
            const std::string_view text = m_doc.Text(value.text);
            // The first occurrence carries the text under a new id, and later equal ones are just
            // a reference to it.
            if (const std::int32_t* id = m_strings.Find(text))
            {
                U8(NrbfRecordType::MemberReference);
                I32(*id);
                return;
            }
            const std::int32_t id = NextId();
            m_strings.Add(text, id);
            U8(NrbfRecordType::BinaryObjectString);
            I32(id);
            Text(text);
            return;
        }
        case NrbfValue::Kind::Object:
        {
            if (value.object >= m_doc.ObjectCount())
                Fail("A value refers to an unknown object.");
            if (m_doc.Object(value.object).valueType)
            {
                // Written in place under a negative id, so with 7 next in the counter the record
                // says -7. A value type reached from two places is written twice, each time with a
                // fresh id.
                Instance(value.object, -NextId(), depth + 1);
                return;
            }
            U8(NrbfRecordType::MemberReference);
            I32(ReferenceId(value.object));
            return;
        }
        }
    }

    void Instance(std::uint32_t objectIndex, std::int32_t id, int depth)
    {
        // Recursion comes only from value types inside value types. One that contains itself would
        // never end without this; depths 0 to 64 pass.
        if (depth > NrbfReader::kMaxDepth)
            Fail("Value types are nested too deep (or in themselves).");
        const NrbfObject& object = m_doc.Object(objectIndex);
        if (object.kind == NrbfObject::Kind::Class)
            ClassObject(objectIndex, id, depth);
        else
            Array(objectIndex, id, depth);
    }

    void ClassObject(std::uint32_t objectIndex, std::int32_t id, int depth)
    {
        const NrbfObject& object = m_doc.Object(objectIndex);
        const NrbfClass& cls = m_doc.Class(object.classIndex);
        // The member loop below indexes the values by the class's member count, so the two must
        // agree before anything is read.
        if (object.valueCount != cls.memberCount)
            Fail("An object's values do not match its class.");
        std::int32_t& metadataId = m_classIds[object.classIndex];
        // Compared with 0 and not tested for a positive value, since the id of a value type is
        // negative and just as usable here.
        if (metadataId != 0)
        {
            U8(NrbfRecordType::ClassWithId);
            I32(id);
            I32(metadataId);
        }
        else
        {
            // Set before the members are written, so that an object of the same class nested among
            // them already uses the short form.
            metadataId = id;
            const std::int32_t libraryId = cls.library >= 0 ? Library(cls.library) : -1;
            // Libraries named by member types must have their records out before this class record
            // begins, because TypeInfo puts their ids in the middle of it.
            for (std::uint32_t i = 0; i < cls.memberCount; ++i)
            {
                const NrbfTypeInfo& type = m_doc.MemberType(cls, i);
                if (type.binaryType == NrbfBinaryType::Class)
                    Library(type.library);
            }
            U8(cls.library >= 0 ? NrbfRecordType::ClassWithMembersAndTypes
                                : NrbfRecordType::SystemClassWithMembersAndTypes);
            I32(id);
            Text(cls.name);
            I32(static_cast<std::int32_t>(cls.memberCount));
            // Names, kinds and type details go out as three separate runs, not member by member; a
            // reader matches them up by position.
            for (std::uint32_t i = 0; i < cls.memberCount; ++i)
                Text(m_doc.MemberName(cls, i));
            for (std::uint32_t i = 0; i < cls.memberCount; ++i)
                U8(static_cast<std::uint8_t>(m_doc.MemberType(cls, i).binaryType));
            for (std::uint32_t i = 0; i < cls.memberCount; ++i)
                TypeInfo(m_doc.MemberType(cls, i));
            if (cls.library >= 0)
                I32(libraryId);
        }
        const std::span<const NrbfValue> values = m_doc.Values(objectIndex);
        for (std::uint32_t i = 0; i < cls.memberCount; ++i)
        {
            const NrbfTypeInfo& type = m_doc.MemberType(cls, i);
            const NrbfValue& value = values[i];
            if (type.binaryType == NrbfBinaryType::Primitive)
            {
                // No type byte goes before the value, so a mismatch would make a reader take the
                // wrong number of bytes and lose its place for the rest of the stream.
                if (value.kind != NrbfValue::Kind::Primitive || value.primitive != type.primitive)
                    Fail("A primitive member holds a value of another type.");
                Primitive(value);
            }
            else
                Value(type, value, depth);
        }
    }

    // Runs of nulls are written short, as the .NET formatter does for one-dimensional arrays.
    void NullRun(std::uint32_t count)
    {
        // Expects a count of at least 1; both callers check. Two single nulls take 2 bytes, the
        // same as the counted form, which pays off from 3 up to 255; beyond that the count needs
        // four bytes.
        if (count == 1)
            U8(NrbfRecordType::ObjectNull);
        else if (count == 2)
        {
            U8(NrbfRecordType::ObjectNull);
            U8(NrbfRecordType::ObjectNull);
        }
        else if (count <= 255)
        {
            U8(NrbfRecordType::ObjectNullMultiple256);
            U8(static_cast<std::uint8_t>(count));
        }
        else
        {
            U8(NrbfRecordType::ObjectNullMultiple);
            I32(static_cast<std::int32_t>(count));
        }
    }

    void Elements(const NrbfTypeInfo& declared, std::span<const NrbfValue> values, bool compressNulls, int depth)
    {
        // Nulls are counted until another value or the end is reached. Null, null, null, "a", null
        // gives a run of 3, the string, then one single null.
        std::uint32_t nulls = 0;
        for (const NrbfValue& value : values)
        {
            if (compressNulls && value.kind == NrbfValue::Kind::Null)
            {
                ++nulls;
                continue;
            }
            if (nulls > 0)
            {
                NullRun(nulls);
                nulls = 0;
            }
            // With compression off, nulls come here too and are written one record each.
            Value(declared, value, depth);
        }
        if (nulls > 0)
            NullRun(nulls);
    }

    void Array(std::uint32_t objectIndex, std::int32_t id, int depth)
    {
        const NrbfObject& object = m_doc.Object(objectIndex);
        const std::span<const NrbfValue> values = m_doc.Values(objectIndex);
        switch (object.shape)
        {
        case NrbfArrayShape::SinglePrimitive:
            U8(NrbfRecordType::ArraySinglePrimitive);
            I32(id);
            I32(static_cast<std::int32_t>(object.valueCount));
            U8(static_cast<std::uint8_t>(object.elementType.primitive));
            for (const NrbfValue& value : values)
            {
                // Elements follow each other as bare bytes under the one type named above, so each
                // must be of exactly that type.
                if (value.kind != NrbfValue::Kind::Primitive || value.primitive != object.elementType.primitive)
                    Fail("A primitive array holds a value of another type.");
                Primitive(value);
            }
            return;
        case NrbfArrayShape::SingleObject:
        case NrbfArrayShape::SingleString:
            U8(object.shape == NrbfArrayShape::SingleObject ? NrbfRecordType::ArraySingleObject
                                                            : NrbfRecordType::ArraySingleString);
            I32(id);
            I32(static_cast<std::int32_t>(object.valueCount));
            Elements(object.elementType, values, true, depth);
            return;
        case NrbfArrayShape::Binary:
            break;
        }
        const NrbfTypeInfo& element = object.elementType;
        // Must precede the array record, as TypeInfo writes the library's id inside it.
        if (element.binaryType == NrbfBinaryType::Class)
            Library(element.library);
        const std::span<const std::int32_t> bounds = m_doc.Bounds(objectIndex);
        U8(NrbfRecordType::BinaryArray);
        I32(id);
        U8(static_cast<std::uint8_t>(object.arrayType));
        I32(static_cast<std::int32_t>(object.rank));
        for (std::int32_t bound : bounds)
            I32(bound);
        U8(static_cast<std::uint8_t>(element.binaryType));
        TypeInfo(element);
        if (element.binaryType == NrbfBinaryType::Primitive)
        {
            for (const NrbfValue& value : values)
            {
                if (value.kind != NrbfValue::Kind::Primitive || value.primitive != element.primitive)
                    Fail("A primitive array holds a value of another type.");
                Primitive(value);
            }
            return;
        }
        // Arrays of value types never hold nulls; only arrays of references get the short null runs.
        bool valueTypeElements = false;
        for (const NrbfValue& value : values)
        {
            // Judged by the elements, because the declared type does not tell value types from
            // references; an empty or all-null array counts as references. An unknown index is
            // passed over here and fails later in Value.
            if (value.kind == NrbfValue::Kind::Object && value.object < m_doc.ObjectCount() &&
                m_doc.Object(value.object).valueType)
            {
                valueTypeElements = true;
                break;
            }
        }
        Elements(element, values, object.rank == 1 && !valueTypeElements, depth);
    }

    const NrbfDocument& m_doc;
    std::vector<std::uint8_t>& m_out;
    // End of the written bytes, counted from the start of the vector and so including what the
    // caller already had there. The vector itself may be longer.
    std::size_t m_size;
    // Shared by objects, strings and libraries, so no two records of a stream have the same id.
    std::int32_t m_nextId { 1 };
    EncodeScratch& m_scratch;
    std::vector<std::int32_t>& m_objectIds;
    std::vector<std::int32_t>& m_libraryIds;
    std::vector<std::int32_t>& m_classIds;
    std::vector<std::uint32_t>& m_queue;
    StringIds& m_strings;
};

} // namespace

bool NrbfWriter::Encode(const NrbfDocument& document, std::vector<std::uint8_t>& out, std::string* error)
{
    // Taken before the resize: it is both where the stream begins and the length to return to on
    // failure.
    const std::size_t start = out.size();
    // Room for the usual stream up front; the encoder grows it when a graph needs more.
    out.resize(start + document.TextSize() + document.AllValues().size() * 5 + 64);
    // Declared outside the try block so that its message can still be read in the handler.
    Encoder encoder(document, out, start);
    try
    {
        encoder.Run();
        encoder.Trim();
    }
    catch (const EncodeFailure&)
    {
        // Drops the partial stream along with the spare room, leaving the caller's earlier bytes
        // as they were.
        out.resize(start);
        if (error)
            *error = encoder.m_error;
        return false;
    }
    return true;
}

} // namespace Vireo
