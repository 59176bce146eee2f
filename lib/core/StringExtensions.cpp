/*
 * Joins strings with a delimiter and extracts a decoded file name from an absolute URL, cutting
 * scheme, authority and query before decoding and splitting at the last slash.
 */
#include "lib/core/StringExtensions.h"

#include "lib/core/DebugEmpty.h"
#include "platform/net/WebRequest.h"

#include <cctype>

namespace Vireo
{

namespace
{
// "scheme:" at the start, as an absolute URL has it.
size_t SchemeLength(std::string_view url)
{
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0])))
        return 0;
    for (size_t i = 1; i < url.size(); ++i)
    {
        char c = url[i];
        if (c == ':')
            return i > 1 ? i + 1 : 0; // one letter is a drive, not a scheme
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}
} // namespace

std::string StringExtensions::Attach(std::string_view source, std::string_view add, std::string_view delimeter)
{
    if (source.empty())
        return std::string(add);
    if (add.empty())
        return std::string(source);
    std::string out(source);
    out.append(delimeter);
    out.append(add);
    return out;
}

std::string StringExtensions::GetFileNameFromUrl(std::string_view url)
{
    size_t scheme = SchemeLength(url);
    auto fail = [&] {
        DebugEmpty::LogFormat("StringExtensions.GetFileNameFromUrl({0}) is failed!", url);
        return std::string();
    };
    if (scheme == 0)
        return fail();
    std::string_view rest = url.substr(scheme);
    if (rest.substr(0, 2) == "//")
    {
        size_t pathStart = rest.find_first_of("/?#", 2);
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    size_t queryStart = rest.find_first_of("?#");
    // Decoding after the query cut keeps an encoded '?' in the name; decoding before the slash
    // search makes "/a%2Fb.png" yield "b.png".
    std::string path = Engine::PercentDecode(rest.substr(0, queryStart));
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The name may become a local file name: never a folder step or a hidden control.
    if (name == "." || name == "..")
        return fail();
    // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and fail the
    // control test.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7F)
            return fail();
    return name;
}

} // namespace Vireo
