#include "platform/prefs/memory/MemoryPrefsStore.h"

namespace Engine
{

void MemoryPrefsStore::SetString(std::string_view key, std::string_view value)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        m_entries.emplace(std::string(key), std::string(value));
    else
        it->second.assign(value);
    m_dirty = true;
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const std::string* value = Find(key);
    return value ? *value : std::string(defaultValue);
}

const std::string* MemoryPrefsStore::Find(std::string_view key) const
{
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

bool MemoryPrefsStore::HasKey(std::string_view key) const { return m_entries.find(key) != m_entries.end(); }

void MemoryPrefsStore::DeleteKey(std::string_view key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    m_entries.erase(it);
    m_dirty = true;
}

void MemoryPrefsStore::DeleteAll()
{
    if (!m_entries.empty())
        m_dirty = true;
    m_entries.clear();
}

bool MemoryPrefsStore::Save()
{
    m_dirty = false;
    ++m_saveCount;
    return true;
}

void MemoryPrefsStore::ForEach(const std::function<void(const std::string&, const std::string&)>& visit) const
{
    for (const auto& [key, value] : m_entries)
        visit(key, value);
}

} // namespace Engine
