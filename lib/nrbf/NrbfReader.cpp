/*
 * Decodes a .NET binary serialization stream into an NrbfDocument, checking counts and ids against
 * the input as it goes. Decoder::Run copies the input into the text store, then ReadGraph takes
 * records one after another, with classes and arrays recursing through ValueRecord for their
 * contents. References may point forward, so they are noted in m_pending and filled in by Resolve
 * at the end record; CheckGraph then refuses cycles and excess depth. A failing step returns false
 * through Fail, which keeps the first message. The working vectors belong to the thread, so just
 * one Decoder at a time may be active on it.
 */
#include "lib/nrbf/NrbfReader.h"

#include "lib/nrbf/NrbfRecordType.h"
#include "platform/engine/Format.h"

#include <algorithm>
#include <cstring>

namespace Vireo
{

namespace
{

// Value slots a stream may make per byte of input, beyond a small allowance: runs of nulls
// are the only records that stand for more slots than their bytes.
constexpr std::size_t kSlotsPerInputByte = 4;
// Lets even a tiny stream hold a long run of nulls: 100 bytes of input may make 100 * 4 + 4096 =
// 4496 slots.
constexpr std::size_t kSlotAllowance = 4096;
// Marks a string among the ids, which otherwise map to objects.
constexpr std::uint32_t kStringBit = 0x80000000u;

// Id to index, open addressing. Ids come from the input, so no id may make a lookup slow.
// Small graphs stay in the inline slots and cost no allocation.
template <std::size_t kInline>
class IdTable
{
public:
    IdTable() { Reset(); }
    // m_slots may point at the table's own m_inline, so a copied table would point into the one it
    // was copied from.
    IdTable(const IdTable&) = delete;
    IdTable& operator=(const IdTable&) = delete;

    void Reset()
    {
        m_heap.clear();
        m_slots = m_inline;
        m_capacity = kInline;
        for (Slot& slot : m_inline)
            slot.used = false;
        m_count = 0;
    }

    // Linear probing: starts at the hashed slot and steps on, wrapping at the end, until the id or
    // an unused slot turns up. Insert keeps at least half the slots unused, so the loop ends even
    // for an absent id. The returned pointer is good only until the next Insert, which may move
    // the slots.
    const std::uint32_t* Find(std::int32_t id) const
    {
        // The mask stands in for a modulo and needs a power of two, so kInline must be one; Grow
        // doubles the capacity and keeps it so.
        const std::size_t mask = m_capacity - 1;
        for (std::size_t i = Hash(id) & mask;; i = (i + 1) & mask)
        {
            const Slot& slot = m_slots[i];
            if (!slot.used)
                return nullptr;
            if (slot.id == id)
                return &slot.value;
        }
    }

    /// False when the id is taken already.
    bool Insert(std::int32_t id, std::uint32_t value)
    {
        // Keeps the table at most half full. With 64 inline slots the first 32 ids fit; the 33rd
        // asks for 66 and moves everything to a heap table of 128.
        if ((m_count + 1) * 2 > m_capacity)
            Grow();
        const std::size_t mask = m_capacity - 1;
        for (std::size_t i = Hash(id) & mask;; i = (i + 1) & mask)
        {
            Slot& slot = m_slots[i];
            if (!slot.used)
            {
                slot = Slot { id, value, true };
                ++m_count;
                return true;
            }
            if (slot.id == id)
                return false;
        }
    }

private:
    // Left uninitialised until Reset: only `used` is read before a slot is written.
    struct Slot
    {
        std::int32_t id;
        std::uint32_t value;
        bool used;
    };

    // Folds the high bits into the low ones, because the mask looks at the low bits alone; ids
    // that differ only far up would otherwise start at the same slot.
    static std::size_t Hash(std::int32_t id)
    {
        std::uint32_t x = static_cast<std::uint32_t>(id);
        x ^= x >> 16;
        x *= 0x7feb352dU;
        x ^= x >> 15;
        x *= 0x846ca68bU;
        x ^= x >> 16;
        return x;
    }

    void Grow()
    {
        // Only slots in use are read: the others may never have been written.
        std::vector<std::pair<std::int32_t, std::uint32_t>> live;
        live.reserve(m_count);
        for (std::size_t i = 0; i < m_capacity; ++i)
        {
            if (m_slots[i].used)
                live.emplace_back(m_slots[i].id, m_slots[i].value);
        }
        // The live pairs had to be copied out first: when the table is on the heap already, the
        // swap hands its old storage to this local, which frees it on return.
        std::vector<Slot> bigger(m_capacity * 2, Slot { 0, 0, false });
        m_heap.swap(bigger);
        m_slots = m_heap.data();
        m_capacity = m_heap.size();
        m_count = 0;
        // Cannot grow again: at most half of the old capacity is live, which is a quarter of the
        // new one.
        for (const auto& [id, value] : live)
            Insert(id, value);
    }

    Slot m_inline[kInline];
    std::vector<Slot> m_heap;
    Slot* m_slots { m_inline };
    std::size_t m_capacity { kInline };
    std::size_t m_count { 0 };
};

// Working tables of one decode, kept per thread so that small graphs allocate nothing here.
struct Scratch
{
    // One object on the path CheckGraph is walking: next is the member or element to look at,
    // tallestChild the greatest height among the children finished so far.
    struct Frame
    {
        std::uint32_t object;
        std::uint32_t next;
        std::uint32_t tallestChild;
    };

    // Strings in order of definition; the id table refers to them by position, with kStringBit
    // set.
    std::vector<NrbfText> strings;
    // Value slots that hold a reference which Resolve still has to fill in.
    std::vector<std::uint32_t> pending;
    // state and height have one entry per object of the document and are sized by CheckGraph.
    std::vector<std::uint8_t> state;
    std::vector<std::uint8_t> height;
    std::vector<Frame> stack;

    void Clear()
    {
        strings.clear();
        pending.clear();
        state.clear();
        height.clear();
        stack.clear();
    }

