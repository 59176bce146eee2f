#include "platform/crypto/Base64.h"

#include "platform/engine/Format.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Engine::Base64
{

namespace
{

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Cannot clash with a decoded symbol, since those range from 0 to 63.
constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> MakeDecodeTable()
{
    std::array<uint8_t, 256> table {};
    table.fill(kInvalid);
    // Stops at 64 to leave out the string's terminating zero. '=' also stays invalid, so
    // DecodeInto rejects it anywhere but in the counted padding.
    for (uint8_t i = 0; i < 64; ++i)
        table[uint8_t(kAlphabet[i])] = i;
    return table;
}

constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

// Two symbols at a time (the first in the low byte): their 12 bits, or a high bit when either
// is not a symbol. Half the lookups of one table per symbol.
std::array<uint16_t, 65536> MakeDecodePairTable()
{
    std::array<uint16_t, 65536> table {};
    for (size_t i = 0; i < table.size(); ++i)
    {
        uint8_t first = kDecode[i & 0xFF], second = kDecode[i >> 8];
        table[i] = first == kInvalid || second == kInvalid ? uint16_t(0x8000) : uint16_t(first << 6 | second);
    }
    return table;
}

const std::array<uint16_t, 65536>& DecodePairs()
{
    static const std::array<uint16_t, 65536> s_table = MakeDecodePairTable();
    return s_table;
}

// Two output characters per 12 input bits: half the lookups of one table per character.
// Each entry holds the two characters in memory order.
constexpr std::array<uint16_t, 4096> MakePairTable()
{
    std::array<uint16_t, 4096> table {};
    for (size_t i = 0; i < 4096; ++i)
    {
        auto first = uint16_t(uint8_t(kAlphabet[i >> 6]));
        auto second = uint16_t(uint8_t(kAlphabet[i & 63]));
        // The byte order is chosen so that copying the entry to memory puts `first` before
        // `second` on either kind of machine.
        table[i] = std::endian::native == std::endian::little ? uint16_t(first | second << 8) : uint16_t(first << 8 | second);
    }
    return table;
}

constexpr std::array<uint16_t, 4096> kPairs = MakePairTable();

std::string HexByte(uint8_t b)
{
    constexpr char kHex[] = "0123456789abcdef";
    return { kHex[b >> 4], kHex[b & 15] };
}

void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PLUME_BASE64_AVX2 1
// Eight quanta (32 symbols to 24 bytes) per step: the symbols are classified and shifted to
// their values by nibble lookups, then packed. Returns the quanta done; stops early (leaving
// the rest to the plain loop, which reports the error) at a symbol outside the alphabet.
// Writes 32 bytes per step, so `outRoom` must leave 8 bytes past the last step's 24.
__attribute__((target("avx2"))) size_t DecodeQuantaAvx2(const uint8_t* in, size_t quanta, uint8_t* out, size_t outRoom)
{
    const __m256i lutLo = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B,
                                           0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                           0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i lutHi = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10,
                                           0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10,
                                           0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m256i lutRoll = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4, -65,
                                             -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i mask2F = _mm256_set1_epi8(0x2f);
    const __m256i pack = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5, 4, 10, 9,
                                          8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, -1, -1);
    size_t done = 0;
    while (done + 8 <= quanta && done * 3 + 32 <= outRoom)
    {
        __m256i symbols = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done * 4));
        const __m256i loNibbles = _mm256_and_si256(symbols, mask2F);
        const __m256i hiNibbles = _mm256_and_si256(_mm256_srli_epi32(symbols, 4), mask2F);
        const __m256i lo = _mm256_shuffle_epi8(lutLo, loNibbles);
        const __m256i hi = _mm256_shuffle_epi8(lutHi, hiNibbles);
        if (!_mm256_testz_si256(lo, hi))
            break;
        const __m256i eq2F = _mm256_cmpeq_epi8(symbols, mask2F);
        const __m256i roll = _mm256_shuffle_epi8(lutRoll, _mm256_add_epi8(eq2F, hiNibbles));
        symbols = _mm256_add_epi8(symbols, roll);
        const __m256i pairs = _mm256_maddubs_epi16(symbols, _mm256_set1_epi32(0x01400140));
        __m256i bytes = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bytes, pack), lanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done * 3), bytes);
        done += 8;
    }
    return done;
}
#endif

} // namespace

