#include "game/state/CustomCloudData.h"

#include "lib/core/DebugEmpty.h"

namespace Plume
{

namespace
{

// FIXME: a stand-in until the library's Base64 lands; same rules (standard alphabet, "="
// padding, no line breaks, anything else rejected whole).
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string CustomCloudData::EncodeText(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text.push_back(kAlphabet[(v >> 18) & 63]);
        text.push_back(kAlphabet[(v >> 12) & 63]);
        text.push_back(kAlphabet[(v >> 6) & 63]);
        text.push_back(kAlphabet[v & 63]);
    }
    if (i < bytes.size())
    {
        const bool two = i + 1 < bytes.size();
        const std::uint32_t v = (bytes[i] << 16) | (two ? bytes[i + 1] << 8 : 0);
        text.push_back(kAlphabet[(v >> 18) & 63]);
        text.push_back(kAlphabet[(v >> 12) & 63]);
        text.push_back(two ? kAlphabet[(v >> 6) & 63] : '=');
        text.push_back('=');
    }
    return text;
}

bool CustomCloudData::DecodeText(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (text.size() % 4 != 0)
    {
        Vireo::DebugEmpty::LogError("ToCloudData() is failed. the text is not Base64 (length).");
        return false;
    }
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4)
    {
        const bool last = i + 4 == text.size();
        const int pad = last ? (text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0) : 0;
        int s[4] = {};
        for (int k = 0; k < 4 - pad; ++k)
        {
            s[k] = Sextet(text[i + k]);
            if (s[k] < 0)
            {
                Vireo::DebugEmpty::LogError("ToCloudData() is failed. the text is not Base64.");
                bytes.clear();
                return false;
            }
        }
        // Padding bits must be zero, so every byte string has exactly one text form.
        if ((pad == 1 && (s[2] & 3) != 0) || (pad == 2 && (s[1] & 15) != 0))
        {
            Vireo::DebugEmpty::LogError("ToCloudData() is failed. the text is not Base64.");
            bytes.clear();
            return false;
        }
        const std::uint32_t v = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
        bytes.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2)
            bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1)
            bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

} // namespace Plume
