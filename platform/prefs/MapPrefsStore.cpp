/*
 * Holds the entries in a sorted map and tracks changes to them. Each call that alters the map sets
 * m_dirty and raises m_changes, so a backend can tell whether there is something to save and how
 * far a snapshot reaches. Reads leave both alone.
 */
#include "platform/prefs/MapPrefsStore.h"

namespace Engine
{

void MapPrefsStore::SetString(std::string_view key, std::string_view value)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        m_entries.emplace(std::string(key), std::string(value));
    else
        it->second.assign(value);
    // Storing the value a key already holds still counts as a change.
    m_dirty = true;
    ++m_changes;
}

std::string MapPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const std::string* value = Find(key);
    return value ? *value : std::string(defaultValue);
}

const std::string* MapPrefsStore::Find(std::string_view key) const
{
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

bool MapPrefsStore::HasKey(std::string_view key) const { return m_entries.find(key) != m_entries.end(); }

void MapPrefsStore::DeleteKey(std::string_view key)
{
    auto it = m_entries.find(key);
    // Deleting a missing key leaves the store as clean as it was.
    if (it == m_entries.end())
        return;
    m_entries.erase(it);
    m_dirty = true;
    ++m_changes;
}

void MapPrefsStore::DeleteAll()
{
    if (!m_entries.empty())
    {
        // Clearing counts as one change, however many entries go.
        m_dirty = true;
        ++m_changes;
    }
    m_entries.clear();
}

void MapPrefsStore::ForEach(const std::function<void(const std::string&, const std::string&)>& visit) const
{
    for (const auto& [key, value] : m_entries)
        visit(key, value);
}

} // namespace Engine
