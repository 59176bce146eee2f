/*
 * Both checks look at the text alone and never touch the file system; the path check holds each
 * part between slashes to the file name rule.
 */
#include "platform/bundle/SafeName.h"

namespace Engine
{

bool IsSafeFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
    {
        // Unsigned, so UTF-8 bytes from 0x80 up don't compare as below 0x20.
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f)
            return false;
    }
    return true;
}

bool IsSafeRelativePath(std::string_view path)
{
    if (path.empty())
        return false;
    size_t start = 0;
    while (true)
    {
        size_t slash = path.find('/', start);
        auto part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // "a/" ends in an empty part and fails here.
        if (!IsSafeFileName(part))
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

} // namespace Engine
