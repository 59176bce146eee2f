#pragma once
// Writes one object graph in the .NET binary object format, laid out record by record as the
// .NET formatter lays it out: objects in the order they are first reached (breadth first by
// reference), value types and strings inline where they are used, each string once and then
// by reference, each class's member list once and then by id, libraries just before first use.
#include "lib/nrbf/NrbfDocument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vireo
{

class NrbfWriter
{
public:
    /// Appends the stream of `document` to `out`. False, with `error` set and `out` as it was,
    /// when the document cannot be written (no root, a value type nested in itself).
    static bool Encode(const NrbfDocument& document, std::vector<std::uint8_t>& out, std::string* error = nullptr);
};

} // namespace Vireo
