#pragma once
// What every plume-save command shares: the exit statuses, the parsed arguments, reading an
// input file, and the JSON forms of numbers.
#include "app/plume-save/Records.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PlumeSave
{

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

/// One line on stderr; the caller returns the status.
int Fail(int status, const std::string& message);

struct Arguments
{
    std::string command;
    std::vector<std::string> positional;
    std::optional<std::string> base64;
    std::optional<std::string> file;
    bool raw { false };
};

/// The whole file through the file layer; false with `error` naming it.
bool ReadFileBytes(const fs::path& path, std::vector<uint8_t>& out, std::string& error);
/// `text` without its trailing newlines and spaces.
std::string_view TrimLineEnd(std::string_view text);
bool IsUtf8(std::string_view text);
/// Indented JSON text.
std::string Dump(const Json& json);
/// A number as JSON; a value JSON cannot hold (NaN, infinities) as its name.
Json FloatJson(double value);
Json FloatJson(float value);
/// `bits` as `digits` hexadecimal digits.
std::string Hex(uint64_t bits, int digits);

} // namespace PlumeSave