    /// After a big graph the tables are let go rather than held by the thread.
    void Trim()
    {
        constexpr std::size_t kKeep = 1 << 14;
        // height is sized like state, and stack is bounded by the depth limit, so three checks
        // cover all five vectors. Assigning a fresh Scratch replaces the contents but not the
        // vector objects, so the Decoder's references to them stay valid.
        if (strings.capacity() > kKeep || pending.capacity() > kKeep || state.capacity() > kKeep)
            *this = Scratch {};
    }
};

Scratch& ThreadDecodeScratch()
{
    thread_local Scratch scratch;
    return scratch;
}

class Decoder
{
public:
    Decoder(std::span<const std::uint8_t> bytes, NrbfDocument& document, std::string& error)
        : m_begin(bytes.data()), m_pos(bytes.data()), m_end(bytes.data() + bytes.size()), m_doc(document),
          m_error(error), m_strings(ThreadDecodeScratch().strings), m_pending(ThreadDecodeScratch().pending)
    {
        // Drops whatever an earlier decode on this thread left behind, even one that failed; its
        // strings and pending slots would not match the new, empty id tables.
        ThreadDecodeScratch().Clear();
        m_slotBudget = bytes.size() * kSlotsPerInputByte + kSlotAllowance;
    }

    // Reading stops right after the end record, so consumed tells the caller where data following
    // the graph begins; extra bytes there are no error. On failure consumed is not written.
    bool Run(std::size_t* consumed)
    {
        m_doc.Clear();
        m_error.clear();
        // Texts are kept as positions in a copy of the input; only repaired text is added.
        m_doc.TextStore().assign(reinterpret_cast<const char*>(m_begin), static_cast<std::size_t>(m_end - m_begin));
        const bool ok = ReadGraph();
        ThreadDecodeScratch().Trim();
        if (!ok)
            return false;
        if (consumed)
            *consumed = static_cast<std::size_t>(m_pos - m_begin);
        return true;
    }

private:
    // The first message wins, so the error found closest to the cause is the one reported.
    // Returning false lets callers fail and leave in one statement.
    bool Fail(std::string message)
    {
        if (m_error.empty())
            m_error = std::move(message);
        return false;
    }

    std::size_t Offset() const { return static_cast<std::size_t>(m_pos - m_begin); }
    std::size_t Remaining() const { return static_cast<std::size_t>(m_end - m_pos); }

    // Compares with the bytes left instead of moving the pointer first, so a huge count cannot
    // carry it beyond the buffer. It advances nothing itself.
    bool Need(std::size_t count)
    {
        if (Remaining() >= count)
            return true;
        return Fail(Engine::Format("The stream ends early at offset {0} ({1} more bytes needed).", Offset(), count));
    }

    bool U8(std::uint8_t& out)
    {
        if (!Need(1))
            return false;
        out = *m_pos++;
        return true;
    }

    // Uses memcpy and not a cast pointer, because values lie at arbitrary offsets in the stream,
    // where a direct load could be misaligned.
    template <typename T>
    bool Raw(T& out)
    {
        if (!Need(sizeof(T)))
            return false;
        std::memcpy(&out, m_pos, sizeof(T)); // the format is little-endian, as every target is
        m_pos += sizeof(T);
        return true;
    }

    bool I32(std::int32_t& out) { return Raw(out); }

    // Lengths are signed in the stream, so a negative one is refused before callers cast it to an
    // unsigned type, where -1 would read as over four billion. The message steps back 4 bytes to
    // name the place where the count began.
    bool Count(std::int32_t& out, const char* what)
    {
        if (!I32(out))
            return false;
        if (out < 0)
            return Fail(Engine::Format("A negative {0} ({1}) at offset {2}.", what, out, Offset() - 4));
        return true;
    }

    // A length-prefixed UTF-8 string: a 7-bit encoded length, then the bytes.
    bool Text(NrbfText& out)
    {
        // Seven bits per byte, lowest first, the top bit meaning that more follow: 0xAC 0x02 gives
        // 44 + (2 << 7) = 300.
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7)
        {
            std::uint8_t byte = 0;
            if (!U8(byte))
                return false;
            // The fifth byte starts at bit 28, where a uint32 has four bits left. Rejecting its
            // high nibble also rejects a continuation bit, so the loop ends after five bytes at
            // most.
            if (shift == 28 && (byte & 0xF0) != 0)
                return Fail(Engine::Format("A bad string length at offset {0}.", Offset() - 1));
            length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                break;
        }
        if (length > 0x7FFFFFFFu)
            return Fail(Engine::Format("A bad string length at offset {0}.", Offset()));
        if (!Need(length))
            return false;
        // Run copied the whole input to the front of the text store, so a position in the input is
        // also a position in the store.
        const std::size_t offset = Offset();
        m_pos += length;
        out = Utf8Text(offset, length);
        return true;
    }

    // Gives the length of the well-formed UTF-8 sequence at p, or 0 when there is none. p must lie
    // before end, as the first byte is read unchecked. lo and hi bound the second byte, the only
    // one whose range depends on the first; later bytes run from 0x80 to 0xBF.
    static std::size_t ValidSequence(const std::uint8_t* p, const std::uint8_t* end)
    {
        const std::uint8_t b0 = p[0];
        if (b0 < 0x80)
            return 1;
        std::size_t length = 0;
        std::uint8_t lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF)
            length = 2;
        else if (b0 >= 0xE0 && b0 <= 0xEF)
        {
            length = 3;
            // A second byte below 0xA0 would spell a character that fits in two bytes. The 0x90
            // after 0xF0 does the same job for four bytes, and the 0x8F after 0xF4 stops at
            // U+10FFFF.
            if (b0 == 0xE0)
                lo = 0xA0;
            if (b0 == 0xED)
                hi = 0x9F; // no surrogates
        }
        else if (b0 >= 0xF0 && b0 <= 0xF4)
        {
            length = 4;
            if (b0 == 0xF0)
                lo = 0x90;
            if (b0 == 0xF4)
                hi = 0x8F;
        }
        else
            return 0;
        // A sequence cut short by end counts as malformed, and this has to be known before p[1] is
        // read.
        if (static_cast<std::size_t>(end - p) < length)
            return 0;
        if (p[1] < lo || p[1] > hi)
            return 0;
        for (std::size_t i = 2; i < length; ++i)
        {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return 0;
        }
        return length;
    }

