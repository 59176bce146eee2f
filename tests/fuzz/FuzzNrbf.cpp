// The binary object format reader and the record readers on top of it: never crash, hang
// or over-allocate; a stream that reads as a record writes out and reads back equal.
#include "game/state/CharacterData.h"
#include "game/state/ShopRandomItem.h"
#include "game/state/UserSaveData.h"
#include "lib/nrbf/NrbfReader.h"
#include "lib/nrbf/Serializer.h"
#include "platform/engine/Log.h"

#include <cstdlib>

namespace
{

template <typename T>
void CheckRecord(const Vireo::NrbfDocument& document)
{
    T value {};
    std::string error;
    if (!Vireo::NrbfCodec<T>::Read(document, value, error))
        return;
    std::vector<uint8_t> bytes;
    if (!Vireo::Serializer::SerializeToBytes(value, bytes))
        std::abort();
    // Compared as bytes: a NaN member is never equal to itself.
    auto again = Vireo::Serializer::DeSerialize<T>(std::span<const uint8_t>(bytes));
    std::vector<uint8_t> bytesAgain;
    if (!again || !Vireo::Serializer::SerializeToBytes(*again, bytesAgain) || bytesAgain != bytes)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_quiet = [] {
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)s_quiet;
    auto result = Vireo::NrbfReader::Decode(std::span(data, size));
    if (!result)
    {
        if (result.error.empty())
            std::abort();
        return 0;
    }
    if (result.consumed == 0 || result.consumed > size)
        std::abort();
    CheckRecord<Plume::CharacterData>(*result.document);
    CheckRecord<Plume::UserSaveData>(*result.document);
    CheckRecord<Plume::ShopReservations>(*result.document);
    return 0;
}
