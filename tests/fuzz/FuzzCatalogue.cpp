// The catalogue loader: any JSON is either a catalogue or refused with a reason; nothing
// crashes. Templates are not resolved (the loader keeps their names).
#include "game/state/CharacterPartsLoader.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded())
        return 0;
    std::string error;
    auto parts = Plume::CharacterPartsLoader::LoadJson(json, "fuzz.json", {}, &error);
    if (!parts && error.empty())
        std::abort();
    return 0;
}
