// Base64 decoding: never crashes, and whatever it accepts is canonical (encodes back to
// exactly the input).
#include "platform/crypto/Base64.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto decoded = Engine::Base64::Decode(text, &error);
    if (decoded)
    {
        if (Engine::Base64::Encode(*decoded) != text)
            std::abort();
    }
    else if (error.empty())
        std::abort();
    return 0;
}
