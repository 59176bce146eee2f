#pragma once
// Reads one object graph of the .NET binary object format from bytes. Input is never trusted:
// every length and count is checked against what is left of it, nesting is bounded, every
// reference must resolve and the graph under the root must be free of cycles.
#include "lib/nrbf/NrbfDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Vireo
{

struct NrbfDecodeResult
{
    std::optional<NrbfDocument> document; // none when the bytes hold no readable graph
    std::string error;                    // why not, when none
    std::size_t consumed { 0 };           // bytes read, up to and including the message end

    explicit operator bool() const { return document.has_value(); }
};

class NrbfReader
{
public:
    /// Deepest nesting of objects, inline or by reference, that a graph may have.
    static constexpr int kMaxDepth = 64;

    /// Decodes the graph at the start of `bytes` (bytes after its message end are left alone).
    /// This is the one entry point for untrusted input; it never throws for bad bytes.
    static NrbfDecodeResult Decode(std::span<const std::uint8_t> bytes);

    /// The same into a reused document (cleared first). False, with `error` set, when the bytes
    /// hold no readable graph; the document is then unspecified.
    static bool Decode(std::span<const std::uint8_t> bytes, NrbfDocument& document, std::string& error,
                       std::size_t* consumed = nullptr);
};

} // namespace Vireo
