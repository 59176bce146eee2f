#pragma once
// A map that keeps its entries in the order they were added, as the stored maps of the game
// are enumerated and written. Lookups are linear: the game's maps hold tens to hundreds of
// entries, where a scan over one contiguous array beats hashing.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Vireo
{

template <typename TKey, typename TValue>
class OrderedMap
{
public:
    using Entry = std::pair<TKey, TValue>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries)
            Set(entry.first, entry.second);
    }

    /// Adds a new entry at the end; false (and nothing changes) when the key is present.
    bool Add(const TKey& key, TValue value)
    {
        if (Find(key))
            return false;
        m_entries.emplace_back(key, std::move(value));
        return true;
    }

    /// Replaces the value of a present key in place, or adds the entry at the end.
    void Set(const TKey& key, TValue value)
    {
        if (TValue* present = Find(key))
            *present = std::move(value);
        else
            m_entries.emplace_back(key, std::move(value));
    }

    /// Removes the entry of that key; later entries keep their order.
    bool Remove(const TKey& key)
    {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
        if (it == m_entries.end())
            return false;
        m_entries.erase(it);
        return true;
    }

    /// The value of that key, or null; the pointer is valid until the map changes.
    const TValue* Find(const TKey& key) const
    {
        for (const Entry& entry : m_entries)
        {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    TValue* Find(const TKey& key) { return const_cast<TValue*>(std::as_const(*this).Find(key)); }

    bool ContainsKey(const TKey& key) const { return Find(key) != nullptr; }
    std::size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    void Clear() { m_entries.clear(); }
    void Reserve(std::size_t count) { m_entries.reserve(count); }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<Entry> m_entries;
};

} // namespace Vireo
