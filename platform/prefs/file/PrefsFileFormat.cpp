/*
 * Converts between the entry map and its file image, guarded by a checksum. Encode() appends
 * signature, version, count, entries and the CRC of all that. Decode() checks in the same order
 * and trusts no length before comparing it with the bytes left; a failure returns a fresh result
 * without entries. The CRC has a table version and, on x86-64, one using the CPU's instruction,
 * and both must give the same value because files move between machines.
 */
#include "platform/prefs/file/PrefsFileFormat.h"

#include "platform/engine/Format.h"

#include <array>
#include <cstring>

namespace Engine::PrefsFile
{

namespace
{

using Tables = std::array<std::array<uint32_t, 256>, 8>;

// CRC-32C (Castagnoli), reflected.
constexpr Tables MakeTables()
{
    Tables t {};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0x82F63B78u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    // Table s holds the effect of a byte followed by s zero bytes, each derived from the table
    // before it. This lets eight bytes be folded in at once.
    for (uint32_t i = 0; i < 256; ++i)
        for (size_t s = 1; s < 8; ++s)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    return t;
}

constexpr Tables kTables = MakeTables();

uint32_t TableCrc(const uint8_t* p, size_t n, uint32_t crc)
{
    while (n >= 8)
    {
        // The running value is mixed into the first four bytes, assembled low byte first whatever
        // the CPU's byte order. The byte at p[0] has seven more after it and so uses table 7,
        // while p[7] uses table 0.
        uint32_t lo = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        crc = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF]
            ^ kTables[4][lo >> 24] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
        p += 8;
        n -= 8;
    }
    // The remaining zero to seven bytes go one at a time.
    while (n--)
        crc = kTables[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}

#if defined(__x86_64__)
// The SSE4.2 instruction computes the same polynomial several times faster; the store
// file is a few hundred kilobytes and is checked on every save.
__attribute__((target("sse4.2"))) uint32_t HardwareCrc(const uint8_t* p, size_t n, uint32_t crc)
{
    uint64_t c = crc;
    while (n >= 8)
    {
        uint64_t word;
        // memcpy allows any alignment of the input. x86 loads the lowest address into the low
        // byte, the order the table version uses.
        std::memcpy(&word, p, 8);
        c = __builtin_ia32_crc32di(c, word);
        p += 8;
        n -= 8;
    }
    uint32_t c32 = uint32_t(c);
    while (n--)
        c32 = __builtin_ia32_crc32qi(c32, *p++);
    return c32;
}

// Must be true before HardwareCrc() is called, since that function alone is built with SSE4.2 and
// would fault on a CPU without it.
bool HasHardwareCrc()
{
    static const bool s_has = __builtin_cpu_supports("sse4.2");
    return s_has;
}
#endif

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    // Low byte first: 258 becomes 02 01 00 00.
    uint8_t b[4] = { uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) };
    out.insert(out.end(), b, b + 4);
}

uint32_t GetU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

DecodeResult Fail(DecodeStatus status, std::string reason)
{
    DecodeResult r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}

} // namespace

uint32_t Crc32c(std::span<const uint8_t> bytes, uint32_t crc)
{
#if defined(__x86_64__)
    if (HasHardwareCrc())
        return ~HardwareCrc(bytes.data(), bytes.size(), ~crc);
#endif
    // Inverting on entry and exit makes calls chain: the second call's inversion undoes the first
    // one's, so a buffer in two pieces gives the same result as in one. Empty input returns crc
    // unchanged.
    return ~TableCrc(bytes.data(), bytes.size(), ~crc);
}

uint32_t Crc32cPortable(std::span<const uint8_t> bytes, uint32_t crc)
{
    return ~TableCrc(bytes.data(), bytes.size(), ~crc);
}

void Encode(const Entries& entries, std::vector<uint8_t>& out)
{
    // The output may already hold other bytes; the checksum covers only what is added from here.
    size_t start = out.size();
    // The 8 are version and count, the 4 the checksum. With one entry "a" = "bc" the image takes
    // 20 + 8 + 3 = 31 bytes.
    size_t size = sizeof kSignature + 8 + 4;
    for (const auto& [key, value] : entries)
        size += 8 + key.size() + value.size();
    out.reserve(start + size);
    out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
    PutU32(out, kVersion);
    PutU32(out, uint32_t(entries.size()));
    for (const auto& [key, value] : entries)
    {
        PutU32(out, uint32_t(key.size()));
        out.insert(out.end(), key.begin(), key.end());
        PutU32(out, uint32_t(value.size()));
        out.insert(out.end(), value.begin(), value.end());
    }
    // The checksum is computed before PutU32() runs, so the span is no longer in use when the
    // vector grows.
    PutU32(out, Crc32c(std::span(out).subspan(start)));
}

DecodeResult Decode(std::span<const uint8_t> bytes)
{
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return Fail(DecodeStatus::Foreign, "not a preference store file");
    if (bytes.size() < sizeof kSignature + 12)
        return Fail(DecodeStatus::Damaged, "truncated header");
    uint32_t version = GetU32(bytes.data() + 8);
    // Checked before the checksum, so a file of another version is reported as foreign even if its
    // layout differs after this field.
    if (version != kVersion)
        return Fail(DecodeStatus::Foreign, Format("unknown version {0}", version));
    size_t body = bytes.size() - 4;
    uint32_t stored = GetU32(bytes.data() + body);
    if (Crc32c(bytes.first(body)) != stored)
        return Fail(DecodeStatus::Damaged, "checksum mismatch");

    // Signature, version and count fill the first 16 bytes, so entries start there and end at
    // body. For the 31-byte image body is 27, and (27 - 16) / 8 allows at most one entry.
    uint32_t count = GetU32(bytes.data() + 12);
    size_t pos = 16;
    // Every entry takes at least its two lengths.
    if (count > (body - pos) / 8)
        return Fail(DecodeStatus::Damaged, Format("entry count {0} larger than the file", count));
    DecodeResult result;
    auto readString = [&](std::string& out) {
        if (body - pos < 4)
            return false;
        uint32_t length = GetU32(bytes.data() + pos);
        pos += 4;
        // Compared with the bytes left instead of adding to pos, so a huge length cannot wrap
        // around. pos never passes body, which keeps the subtraction valid.
        if (length > body - pos)
            return false;
        out.assign(reinterpret_cast<const char*>(bytes.data() + pos), length);
        pos += length;
        return true;
    };
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string key;
        std::string value;
        if (!readString(key) || !readString(value))
            return Fail(DecodeStatus::Damaged, Format("entry {0} runs past the end", i));
        // Keys must strictly ascend, as Encode() writes them from the map. This rejects duplicates
        // and makes the end the right hint for the insertion below.
        if (!result.entries.empty() && result.entries.rbegin()->first >= key)
            return Fail(DecodeStatus::Damaged, Format("entry {0} is out of order or repeated", i));
        result.entries.emplace_hint(result.entries.end(), std::move(key), std::move(value));
    }
    // A count that is too small would leave entries unread, so the last one must end exactly where
    // the checksum begins.
    if (pos != body)
        return Fail(DecodeStatus::Damaged, "bytes after the last entry");
    return result;
}

} // namespace Engine::PrefsFile
