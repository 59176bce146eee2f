#pragma once
// Weighted values: entries with a proportion, groups that find an entry by a progress in
// 0..1 or draw one at random by weight, and a colour gradient built on them.
#include "platform/engine/Engine.h"

#include <string>
#include <vector>

namespace Vireo
{

/// One weighted entry; `accumProportion` is set by its group.
template <typename T>
class ProportionalValue
{
public:
    ProportionalValue() = default;
    ProportionalValue(float newProp, T newValue, std::string newName = {})
        : m_szName(std::move(newName)), m_fProportion(newProp), m_value(std::move(newValue))
    {
    }

    const std::string& name() const { return m_szName; }
    float proportion() const { return m_fProportion; }
    const T& value() const { return m_value; }
    float accumProportion() const { return m_fAccumProportion; }
    void accumProportion(float total) { m_fAccumProportion = total; }

    std::string m_szName;
    float m_fProportion { 0 };
    T m_value {};
    float m_fAccumProportion { 0 };
};

/// A group of weighted entries U (each a ProportionalValue<T>).
template <typename T, typename U>
class PropotionalValueGroup
{
public:
    virtual ~PropotionalValueGroup() = default;

    /// The entry list; null when there is none.
    virtual std::vector<U>* listValues() = 0;
    virtual const std::vector<U>* listValues() const = 0;
    /// The entries' values in order.
    virtual std::vector<T> GetValueEnumerator() const
    {
        std::vector<T> values;
        if (const auto* list = listValues())
            for (const U& entry : *list)
                values.push_back(entry.value());
        return values;
    }

    /// Totals the proportions, storing the running total in each entry.
    void Initialize()
    {
        float total = 0;
        if (auto* list = listValues())
            for (U& entry : *list)
            {
                total += entry.proportion();
                entry.accumProportion(total);
            }
        m_fTotalProportion = total;
    }
    /// The sum of the proportions, computed on first read (call Initialize after editing the list).
    float totalProportion()
    {
        if (m_fTotalProportion < 0)
            Initialize();
        return m_fTotalProportion;
    }

    /// The entry at which the running total reaches total × `fProgress`; -1 for a missing or
    /// empty list, 0 when the walk ends.
    int GetIndex01(float fProgress)
    {
        const auto* list = listValues();
        if (!list || list->empty())
            return -1;
        float total = totalProportion();
        float x = total * fProgress;
        x = x < 0 ? 0 : x > total ? total : x;
        for (size_t i = 0; i < list->size(); ++i)
        {
            x -= (*list)[i].proportion();
            if (x <= 0)
                return int(i);
        }
        return 0;
    }

    /// The entry at `iIndex`, or null outside the list.
    const U* GetValueInfo(int iIndex) const
    {
        const auto* list = listValues();
        if (!list || iIndex < 0 || size_t(iIndex) >= list->size())
            return nullptr;
        return &(*list)[size_t(iIndex)];
    }
    T GetValue(int iIndex) const
    {
        const U* entry = GetValueInfo(iIndex);
        return entry ? entry->value() : T {};
    }

protected:
    float m_fTotalProportion { -1 };
};

/// Draws entries at random by weight from the engine's random source.
template <typename T, typename U>
class RandomPick : public PropotionalValueGroup<T, U>
{
public:
    /// An entry drawn by weight (a uniform draw in [0, total], both ends included), or null.
    const U* Pick()
    {
        int index = Walk();
        return index < 0 ? nullptr : &(*this->listValues())[size_t(index)];
    }
    T PickValue()
    {
        const U* entry = Pick();
        return entry ? entry->value() : T {};
    }
    /// The same on indexes: -1 for a missing or empty list, 0 when the walk ends.
    int PickIndex()
    {
        const auto* list = this->listValues();
        if (!list || list->empty())
            return -1;
        int index = Walk();
        return index < 0 ? 0 : index;
    }

private:
    int Walk()
    {
        const auto* list = this->listValues();
        if (!list || list->empty())
            return -1;
        float r = Engine::GetRandom().Range(0.0f, this->totalProportion());
        for (size_t i = 0; i < list->size(); ++i)
        {
            r -= (*list)[i].proportion();
            if (r <= 0)
                return int(i);
        }
        return -1;
    }
};

} // namespace Vireo
