#include "game/state/CustomCloudData.h"

#include "lib/core/DebugEmpty.h"
#include "platform/crypto/Base64.h"

namespace Plume
{

std::string CustomCloudData::EncodeText(std::span<const std::uint8_t> bytes)
{
    return Engine::Base64::Encode(bytes);
}

bool CustomCloudData::DecodeText(std::string_view text, std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::string reason;
    if (Engine::Base64::DecodeInto(text, bytes, &reason))
        return true;
    error = "not Base64: " + reason;
    return false;
}

Vireo::NrbfDocument& CustomCloudData::ScratchDocument()
{
    thread_local Vireo::NrbfDocument document;
    return document;
}

void CustomCloudData::ReleaseScratch(Vireo::NrbfDocument& document)
{
    // A huge entry does not keep its tables for the rest of the run.
    constexpr std::size_t kKeepBytes = std::size_t(1) << 16;
    if (document.TextSize() > kKeepBytes || document.AllValues().size() > kKeepBytes / 16)
        document = Vireo::NrbfDocument {};
}

void CustomCloudData::LogUnreadable(const std::string& error)
{
    // A bad text must not stop the other slots from loading: it only counts as no record.
    Vireo::DebugEmpty::LogErrorFormat("ToCloudData() is failed. {0}", error);
}

} // namespace Plume
