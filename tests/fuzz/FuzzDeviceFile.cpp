// The reader of other devices' cloud files: never crashes or over-allocates, refuses with a
// reason, and a file it accepts writes back to a file that reads as the same record.
#include "platform/cloud/sync/DeviceFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto result = Engine::DeviceFile::Decode(std::span(data, size));
    if (!result.ok())
    {
        if (result.reason.empty())
            std::abort();
        return 0;
    }
    auto again = Engine::DeviceFile::Decode(Engine::DeviceFile::Encode(result.record), result.record.device);
    if (!again.ok() || !(again.record == result.record))
        std::abort();
    return 0;
}
