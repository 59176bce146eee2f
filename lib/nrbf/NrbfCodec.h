#pragma once
// The mapping of one stored type to and from its object graph. Each stored type specialises
// it beside its declaration (so every use sees it), with:
//   static void Write(const T& value, NrbfDocument& document);  // document is empty on entry
//   static bool Read(const NrbfDocument& document, T& value, std::string& error);
// Read checks the root's class and every member's kind; the reader has checked the bytes.
#include <string>

namespace Vireo
{

class NrbfDocument;

template <typename T>
struct NrbfCodec;

} // namespace Vireo
