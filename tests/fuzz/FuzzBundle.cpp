// The bundle file format and its index: reading never crashes or reads outside the input,
// every accepted entry lies inside it with a safe name, and what is accepted packs back to a
// bundle with the same entries.
#include "platform/bundle/Bundle.h"
#include "platform/bundle/SafeName.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    auto bundle = Engine::Bundle::FromBytes("fuzz", bytes, error);
    if (!bundle)
    {
        if (error.empty())
            std::abort();
        return 0;
    }
    Engine::BundleWriter writer;
    size_t total = 0;
    for (const auto& name : bundle->GetAssetNames())
    {
        if (!Engine::IsSafeRelativePath(name))
            std::abort();
        auto entry = bundle->LoadBytes(name);
        if (!entry)
            std::abort();
        total += entry->size();
        if (!writer.Add(name, *entry))
            std::abort();
    }
    (void)total; // entries may share bytes; each one alone lies inside the file (checked on read)
    auto again = Engine::Bundle::FromBytes("again", writer.Build(), error);
    if (!again || again->GetAssetNames() != bundle->GetAssetNames())
        std::abort();
    for (const auto& name : again->GetAssetNames())
        if (again->LoadBytes(name) != bundle->LoadBytes(name))
            std::abort();
    return 0;
}
