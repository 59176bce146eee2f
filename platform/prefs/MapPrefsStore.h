#pragma once
// The entries and change tracking that every store backend keeps in memory; backends add
// only how a save lasts.
#include "platform/prefs/PrefsStore.h"

#include <map>

namespace Engine
{

class MapPrefsStore : public PrefsStore
{
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    const std::string* Find(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool IsDirty() const override { return m_dirty; }
    uint64_t ChangeCount() const override { return m_changes; }
    void ForEach(const std::function<void(const std::string& key, const std::string& value)>& visit) const override;

protected:
    Entries m_entries;
    bool m_dirty { false };
    uint64_t m_changes { 0 };
};

} // namespace Engine
