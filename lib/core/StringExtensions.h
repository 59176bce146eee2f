#pragma once
#include <string>
#include <string_view>

namespace Vireo
{

struct StringExtensions
{
    /// `add` when `source` is empty, `source` when `add` is empty, else source + delimeter + add.
    static std::string Attach(std::string_view source, std::string_view add, std::string_view delimeter);
    /// The (unescaped) file name of an absolute URL's path; "" with a diagnostic for anything
    /// else, and for names that are not plain file names ("..", control characters, '\').
    static std::string GetFileNameFromUrl(std::string_view url);
};

} // namespace Vireo
