#pragma once
// Positional text formatting with "{0}"-style placeholders, as the log lines and
// texts of the game are written. "{{" and "}}" stand for literal braces.
#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine
{

/// Appends the display text of a value: strings as they are, bools as "True"/"False",
/// integers in decimal, floats in their shortest round-trip form.
inline void AppendText(std::string& out, std::string_view value) { out.append(value); }
inline void AppendText(std::string& out, const char* value) { out.append(value ? value : "null"); }
inline void AppendText(std::string& out, const std::string& value) { out.append(value); }
inline void AppendText(std::string& out, bool value) { out.append(value ? "True" : "False"); }
inline void AppendText(std::string& out, char value) { out.push_back(value); }

template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
void AppendText(std::string& out, T value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

template <std::floating_point T>
void AppendText(std::string& out, T value)
{
    if (value != value)
    {
        out.append("NaN");
        return;
    }
    if (value == std::numeric_limits<T>::infinity())
    {
        out.append("Infinity");
        return;
    }
    if (value == -std::numeric_limits<T>::infinity())
    {
        out.append("-Infinity");
        return;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

template <typename T>
    requires std::is_enum_v<T>
void AppendText(std::string& out, T value)
{
    AppendText(out, static_cast<std::underlying_type_t<T>>(value));
}

/// Anything with a ToString() member formats through it.
template <typename T>
    requires requires(const T& t) {
        { t.ToString() } -> std::convertible_to<std::string>;
    }
void AppendText(std::string& out, const T& value)
{
    out.append(value.ToString());
}

namespace Detail
{
template <typename T>
void AppendArg(std::string& out, size_t wanted, size_t index, const T& value)
{
    if (wanted == index)
        AppendText(out, value);
}
} // namespace Detail

/// Formats `pattern`, replacing "{N}" with the N-th argument. A placeholder without an
/// argument is kept as it stands, so a bad pattern shows itself instead of crashing.
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args)
{
    std::string out;
    out.reserve(pattern.size() + 16 * sizeof...(Args));
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{')
        {
            out.push_back('{');
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}')
        {
            out.push_back('}');
            ++i;
            continue;
        }
        if (c == '{')
        {
            size_t close = pattern.find('}', i);
            size_t index = 0;
            bool valid = close != std::string_view::npos && close > i + 1;
            for (size_t k = i + 1; valid && k < close; ++k)
            {
                if (pattern[k] < '0' || pattern[k] > '9')
                    valid = false;
                else
                    index = index * 10 + size_t(pattern[k] - '0');
            }
            if (valid && index < sizeof...(Args))
            {
                size_t n = 0;
                (Detail::AppendArg(out, index, n++, args), ...);
                i = close;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

} // namespace Engine
