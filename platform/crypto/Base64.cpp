/*
 * Converts bytes to padded Base64 text and back, using tables built at compile time. The Encode
 * overloads end in EncodeAppend, which sizes the output up front and writes three bytes at a time
 * as two pairs of characters. Decode wraps DecodeInto, which gathers four symbols into 24 bits,
 * emits three bytes and treats the padded last group separately. Decoding is strict, so a given
 * byte sequence has exactly one accepted text, and a failure leaves no partial output.
 */
#include "platform/crypto/Base64.h"

#include "platform/engine/Format.h"

#include <array>
#include <bit>
#include <cstring>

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
    // The text has at least four characters here, so looking at the second to last is within
    // bounds. At most two '=' count as padding: in "A===" the one at offset 1 falls into the body
    // and is reported as misplaced.
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    size_t body = text.size() - padding;
    out.reserve(text.size() / 4 * 3 - padding);

    uint32_t acc = 0;
    for (size_t i = 0; i < body; ++i)
    {
        uint8_t v = kDecode[uint8_t(text[i])];
        if (v == kInvalid)
        {
            out.clear();
            if (text[i] == '=')
                SetError(error, Format("padding before the end at offset {0}", i));
            else
                SetError(error, Format("invalid character 0x{0} at offset {1}", HexByte(uint8_t(text[i])), i));
            return false;
        }
        acc = acc << 6 | v;
        if (i % 4 == 3)
        {
            out.push_back(uint8_t(acc >> 16));
            out.push_back(uint8_t(acc >> 8));
            out.push_back(uint8_t(acc));
            acc = 0;
        }
    }
    // The last quantum: 2 symbols + "==" carry one byte, 3 symbols + "=" carry two.
    if (padding == 2)
    {
        // Two symbols hold 12 bits, of which the low 4 carry no data. "TQ==" gives 1232, so the
        // byte is 1232 >> 4 = 77, 'M'; "TR==" would give the same byte with a stray bit and is
        // refused.
        if (acc & 0x0F)
        {
            out.clear();
            SetError(error, "non-zero bits after the last byte");
            return false;
        }
        out.push_back(uint8_t(acc >> 4));
    }
    else if (padding == 1)
    {
        // Three symbols hold 18 bits: two bytes and 2 spare bits, which must be zero for the same
        // reason.
        if (acc & 0x03)
        {
            out.clear();
            SetError(error, "non-zero bits after the last byte");
            return false;
        }
        out.push_back(uint8_t(acc >> 10));
        out.push_back(uint8_t(acc >> 2));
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
