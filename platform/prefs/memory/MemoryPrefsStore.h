#pragma once
// A preference store that keeps everything in memory; Save() keeps nothing (tests, tools).
#include "platform/prefs/PrefsStore.h"

#include <map>

namespace Engine
{

class MemoryPrefsStore final : public PrefsStore
{
public:
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    const std::string* Find(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;
    bool IsDirty() const override { return m_dirty; }
    void ForEach(const std::function<void(const std::string& key, const std::string& value)>& visit) const override;

    size_t GetSaveCount() const { return m_saveCount; }

private:
    std::map<std::string, std::string, std::less<>> m_entries;
    bool m_dirty { false };
    size_t m_saveCount { 0 };
};

} // namespace Engine
