// Pictures from outside: the PNG text reader and the look read from its text never crash, and a
// look they accept is bounded and holds only models the catalogue knows.
#include "game/state/PictureLook.h"
#include "platform/capture/PngText.h"

#include <cstdlib>
#include <set>
#include <span>
#include <string_view>

namespace
{

const Plume::CharacterPartsPtr& Catalogue()
{
    static const Plume::CharacterPartsPtr parts = [] {
        auto catalogue = std::make_shared<Plume::CharacterParts>();
        auto body = std::make_shared<Plume::PartData>("_def_body");
        catalogue->m_listPartData.push_back(body);
        for (int id : { 1000, 1100, 1300 })
        {
            auto model = std::make_shared<Plume::PartModelData>();
            model->m_uniqueID = id;
            model->m_guid = std::to_string(id);
            model->m_partData = body;
            catalogue->m_listPartModels.push_back(model);
        }
        catalogue->m_arrSkinData.resize(3);
        catalogue->Initialize();
        return catalogue;
    }();
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    auto chunk = Engine::PngText::Find(bytes, Plume::PictureLook::KEYWORD, Plume::PictureLook::MAX_TEXT);
    if (chunk.ok() && chunk.text.size() > Plume::PictureLook::MAX_TEXT)
        std::abort();
    // Not a picture: the bytes are read as the chunk's text itself, so the record path is fuzzed too.
    std::string_view text = chunk.ok() ? std::string_view(chunk.text) : std::string_view(reinterpret_cast<const char*>(data), size);
    Plume::PictureLook look = Plume::PictureLook::FromPictureText(text, Catalogue());
    if (look.status != Plume::PictureLook::STATUS::OK)
    {
        if (look.record)
            std::abort();
        return 0;
    }
    std::set<int> known { 1000, 1100, 1300 };
    const auto& ids = look.record->equippedModelList();
    if (ids.size() > Plume::PictureLook::MAX_MODELS || look.record->skinIndex() < 0 || look.record->skinIndex() >= 3)
        std::abort();
    for (int id : ids)
        if (!known.contains(id))
            std::abort();
    for (int id : look.unknownModelIDs)
        if (known.contains(id))
            std::abort();
    for (const auto& message : look.record->modelMessages())
        if (!message.m_szMesssage || message.m_szMesssage->size() > Plume::PictureLook::MAX_MESSAGE)
            std::abort();
    return 0;
}