    // The length of the broken sequence at `p`: the longest start of a well-formed sequence
    // (at least one byte), which becomes one replacement character as the Unicode standard advises.
    static std::size_t InvalidPrefix(const std::uint8_t* p, const std::uint8_t* end)
    {
        const std::uint8_t b0 = p[0];
        std::size_t length = 0;
        std::uint8_t lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF)
            length = 2;
        else if (b0 >= 0xE0 && b0 <= 0xEF)
        {
            length = 3;
            lo = b0 == 0xE0 ? 0xA0 : 0x80;
            hi = b0 == 0xED ? 0x9F : 0xBF;
        }
        else if (b0 >= 0xF0 && b0 <= 0xF4)
        {
            length = 4;
            lo = b0 == 0xF0 ? 0x90 : 0x80;
            hi = b0 == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return 1;
        // Bytes E2 82 41 give 2: 82 is a fitting second byte but 41 is no third, so one
        // replacement covers E2 82 and the letter A survives. ED A0 gives 1, as A0 is beyond 0x9F,
        // and A0 is then a broken sequence of its own.
        std::size_t k = 1;
        if (p + k < end && p[k] >= lo && p[k] <= hi)
        {
            ++k;
            while (k < length && p + k < end && p[k] >= 0x80 && p[k] <= 0xBF)
                ++k;
        }
        // Never 0, or the repair loop in Utf8Text would not move forward.
        return k;
    }

    // Valid UTF-8 stays where it is in the input copy. Invalid bytes become U+FFFD, as the
    // .NET decoder reads them, so what we show and write back is what the peer would.
    NrbfText Utf8Text(std::size_t offset, std::uint32_t length)
    {
        const std::uint8_t* p = m_begin + offset;
        const std::uint8_t* end = p + length;
        bool valid = true;
        const std::uint8_t* q = p;
        // ASCII eight bytes at a time: names and most texts are all ASCII.
        while (end - q >= 8)
        {
            std::uint64_t word = 0;
            std::memcpy(&word, q, 8);
            // A set top bit in one of the eight bytes means the text is not all ASCII. The word is
            // left unconsumed, and the byte loop below carries on from its start to the end of the
            // text.
            if (word & 0x8080808080808080ull)
                break;
            q += 8;
        }
        while (q < end)
        {
            if (*q < 0x80)
            {
                ++q;
                continue;
            }
            const std::size_t n = ValidSequence(q, end);
            if (n == 0)
            {
                valid = false;
                break;
            }
            q += n;
        }
        if (valid)
            return NrbfText { static_cast<std::uint32_t>(offset), length };
        // A second pass, made only for text known to be broken. Each broken sequence becomes three
        // bytes, so the result can outgrow the original and the reserve is just a first guess.
        std::string repaired;
        repaired.reserve(length + 8);
        for (const std::uint8_t* q = p; q < end;)
        {
            const std::size_t n = ValidSequence(q, end);
            if (n == 0)
            {
                repaired.append("\xEF\xBF\xBD");
                q += InvalidPrefix(q, end);
                continue;
            }
            repaired.append(reinterpret_cast<const char*>(q), n);
            q += n;
        }
        // Lands behind the input copy in the text store, so offsets handed out earlier still hold.
        return m_doc.AddText(repaired);
    }

