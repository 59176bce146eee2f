/*
 * Stores character records as one binary file per slot; saving, loading and deleting all go
 * through GetSavePath, so they agree on the name.
 */
#include "game/state/CharSerializer.h"

#include "lib/core/DebugEmpty.h"
#include "lib/nrbf/Serializer.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Format.h"

#include <filesystem>

namespace Plume
{

std::string CharSerializer::GetSavePath(int iSlot)
{
    // The placeholders are out of order: slot 3 ends in "/CharSave_3.dat".
    return Engine::AppFolders::PersistentDataPath().string() +
           Engine::Format("/{0}_{2}.{1}", SAVE_FILE_PREFIX, SAVE_FILE_EXTENSION, iSlot);
}

bool CharSerializer::SaveCharacter(int iSlot, const CharacterData& characterData)
{
    // The result is not checked here: without the folder the write below fails, and that is
    // logged.
    std::error_code error;
    std::filesystem::create_directories(Engine::AppFolders::PersistentDataPath(), error);
    if (Vireo::Serializer::Serialize(GetSavePath(iSlot), characterData))
        return true;
    Vireo::DebugEmpty::LogErrorFormat("CharSerializer.SaveCharacter({0}) is failed. cannot write '{1}'", iSlot,
                                      GetSavePath(iSlot));
    return false;
}

std::shared_ptr<CharacterData> CharSerializer::LoadCharacter(int iSlot)
{
    // With an error code exists does not throw, and a path it cannot examine counts as missing.
    std::error_code error;
    if (!std::filesystem::exists(GetSavePath(iSlot), error))
        return nullptr;
    auto record = Vireo::Serializer::DeSerialize<CharacterData>(GetSavePath(iSlot));
    return record ? std::make_shared<CharacterData>(std::move(*record)) : nullptr;
}

void CharSerializer::DeleteCharacter(int iSlot)
{
    // Deleting a slot that has no file is not an error.
    std::error_code error;
    std::filesystem::remove(GetSavePath(iSlot), error);
}

} // namespace Plume
