#include "game/state/CustomCloudData.h"

#include "lib/core/DebugEmpty.h"
#include "platform/crypto/Base64.h"

namespace Plume
{

std::string CustomCloudData::EncodeText(std::span<const std::uint8_t> bytes)
{
    return Engine::Base64::Encode(bytes);
}

bool CustomCloudData::DecodeText(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    std::string error;
    if (Engine::Base64::DecodeInto(text, bytes, &error))
        return true;
    // A bad text must not stop the other slots from loading: it only counts as no record.
    Vireo::DebugEmpty::LogErrorFormat("ToCloudData() is failed. the text is not Base64: {0}", error);
    return false;
}

} // namespace Plume