    // Reads one value in its raw form, the type being known already. How bits is filled depends on
    // the type: SByte and Int16 are sign-extended to 64 bits, Int32 and the unsigned types
    // zero-extended, and floating-point and time values keep their bit pattern.
    bool Primitive(NrbfPrimitiveType type, NrbfValue& out)
    {
        out.kind = NrbfValue::Kind::Primitive;
        out.primitive = type;
        switch (type)
        {
        case NrbfPrimitiveType::Boolean:
        {
            std::uint8_t b = 0;
            if (!U8(b))
                return false;
            out.bits = b != 0 ? 1 : 0;
            return true;
        }
        case NrbfPrimitiveType::Byte:
        {
            std::uint8_t b = 0;
            if (!U8(b))
                return false;
            out.bits = b;
            return true;
        }
        case NrbfPrimitiveType::SByte:
        {
            std::int8_t b = 0;
            if (!Raw(b))
                return false;
            // Widened through int64 to carry the sign: -2 becomes 0xFFFFFFFFFFFFFFFE.
            out.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(b));
            return true;
        }
        case NrbfPrimitiveType::Int16:
        {
            std::int16_t v = 0;
            if (!Raw(v))
                return false;
            out.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
            return true;
        }
        case NrbfPrimitiveType::UInt16:
        {
            std::uint16_t v = 0;
            if (!Raw(v))
                return false;
            out.bits = v;
            return true;
        }
        case NrbfPrimitiveType::Int32:
        {
            std::int32_t v = 0;
            if (!Raw(v))
                return false;
            // Zero-extended, unlike the narrower signed types, to match NrbfValue::Int32: -2
            // becomes 0x00000000FFFFFFFE.
            out.bits = static_cast<std::uint32_t>(v);
            return true;
        }
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single:
        {
            std::uint32_t v = 0;
            if (!Raw(v))
                return false;
            out.bits = v;
            return true;
        }
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime:
            return Raw(out.bits);
        case NrbfPrimitiveType::Char:
        {
            // One UTF-16 unit written as UTF-8: one to three bytes.
            if (!Need(1))
                return false;
            const std::size_t n = ValidSequence(m_pos, m_end);
            // Four bytes would be a character above U+FFFF, which takes two UTF-16 units. Lone
            // surrogates already fail in ValidSequence.
            if (n == 0 || n == 4)
                return Fail(Engine::Format("A bad character value at offset {0}.", Offset()));
            // The lead byte gives 5 bits in a two-byte sequence or 4 in a three-byte one, and each
            // later byte adds 6: E2 82 AC goes 0x2, 0x82, 0x20AC.
            std::uint32_t cp = n == 1 ? m_pos[0] : n == 2 ? (m_pos[0] & 0x1Fu) : (m_pos[0] & 0x0Fu);
            for (std::size_t i = 1; i < n; ++i)
                cp = (cp << 6) | (m_pos[i] & 0x3Fu);
            m_pos += n;
            out.bits = cp;
            return true;
        }
        case NrbfPrimitiveType::Decimal:
            // A decimal travels as text, so it is kept as text and bits is not touched.
            return Text(out.text);
        default:
            return Fail(Engine::Format("An unknown primitive type {0} at offset {1}.", static_cast<int>(type),
                                       Offset()));
        }
    }

    // The fewest bytes a value of the type takes in the stream, used to refuse array lengths the
    // input cannot back. Char and Decimal vary in length, so 1 is a lower bound for them. A result
    // of 0 marks a type that is not stored this way, Null and String included, and
    // PrimitiveTypeByte uses it as its validity test.
    static std::size_t PrimitiveSize(NrbfPrimitiveType type)
    {
        switch (type)
        {
        case NrbfPrimitiveType::Boolean:
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::SByte:
        case NrbfPrimitiveType::Char:
        case NrbfPrimitiveType::Decimal:
            return 1; // at least
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16:
            return 2;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single:
            return 4;
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime:
            return 8;
        default:
            return 0;
        }
    }

    bool PrimitiveTypeByte(NrbfPrimitiveType& out)
    {
        std::uint8_t b = 0;
        if (!U8(b))
            return false;
        out = static_cast<NrbfPrimitiveType>(b);
        if (PrimitiveSize(out) == 0)
            return Fail(Engine::Format("An unknown primitive type {0} at offset {1}.", static_cast<int>(b),
                                       Offset() - 1));
        return true;
    }

    // Turns a library id of the stream into an index in the document's table. The library record
    // has to come before its first use, because these lookups are not deferred as object
    // references are.
    bool LibraryIndex(std::int32_t libraryId, std::int32_t& out)
    {
        const std::uint32_t* index = m_libraryIds.Find(libraryId);
        if (!index)
            return Fail(Engine::Format("A reference to undefined library id {0} at offset {1}.", libraryId,
                                       Offset()));
        out = static_cast<std::int32_t>(*index);
        return true;
    }

    // Reads what a type byte calls for: nothing for the plain kinds, otherwise a primitive type, a
    // class name, or a class name and a library id. info.binaryType must be set before the call.
    bool AdditionalInfo(NrbfTypeInfo& info)
    {
        switch (info.binaryType)
        {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            if (!PrimitiveTypeByte(info.primitive))
                return false;
            if (info.primitive == NrbfPrimitiveType::Null || info.primitive == NrbfPrimitiveType::String)
                return Fail(Engine::Format("A bad primitive member type at offset {0}.", Offset() - 1));
            return true;
        case NrbfBinaryType::SystemClass:
            return Text(info.className);
        case NrbfBinaryType::Class:
        {
            std::int32_t libraryId = 0;
            return Text(info.className) && I32(libraryId) && LibraryIndex(libraryId, info.library);
        }
        case NrbfBinaryType::String:
        case NrbfBinaryType::Object:
        case NrbfBinaryType::ObjectArray:
        case NrbfBinaryType::StringArray:
            return true;
        }
        return Fail(Engine::Format("An unknown member type {0} at offset {1}.", static_cast<int>(info.binaryType),
                                   Offset()));
    }

    bool BinaryTypeByte(NrbfBinaryType& out)
    {
        std::uint8_t b = 0;
        if (!U8(b))
            return false;
        // The enum runs from 0 to PrimitiveArray without gaps, so one comparison is enough.
        if (b > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray))
            return Fail(Engine::Format("An unknown member type {0} at offset {1}.", static_cast<int>(b),
                                       Offset() - 1));
        out = static_cast<NrbfBinaryType>(b);
        return true;
    }

    // Objects and strings share m_ids, so an id taken by one is refused for the other.
    bool DefineObject(std::int32_t id, std::uint32_t object)
    {
        if (!m_ids.Insert(id, object))
            return Fail(Engine::Format("Object id {0} is defined twice (offset {1}).", id, Offset()));
        return true;
    }

    // Allocates nothing; it holds the running total of slots against the budget before a table
    // grows. With a budget of 4496, an array of 3000 passes and a further one of 2000 fails, as
    // the total would be 5000.
    bool ReserveSlots(std::size_t count)
    {
        if (m_doc.AllValues().size() + count > m_slotBudget)
            return Fail(Engine::Format("A count of {0} at offset {1} is larger than the input can hold.", count,
                                       Offset()));
        return true;
    }

    bool Library()
    {
        std::int32_t id = 0;
        NrbfText name;
        if (!I32(id) || !Text(name))
            return false;
        m_doc.Libraries().push_back(name);
        if (!m_libraryIds.Insert(id, static_cast<std::uint32_t>(m_doc.Libraries().size() - 1)))
            return Fail(Engine::Format("Library id {0} is defined twice (offset {1}).", id, Offset()));
        return true;
    }

    // A class record (the record type byte read already). Returns the new object's index.
    bool ClassRecord(NrbfRecordType type, int depth, bool inlineValue, std::uint32_t& objectIndex)
    {
        std::int32_t id = 0;
        if (!I32(id))
            return false;
        std::uint32_t classIndex = 0;
        // This record names an earlier object instead of repeating the layout, and the new object
        // takes over that object's class index. The string test has to come before the Objects()
        // lookup, since a string's entry is not an object index.
        if (type == NrbfRecordType::ClassWithId)
        {
            std::int32_t metadataId = 0;
            if (!I32(metadataId))
                return false;
            const std::uint32_t* found = m_ids.Find(metadataId);
            if (!found || (*found & kStringBit) ||
                m_doc.Objects()[*found].kind != NrbfObject::Kind::Class)
                return Fail(Engine::Format("A class record refers to undefined class metadata {0} (offset {1}).",
                                           metadataId, Offset()));
            classIndex = m_doc.Objects()[*found].classIndex;
        }
        else
        {
            NrbfClass cls;
            std::int32_t memberCount = 0;
            if (!Text(cls.name) || !Count(memberCount, "member count"))
                return false;
            // Every member takes at least a name length byte and a type byte.
            if (static_cast<std::size_t>(memberCount) > Remaining() / 2)
                return Fail(Engine::Format("A member count of {0} at offset {1} is larger than the input can hold.",
                                           memberCount, Offset()));
            auto& names = m_doc.MemberNames();
            auto& types = m_doc.MemberTypes();
            cls.firstMember = static_cast<std::uint32_t>(names.size());
            cls.memberCount = static_cast<std::uint32_t>(memberCount);
            for (std::int32_t i = 0; i < memberCount; ++i)
            {
                NrbfText name;
                if (!Text(name))
                    return false;
                names.push_back(name);
            }
            // The stream lists all names, then all type bytes, then all additional infos, so the
            // type entries are made first and filled in two passes. The resize also brings this
            // table level with the names, as firstMember indexes both.
            types.resize(cls.firstMember + cls.memberCount);
            for (std::uint32_t i = 0; i < cls.memberCount; ++i)
            {
                if (!BinaryTypeByte(types[cls.firstMember + i].binaryType))
                    return false;
            }
            for (std::uint32_t i = 0; i < cls.memberCount; ++i)
            {
                if (!AdditionalInfo(types[cls.firstMember + i]))
                    return false;
            }
            // Only this record type names a library; for a system class cls.library stays at -1.
            if (type == NrbfRecordType::ClassWithMembersAndTypes)
            {
                std::int32_t libraryId = 0;
                if (!I32(libraryId) || !LibraryIndex(libraryId, cls.library))
                    return false;
            }
            // Added even when the same class was declared before, unlike NrbfDocument::AddClass,
            // which looks for a match first.
            m_doc.Classes().push_back(cls);
            classIndex = static_cast<std::uint32_t>(m_doc.Classes().size() - 1);
        }
        // A copy, because records nested in the members may add classes and reallocate the table.
        // The member type in the loop below is copied for the same reason.
        const NrbfClass cls = m_doc.Classes()[classIndex];
        if (!ReserveSlots(cls.memberCount))
            return false;
        objectIndex = m_doc.AddClassObject(classIndex, inlineValue);
        // Registered before its members are read, so a nested ClassWithId record can already name
        // this object as the source of its class.
        if (!DefineObject(id, objectIndex))
            return false;
        const std::uint32_t first = m_doc.Objects()[objectIndex].firstValue;
        for (std::uint32_t i = 0; i < cls.memberCount; ++i)
        {
            const NrbfTypeInfo memberType = m_doc.MemberTypes()[cls.firstMember + i];
            NrbfValue value;
            if (memberType.binaryType == NrbfBinaryType::Primitive)
            {
                if (!Primitive(memberType.primitive, value))
                    return false;
            }
            else
            {
                // Passing nullptr for the run forbids runs of nulls: each member of non-primitive
                // type needs a record of its own.
                std::uint32_t nulls = 0;
                if (!ValueRecord(depth + 1, first + i, value, nullptr, nulls))
                    return false;
            }
            // Indexed afresh after the read, since nested objects append to the value table and
            // may move it. ValueRecord was given the same slot number, so a reference stored here
            // can be patched later.
            m_doc.AllValues()[first + i] = value;
        }
        return true;
    }

    // Creates the array with null slots and registers its id before an element is read. arrayType,
    // rank and bounds stay at their defaults; ArrayRecord sets them afterwards for Binary arrays.
    bool NewArray(std::int32_t id, NrbfArrayShape shape, const NrbfTypeInfo& elementType, std::size_t length,
                  std::uint32_t& objectIndex)
    {
        if (!ReserveSlots(length))
            return false;
        NrbfObject object;
        object.kind = NrbfObject::Kind::Array;
        object.shape = shape;
        object.elementType = elementType;
        object.firstValue = static_cast<std::uint32_t>(m_doc.AllValues().size());
        object.valueCount = static_cast<std::uint32_t>(length);
        m_doc.AllValues().resize(m_doc.AllValues().size() + length);
        m_doc.Objects().push_back(object);
        objectIndex = static_cast<std::uint32_t>(m_doc.Objects().size() - 1);
        return DefineObject(id, objectIndex);
    }

    // Elements given as records, with runs of nulls allowed.
    bool RecordElements(std::uint32_t objectIndex, int depth)
    {
        // A copy, as objects nested in the elements may reallocate the table.
        const NrbfObject object = m_doc.Objects()[objectIndex];
        // i moves by one for a value and by the run length for nulls, so five elements may arrive
        // as one value, a run of 3 and another value.
        for (std::uint32_t i = 0; i < object.valueCount;)
        {
            NrbfValue value;
            std::uint32_t nulls = 0;
            if (!ValueRecord(depth + 1, object.firstValue + i, value, &nulls, nulls))
                return false;
            // Zero means that a single value was read; ValueRecord refuses runs of length 0, so
            // the two cannot be confused.
            if (nulls > 0)
            {
                // Compared with what is left: with i at 7 of 10 elements, a run of 3 fits and a
                // run of 4 fails.
                if (nulls > object.valueCount - i)
                    return Fail(Engine::Format("A run of {0} nulls overruns its array at offset {1}.", nulls,
                                               Offset()));
                i += nulls; // the slots are null already
                continue;
            }
            m_doc.AllValues()[object.firstValue + i] = value;
            ++i;
        }
        return true;
    }

    bool PrimitiveElements(std::uint32_t objectIndex, NrbfPrimitiveType type)
    {
        const NrbfObject object = m_doc.Objects()[objectIndex];
        // This pointer holds through both loops because reading primitives adds no value slots. A
        // decimal may add text, but that lives in another table.
        NrbfValue* values = m_doc.AllValues().data() + object.firstValue;
        if (type == NrbfPrimitiveType::Int32)
        {
            // The common case, read in one pass (its size was checked by the caller).
            for (std::uint32_t i = 0; i < object.valueCount; ++i)
            {
                std::int32_t v = 0;
                std::memcpy(&v, m_pos, 4);
                m_pos += 4;
                values[i] = NrbfValue::Int32(v);
            }
            return true;
        }
        for (std::uint32_t i = 0; i < object.valueCount; ++i)
        {
            if (!Primitive(type, values[i]))
                return false;
        }
        return true;
    }

    // Reads the id and the header for the kind of array, creates the array with all its slots,
    // then reads its elements. Lengths are checked before slots are made for them.
    bool ArrayRecord(NrbfRecordType type, int depth, std::uint32_t& objectIndex)
    {
        std::int32_t id = 0;
        if (!I32(id))
            return false;
        if (type == NrbfRecordType::ArraySinglePrimitive)
        {
            std::int32_t length = 0;
            NrbfPrimitiveType primitive {};
            if (!Count(length, "array length") || !PrimitiveTypeByte(primitive))
                return false;
            if (primitive == NrbfPrimitiveType::Null || primitive == NrbfPrimitiveType::String)
                return Fail(Engine::Format("A bad primitive array type at offset {0}.", Offset() - 1));
            // Multiplied in 64 bits so that it cannot wrap: 1000 Int32 elements need 4000 bytes
            // still to come. PrimitiveElements relies on this check, as its Int32 loop reads
            // without calling Need.
            if (static_cast<std::uint64_t>(length) * PrimitiveSize(primitive) > Remaining())
                return Fail(Engine::Format("An array length of {0} at offset {1} is larger than the input can hold.",
                                           length, Offset()));
            NrbfTypeInfo element = NrbfDocument::PrimitiveType(primitive);
            return NewArray(id, NrbfArrayShape::SinglePrimitive, element, static_cast<std::size_t>(length),
                            objectIndex) &&
                   PrimitiveElements(objectIndex, primitive);
        }
        if (type == NrbfRecordType::ArraySingleObject || type == NrbfRecordType::ArraySingleString)
        {
            std::int32_t length = 0;
            if (!Count(length, "array length"))
                return false;
            NrbfTypeInfo element;
            element.binaryType =
                type == NrbfRecordType::ArraySingleObject ? NrbfBinaryType::Object : NrbfBinaryType::String;
            const NrbfArrayShape shape =
                type == NrbfRecordType::ArraySingleObject ? NrbfArrayShape::SingleObject : NrbfArrayShape::SingleString;
            return NewArray(id, shape, element, static_cast<std::size_t>(length), objectIndex) &&
                   RecordElements(objectIndex, depth);
        }
        // BinaryArray
        std::uint8_t arrayTypeByte = 0;
        std::int32_t rank = 0;
        if (!U8(arrayTypeByte) || !Count(rank, "array rank"))
            return false;
        if (arrayTypeByte > static_cast<std::uint8_t>(NrbfBinaryArrayType::RectangularOffset))
            return Fail(Engine::Format("An unknown array kind {0} at offset {1}.", static_cast<int>(arrayTypeByte),
                                       Offset()));
        const auto arrayType = static_cast<NrbfBinaryArrayType>(arrayTypeByte);
        // The upper limit also protects the bounds array below, which has room for 32 lengths and
        // 32 lower bounds.
        if (rank < 1 || rank > 32)
            return Fail(Engine::Format("A bad array rank {0} at offset {1}.", rank, Offset()));
        const bool offsets = arrayType == NrbfBinaryArrayType::SingleOffset ||
                             arrayType == NrbfBinaryArrayType::JaggedOffset ||
                             arrayType == NrbfBinaryArrayType::RectangularOffset;
        std::int32_t bounds[64] = {};
        std::uint64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i)
        {
            if (!Count(bounds[i], "array length"))
                return false;
            // The slot count is the product of the lengths, so 3 by 4 gives 12. Testing after each
            // factor stops a list of large lengths at the first one that goes over the budget.
            total *= static_cast<std::uint64_t>(bounds[i]);
            if (total > m_slotBudget)
                return Fail(Engine::Format("Array lengths at offset {0} are larger than the input can hold.",
                                           Offset()));
        }
        if (offsets)
        {
            // Lower bounds follow all the lengths and may be negative, hence I32 and not Count.
            for (std::int32_t i = 0; i < rank; ++i)
            {
                if (!I32(bounds[rank + i]))
                    return false;
            }
        }
        NrbfTypeInfo element;
        if (!BinaryTypeByte(element.binaryType) || !AdditionalInfo(element))
            return false;
        // Primitive elements are raw, so their bytes can be checked up front, which the Int32 loop
        // depends on. Other elements may come as runs of nulls and are held to the slot budget
        // instead.
        if (element.binaryType == NrbfBinaryType::Primitive && total * PrimitiveSize(element.primitive) > Remaining())
            return Fail(Engine::Format("Array lengths at offset {0} are larger than the input can hold.", Offset()));
        if (!NewArray(id, NrbfArrayShape::Binary, element, static_cast<std::size_t>(total), objectIndex))
            return false;
        // This reference must not be used once the elements are being read: nested records may
        // grow the object table.
        NrbfObject& object = m_doc.Objects()[objectIndex];
        object.arrayType = arrayType;
        object.rank = static_cast<std::uint32_t>(rank);
        object.firstBound = static_cast<std::uint32_t>(m_doc.AllBounds().size());
        // Stores rank lengths, and rank lower bounds after them for the offset kinds, the layout
        // NrbfDocument::Bounds expects.
        m_doc.AllBounds().insert(m_doc.AllBounds().end(), bounds, bounds + rank * (offsets ? 2 : 1));
        if (element.binaryType == NrbfBinaryType::Primitive)
            return PrimitiveElements(objectIndex, element.primitive);
        return RecordElements(objectIndex, depth);
    }

    // One value given as a record: a member of non-primitive type or an array element.
    // `nullRun` (arrays only) receives the length of a run of nulls instead of a value.
    bool ValueRecord(int depth, std::uint32_t slot, NrbfValue& out, std::uint32_t* nullRun, std::uint32_t& nulls)
    {
        // Limits the recursion through ClassRecord and ArrayRecord, and with it the use of the
        // call stack, while reading. Depth that arises through references is left to CheckGraph.
        if (depth > NrbfReader::kMaxDepth)
            return Fail(Engine::Format("Objects are nested deeper than {0} at offset {1}.", NrbfReader::kMaxDepth,
                                       Offset()));
        // Goes round again only after a library record; the other cases return or drop out of the
        // switch into the failure at the bottom.
        for (;;)
        {
            std::uint8_t typeByte = 0;
            if (!U8(typeByte))
                return false;
            const auto type = static_cast<NrbfRecordType>(typeByte);
            switch (type)
            {
            case NrbfRecordType::BinaryLibrary:
                if (!Library())
                    return false;
                continue; // libraries may come just before the record that needs them
            case NrbfRecordType::ObjectNull:
                out = NrbfValue {};
                return true;
            case NrbfRecordType::ObjectNullMultiple256:
            case NrbfRecordType::ObjectNullMultiple:
            {
                // Leaves the switch for the failure below it, as a run has no place in a single
                // member.
                if (!nullRun)
                    break;
                std::int32_t count = 0;
                if (type == NrbfRecordType::ObjectNullMultiple256)
                {
                    std::uint8_t small = 0;
                    if (!U8(small))
                        return false;
                    count = small;
                }
                else if (!Count(count, "null count"))
                    return false;
                // RecordElements reads 0 as no run at all, so an empty run would pass for a single
                // null value.
                if (count == 0)
                    return Fail(Engine::Format("An empty run of nulls at offset {0}.", Offset()));
                *nullRun = static_cast<std::uint32_t>(count);
                nulls = *nullRun;
                return true;
            }
            case NrbfRecordType::MemberReference:
            {
                std::int32_t id = 0;
                if (!I32(id))
                    return false;
                // The target may not have been read yet, so the id is parked in bits and the slot
                // noted for Resolve. An id of -5 is kept as 0xFFFFFFFB and casts back to -5 there.
                out = NrbfValue::Object(NrbfDocument::kNoObject);
                out.bits = static_cast<std::uint32_t>(id);
                m_pending.push_back(slot);
                return true;
            }
            case NrbfRecordType::BinaryObjectString:
            {
                std::int32_t id = 0;
                NrbfText text;
                if (!I32(id) || !Text(text))
                    return false;
                if (!DefineString(id, text))
                    return false;
                out = NrbfValue::String(text);
                return true;
            }
            case NrbfRecordType::MemberPrimitiveTyped:
            {
                NrbfPrimitiveType primitive {};
                if (!PrimitiveTypeByte(primitive))
                    return false;
                if (primitive == NrbfPrimitiveType::Null || primitive == NrbfPrimitiveType::String)
                    return Fail(Engine::Format("A bad boxed primitive at offset {0}.", Offset() - 1));
                // The type byte travels with the value here, since the declared type of the slot
                // does not say which primitive it holds.
                return Primitive(primitive, out);
            }
            case NrbfRecordType::ClassWithId:
            case NrbfRecordType::SystemClassWithMembersAndTypes:
            case NrbfRecordType::ClassWithMembersAndTypes:
            {
                std::uint32_t object = 0;
                // The true marks the object as written inline and ends up in its valueType;
                // top-level records pass false.
                if (!ClassRecord(type, depth, true, object))
                    return false;
                out = NrbfValue::Object(object);
                return true;
            }
            case NrbfRecordType::BinaryArray:
            case NrbfRecordType::ArraySinglePrimitive:
            case NrbfRecordType::ArraySingleObject:
            case NrbfRecordType::ArraySingleString:
            {
                std::uint32_t object = 0;
                if (!ArrayRecord(type, depth, object))
                    return false;
                out = NrbfValue::Object(object);
                return true;
            }
            default:
                break;
            }
            return Fail(Engine::Format("An unexpected record type {0} at offset {1}.", static_cast<int>(typeByte),
                                       Offset() - 1));
        }
    }

    // The index goes into the id table with the top bit set: string 5 is stored as 0x80000005 and
    // cannot be taken for object 5. An index that would need that bit itself is refused.
    bool DefineString(std::int32_t id, NrbfText text)
    {
        m_strings.push_back(text);
        const auto index = static_cast<std::uint32_t>(m_strings.size() - 1);
        if (index >= kStringBit || !m_ids.Insert(id, index | kStringBit))
            return Fail(Engine::Format("Object id {0} is defined twice (offset {1}).", id, Offset()));
        return true;
    }

    // Reads the header, then top-level records until the end record, which is the only way to
    // succeed; running out of bytes first is a failure.
    bool ReadGraph()
    {
        std::uint8_t headerType = 0;
        std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        if (!U8(headerType))
            return false;
        if (headerType != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader))
            return Fail(Engine::Format("The stream does not start with a header (record type {0}).",
                                       static_cast<int>(headerType)));
        // The root is known just by its id at this point, as its record comes later; Resolve looks
        // it up at the end.
        if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor))
            return false;
        if (major != 1 || minor != 0)
            return Fail(Engine::Format("Unsupported format version {0}.{1}.", major, minor));
        for (;;)
        {
            std::uint8_t typeByte = 0;
            if (!U8(typeByte))
                return false;
            const auto type = static_cast<NrbfRecordType>(typeByte);
            std::uint32_t object = 0;
            switch (type)
            {
            case NrbfRecordType::MessageEnd:
                // The order matters: CheckGraph uses object indices directly, and until Resolve
                // has run a reference still holds kNoObject.
                return Resolve(rootId) && CheckGraph();
            case NrbfRecordType::BinaryLibrary:
                if (!Library())
                    return false;
                break;
            case NrbfRecordType::ClassWithId:
            case NrbfRecordType::SystemClassWithMembersAndTypes:
            case NrbfRecordType::ClassWithMembersAndTypes:
                if (!ClassRecord(type, 0, false, object))
                    return false;
                break;
            case NrbfRecordType::BinaryArray:
            case NrbfRecordType::ArraySinglePrimitive:
            case NrbfRecordType::ArraySingleObject:
            case NrbfRecordType::ArraySingleString:
                if (!ArrayRecord(type, 0, object))
                    return false;
                break;
            case NrbfRecordType::BinaryObjectString:
            {
                std::int32_t id = 0;
                NrbfText text;
                if (!I32(id) || !Text(text) || !DefineString(id, text))
                    return false;
                break;
            }
            // Nulls and references have no slot to go to at the top level, so they end up here
            // along with unknown types.
            default:
                return Fail(Engine::Format("An unexpected record type {0} at offset {1}.", static_cast<int>(typeByte),
                                           Offset() - 1));
            }
        }
    }

    bool Resolve(std::int32_t rootId)
    {
        auto& values = m_doc.AllValues();
        // Slot numbers and not pointers were noted, since the value table may have moved while it
        // grew.
        for (std::uint32_t slot : m_pending)
        {
            NrbfValue& value = values[slot];
            const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.bits));
            const std::uint32_t* found = m_ids.Find(id);
            if (!found)
                return Fail(Engine::Format("A reference to undefined object id {0}.", id));
            // A reference to a string becomes the string value itself, so the document needs
            // neither its id nor m_strings later.
            if (*found & kStringBit)
                value = NrbfValue::String(m_strings[*found & ~kStringBit]);
            else
            {
                value.object = *found;
                // bits held the id until now; clearing it leaves the value just as
                // NrbfValue::Object would make it.
                value.bits = 0;
            }
        }
        const std::uint32_t* root = m_ids.Find(rootId);
        if (!root)
            return Fail(Engine::Format("The root object id {0} is not defined.", rootId));
        if (*root & kStringBit)
            return Fail("The root is a string, not an object.");
        m_doc.SetRoot(*root);
        return true;
    }

    // Walks the objects under the root without recursion: no cycle, and no path longer than the
    // limit (heights are kept, so an object shared by several paths is walked once).
    bool CheckGraph()
    {
        const auto& objects = m_doc.Objects();
        const auto& values = m_doc.AllValues();
        // kOpen means on the current path, so meeting such an object again is a cycle. kDone means
        // that all below it has been checked and its height is known.
        constexpr std::uint8_t kNew = 0, kOpen = 1, kDone = 2;
        using Frame = Scratch::Frame;
        std::vector<std::uint8_t>& state = ThreadDecodeScratch().state;
        std::vector<std::uint8_t>& height = ThreadDecodeScratch().height;
        std::vector<Frame>& stack = ThreadDecodeScratch().stack;
        state.assign(objects.size(), kNew);
        height.assign(objects.size(), 0);
        stack.push_back(Frame { m_doc.Root(), 0, 0 });
        state[m_doc.Root()] = kOpen;
        while (!stack.empty())
        {
            // The reference is invalid after a push_back or pop_back, so each branch finishes with
            // top before it changes the stack.
            Frame& top = stack.back();
            const NrbfObject& object = objects[top.object];
            if (top.next == object.valueCount)
            {
                // An object that holds no other objects has height 1. In a chain of root, A and B,
                // B gets 1, A gets 2 and the root 3.
                const std::uint32_t h = top.tallestChild + 1;
                if (h > static_cast<std::uint32_t>(NrbfReader::kMaxDepth))
                    return Fail(Engine::Format("Objects are nested deeper than {0}.", NrbfReader::kMaxDepth));
                state[top.object] = kDone;
                // Heights are kept in one byte, so kMaxDepth must not go above 255.
                height[top.object] = static_cast<std::uint8_t>(h);
                stack.pop_back();
                if (!stack.empty())
                    stack.back().tallestChild = std::max(stack.back().tallestChild, h);
                continue;
            }
            const NrbfValue& value = values[object.firstValue + top.next++];
            if (value.kind != NrbfValue::Kind::Object)
                continue;
            const std::uint32_t child = value.object;
            if (state[child] == kOpen)
                return Fail(Engine::Format("The graph has a reference cycle through object {0}.", child));
            if (state[child] == kDone)
            {
                // The stored height stands in for a second walk of a shared object. A path that
                // gets too long only through such an object is caught by the test on h when its
                // parent is finished.
                top.tallestChild = std::max<std::uint32_t>(top.tallestChild, height[child]);
                continue;
            }
            // The stack size is the depth of the current object, so this stops before a child one
            // level beyond the limit is opened.
            if (stack.size() >= static_cast<std::size_t>(NrbfReader::kMaxDepth))
                return Fail(Engine::Format("Objects are nested deeper than {0}.", NrbfReader::kMaxDepth));
            state[child] = kOpen;
            stack.push_back(Frame { child, 0, 0 });
        }
        return true;
    }

    const std::uint8_t* m_begin;
    const std::uint8_t* m_pos;
    const std::uint8_t* m_end;
    NrbfDocument& m_doc;
    std::string& m_error;
    std::size_t m_slotBudget { 0 };
    // Ids of objects and strings together; 32 of them fit before the table allocates.
    IdTable<64> m_ids;
    // Library ids are numbered apart from object ids. Two fit inline, and the third moves the
    // table to the heap.
    IdTable<4> m_libraryIds;
    // This and m_pending refer to the thread's Scratch, so making another Decoder on the same
    // thread would empty them.
    std::vector<NrbfText>& m_strings;
    std::vector<std::uint32_t>& m_pending;
};

} // namespace

// The document is emptied first, and after a failure it may hold part of a graph with references
// unresolved, so its contents count only when this returns true.
bool NrbfReader::Decode(std::span<const std::uint8_t> bytes, NrbfDocument& document, std::string& error,
                        std::size_t* consumed)
{
    Decoder decoder(bytes, document, error);
    return decoder.Run(consumed);
}

NrbfDecodeResult NrbfReader::Decode(std::span<const std::uint8_t> bytes)
{
    NrbfDecodeResult result;
    NrbfDocument document;
    // Decodes into a local document and moves it over only on success, so a failed result carries
    // the error and no partial graph.
    if (Decode(bytes, document, result.error, &result.consumed))
        result.document = std::move(document);
    return result;
}

} // namespace Vireo
