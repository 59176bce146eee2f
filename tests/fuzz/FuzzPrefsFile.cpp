// The preference store's file loader: never crashes or over-allocates, and a file it
// accepts encodes back to exactly the same bytes.
#include "platform/prefs/file/PrefsFileFormat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto result = Engine::PrefsFile::Decode(std::span(data, size));
    if (result.status == Engine::PrefsFile::DecodeStatus::Ok)
    {
        std::vector<uint8_t> again;
        Engine::PrefsFile::Encode(result.entries, again);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
            std::abort();
    }
    else if (!result.entries.empty() || result.reason.empty())
        std::abort();
    return 0;
}
