/*
 * Holds the character records by slot, with a changed bit for each slot. Set marks its own slot,
 * while code that edits a record in place has to call MarkChanged. Beside the slots run a list of
 * recovered characters and a parallel list of their files: KeepRecovered adds to both,
 * ReadRecovered rebuilds both from a folder, and TakeRecovered and DiscardRecovered remove from
 * both, so one index fits either list.
 */
#include "game/state/CharacterSlots.h"

#include "lib/core/DebugEmpty.h"
#include "lib/storage/DamagedEntries.h"
#include "platform/file/FileIO.h"

#include <algorithm>
#include <chrono>

namespace Plume
{

using Vireo::DebugEmpty;

const CharacterDataPtr& CharacterSlots::At(int slot) const
{
    // A reference needs something to refer to, so a slot out of range gets this shared empty
    // pointer.
    static const CharacterDataPtr s_none;
    return InRange(slot) ? m_slots[size_t(slot)] : s_none;
}

bool CharacterSlots::Set(int slot, CharacterDataPtr record)
{
    if (!InRange(slot))
        return false;
    m_slots[size_t(slot)] = std::move(record);
    // Marked for an empty record as well, so that clearing a slot counts as a change.
    m_changed.set(size_t(slot));
    return true;
}

int CharacterSlots::FirstFree() const
{
    for (int slot = 1; slot < kCount; ++slot)
        if (!m_slots[size_t(slot)])
            return slot;
    return -1;
}

void CharacterSlots::MarkChanged(const CharacterData* record)
{
    // Without this test a null would match the empty slots and mark them changed.
    if (!record)
        return;
    for (size_t slot = 0; slot < m_slots.size(); ++slot)
        if (m_slots[slot].get() == record)
            m_changed.set(slot);
}

void CharacterSlots::KeepRecovered(const std::string& key, const CharacterDataPtr& record, const std::filesystem::path& folder)
{
    // `record` must not be null, as it is encoded below. An empty path goes in before the write,
    // so the lists stay in step if the write fails.
    m_recovered.push_back(record);
    m_recoveredFiles.emplace_back();
    // Named by the time in milliseconds, so the folder lists oldest first.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string text = CustomCloudData::ToCloudString(*record);
    Engine::FileIO::WriteError error;
    const std::filesystem::path path = Vireo::DamagedEntries::FreeName(folder, std::to_string(ms) + "_" + key, ".txt");
    if (!Engine::FileIO::WriteAtomic(path, text, &error))
        DebugEmpty::LogErrorFormat("KeepRecovered() - cannot keep the character of {0}: {1}", key, error.text);
    else
        m_recoveredFiles.back() = path;
}

void CharacterSlots::ReadRecovered(const std::filesystem::path& folder)
{
    m_recovered.clear();
    m_recoveredFiles.clear();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // A missing folder sets `ec` and leaves the list empty. The filter passes over the ".restored"
    // files that TakeRecovered leaves behind.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".txt")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files)
    {
        std::string text;
        if (!Engine::FileIO::ReadText(path, text))
            continue;
        if (auto record = CustomCloudData::ToCloudData<CharacterData>(text))
        {
            m_recovered.push_back(std::make_shared<CharacterData>(std::move(*record)));
            m_recoveredFiles.push_back(path);
        }
    }
}

CharacterDataPtr CharacterSlots::TakeRecovered(int index)
{
    if (index < 0 || size_t(index) >= m_recovered.size())
        return nullptr;
    CharacterDataPtr record = m_recovered[size_t(index)];
    const std::filesystem::path file = m_recoveredFiles[size_t(index)];
    std::error_code ec;
    if (!file.empty())
        std::filesystem::rename(file, std::filesystem::path(file).replace_extension(".restored"), ec);
    // The record is handed out even if the rename failed; its file then keeps its name and the
    // next ReadRecovered finds it again.
    if (ec)
        DebugEmpty::LogErrorFormat("RestoreRecoveredCharacter() - cannot set '{0}' aside: {1}", file.string(), ec.message());
    m_recovered.erase(m_recovered.begin() + index);
    m_recoveredFiles.erase(m_recoveredFiles.begin() + index);
    return record;
}

bool CharacterSlots::DiscardRecovered(int index)
{
    if (index < 0 || size_t(index) >= m_recovered.size())
        return false;
    const std::filesystem::path file = m_recoveredFiles[size_t(index)];
    std::error_code ec;
    // A file already gone counts as removed: remove() then returns false but sets no error. A real
    // error returns before the erases below, so entry and file stay together.
    if (!file.empty() && !std::filesystem::remove(file, ec) && ec)
    {
        DebugEmpty::LogErrorFormat("DiscardRecoveredCharacter() - cannot remove '{0}': {1}", file.string(), ec.message());
        return false;
    }
    m_recovered.erase(m_recovered.begin() + index);
    m_recoveredFiles.erase(m_recoveredFiles.begin() + index);
    return true;
}

} // namespace Plume