void EncodeAppend(std::string& out, std::span<const uint8_t> bytes)
{
    size_t start = out.size();
    // Rounds up to whole groups of four characters: 3 bytes give 4, 4 bytes give 8. The writes
    // below fill exactly this space.
    out.resize(start + (bytes.size() + 2) / 3 * 4);
    char* p = out.data() + start;
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        // For "Man" v is 0x4D616E; its upper 12 bits, 0x4D6, select "TW" and its lower 12, 0x16E,
        // select "Fu".
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        uint16_t pair[2] = { kPairs[v >> 12], kPairs[v & 0xFFF] };
        std::memcpy(p, pair, 4);
        p += 4;
    }
    size_t rest = bytes.size() - i;
    if (rest == 1)
    {
        uint32_t v = uint32_t(bytes[i]) << 16;
        *p++ = kAlphabet[v >> 18];
        *p++ = kAlphabet[(v >> 12) & 63];
        *p++ = '=';
        *p++ = '=';
    }
    else if (rest == 2)
    {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
        *p++ = kAlphabet[v >> 18];
        *p++ = kAlphabet[(v >> 12) & 63];
        *p++ = kAlphabet[(v >> 6) & 63];
        *p++ = '=';
    }
}

std::string Encode(std::span<const uint8_t> bytes)
{
    std::string out;
    EncodeAppend(out, bytes);
    return out;
}

std::string Encode(std::string_view text)
{
    return Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

namespace
{

// Why `text` (a length multiple of 4) does not decode; called only once the fast path refused it.
void ExplainRefusal(std::string_view text, size_t body, std::string* error)
{
    for (size_t i = 0; i < body; ++i)
        if (kDecode[uint8_t(text[i])] == kInvalid)
        {
            if (text[i] == '=')
                SetError(error, Format("padding before the end at offset {0}", i));
            else
                SetError(error, Format("invalid character 0x{0} at offset {1}", HexByte(uint8_t(text[i])), i));
            return;
        }
    SetError(error, "non-zero bits after the last byte");
}

} // namespace

bool DecodeInto(std::string_view text, std::vector<uint8_t>& out, std::string* error)
{
    out.clear();
    if (text.size() % 4 != 0)
    {
        SetError(error, Format("length {0} is not a multiple of 4", text.size()));
        return false;
    }
    if (text.empty())
        return true;

    size_t padding = 0;
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    const size_t body = text.size() - padding;
    // Whole groups of four symbols, written straight into the final buffer; any invalid symbol
    // sets a high bit in `bad` (the table holds 0xFF for it).
    out.resize(text.size() / 4 * 3 - padding);
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    uint8_t* o = out.data();
    const size_t groups = body / 4;
    const uint16_t* pairs = DecodePairs().data();
    uint32_t badPairs = 0, bad = 0;
    size_t g = 0;
#ifdef PLUME_BASE64_AVX2
    static const bool s_avx2 = __builtin_cpu_supports("avx2");
    if (s_avx2 && groups >= 16)
    {
        // A bad symbol stops the wide steps where it is; the loop below finds it.
        g = DecodeQuantaAvx2(in, groups, o, out.size());
        in += g * 4;
        o += g * 3;
    }
#endif
    for (; g < groups; ++g, in += 4, o += 3)
    {
        const uint32_t hi = pairs[in[0] | in[1] << 8], lo = pairs[in[2] | in[3] << 8];
        badPairs |= hi | lo;
        const uint32_t v = hi << 12 | lo;
        o[0] = uint8_t(v >> 16);
        o[1] = uint8_t(v >> 8);
        o[2] = uint8_t(v);
    }
    // The last quantum: 2 symbols + "==" carry one byte, 3 symbols + "=" carry two.
    if (padding == 2)
    {
        const uint32_t a = kDecode[in[0]], b = kDecode[in[1]];
        bad |= a | b | (b & 0x0F ? 0x100u : 0u);
        o[0] = uint8_t((a << 2 | b >> 4) & 0xFF);
    }
    else if (padding == 1)
    {
        const uint32_t a = kDecode[in[0]], b = kDecode[in[1]], c = kDecode[in[2]];
        bad |= a | b | c | (c & 0x03 ? 0x100u : 0u);
        const uint32_t v = a << 10 | b << 4 | c >> 2;
        o[0] = uint8_t(v >> 8);
        o[1] = uint8_t(v);
    }
    if ((badPairs & 0x8000) || (bad & ~0x3Fu))
    {
        out.clear();
        ExplainRefusal(text, body, error);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string* error)
{
    std::vector<uint8_t> out;
    if (!DecodeInto(text, out, error))
        return std::nullopt;
    return out;
}

} // namespace Engine::Base64
