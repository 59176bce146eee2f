// The texts the bundle manager reads at start-up: the manifest, "BundleInfo.txt" and
// "BundleListInfo.txt". Each reader either accepts the text or gives a reason; an accepted
// manifest has no unknown dependency, no cycle, and writes back to text that reads the same.
#include "lib/assets/BundleManager.h"
#include "platform/bundle/BundleManifest.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto manifest = Engine::BundleManifest::Parse(text, error);
    if (!manifest && error.empty())
        std::abort();
    if (manifest)
    {
        for (const auto& name : manifest->GetAllBundles())
            for (const auto& dependency : manifest->GetAllDependencies(name))
                if (dependency == name || !manifest->Contains(dependency))
                    std::abort();
        std::string again;
        auto reread = Engine::BundleManifest::Parse(manifest->ToJson(), again);
        if (!reread || reread->GetAllBundles() != manifest->GetAllBundles())
            std::abort();
    }

    error.clear();
    auto table = Vireo::BundleManager::BundleInfo::ParseTable(text, error);
    if (!table && error.empty())
        std::abort();
    if (table)
        for (const auto& [name, row] : *table)
            if (row && row->size < 0)
                std::abort();

    error.clear();
    auto list = Vireo::BundleManager::BundleListInfo::Parse(text, error);
    if (!list && error.empty())
        std::abort();
    return 0;
}
