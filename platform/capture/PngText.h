#pragma once
// Text carried inside a PNG file: international text chunks ("iTXt", uncompressed UTF-8) with
// a keyword. Reading treats the file as outside input: the signature, every chunk's length and
// checksum are checked, and the text is bounded before anything is kept.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::PngText
{

/// Longest keyword the format allows.
constexpr size_t kMaxKeyword = 79;

/// `png` (a whole PNG stream) with one text chunk per entry inserted after its header chunk;
/// empty when `png` is not a PNG or a keyword is empty, too long or holds a NUL.
std::vector<uint8_t> Insert(std::span<const uint8_t> png,
                            const std::vector<std::pair<std::string, std::string>>& texts);

enum class ReadStatus
{
    Ok,
    NotPng,   // no PNG signature, or a chunk that runs past the end or fails its checksum
    NoText,   // a sound PNG without a text chunk of that keyword
    TooLarge, // the chunk is longer than the caller's bound
    Damaged,  // the chunk is there but not readable as uncompressed UTF-8 text
};

struct ReadResult
{
    ReadStatus status { ReadStatus::NotPng };
    std::string text;
    /// Why it failed, for a diagnostic.
    std::string error;
    bool ok() const { return status == ReadStatus::Ok; }
};

/// The text of the first chunk named `keyword` ("iTXt" or "tEXt"), at most `maxText` bytes.
ReadResult Find(std::span<const uint8_t> png, std::string_view keyword, size_t maxText);

} // namespace Engine::PngText
