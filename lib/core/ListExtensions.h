#pragma once
// Helpers on lists (std::vector and alike): null-safe access, random picks from the
// engine's random source, pop and swap, and a reverse walk.
#include "lib/core/ArrayExtensions.h"
#include "platform/engine/Engine.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Vireo
{

struct ListExtensions
{
    template <typename C, CollectionDetail::IndexLike I>
    static typename C::value_type SafeGetAt(const C* source, I iIndex, typename C::value_type defaultValue = {})
    {
        return ArrayExtensions::SafeGetAt(source, iIndex, std::move(defaultValue));
    }
    template <typename C, CollectionDetail::IndexLike I>
        requires(!std::is_pointer_v<C>)
    static typename C::value_type SafeGetAt(const C& source, I iIndex, typename C::value_type defaultValue = {})
    {
        return ArrayExtensions::SafeGetAt(&source, iIndex, std::move(defaultValue));
    }

    /// -1 for a missing or empty list, else a uniform index (one draw of the engine's random source).
    template <typename C>
    static int PickRandomIndex(const C* source)
    {
        if (!source || source->empty())
            return -1;
        return Engine::GetRandom().Range(0, int(source->size()));
    }
    template <typename C>
        requires(!std::is_pointer_v<C>)
    static int PickRandomIndex(const C& source)
    {
        return PickRandomIndex(&source);
    }

    /// The default value for a missing or empty list, else a uniform element.
    template <typename C>
    static typename C::value_type PickRandomElement(const C* source)
    {
        int index = PickRandomIndex(source);
        if (index < 0)
            return {};
        return (*source)[size_t(index)];
    }
    template <typename C>
        requires(!std::is_pointer_v<C>)
    static typename C::value_type PickRandomElement(const C& source)
    {
        return PickRandomElement(&source);
    }

    /// Removes and gives the element at `iIndex`, or at a uniform random index when it is
    /// negative; the default value for a missing or empty list. An index beyond the list
    /// throws std::out_of_range.
    template <typename C>
    static typename C::value_type PopAt(C* source, int iIndex = -1)
    {
        if (!source || source->empty())
            return {};
        if (iIndex < 0)
            iIndex = Engine::GetRandom().Range(0, int(source->size()));
        if (size_t(iIndex) >= source->size())
            throw std::out_of_range("ListExtensions.PopAt(): index " + std::to_string(iIndex) + " is outside the list");
        typename C::value_type value = std::move((*source)[size_t(iIndex)]);
        source->erase(source->begin() + iIndex);
        return value;
    }
    template <typename C>
        requires(!std::is_pointer_v<C>)
    static typename C::value_type PopAt(C& source, int iIndex = -1)
    {
        return PopAt(&source, iIndex);
    }

    /// Swaps two elements; nothing for a missing list or equal indexes. An index outside
    /// the list throws std::out_of_range.
    template <typename C>
    static void Swap(C* source, int indexA, int indexB)
    {
        if (!source || indexA == indexB)
            return;
        if (indexA < 0 || indexB < 0 || size_t(indexA) >= source->size() || size_t(indexB) >= source->size())
            throw std::out_of_range("ListExtensions.Swap(): index outside the list");
        using std::swap;
        swap((*source)[size_t(indexA)], (*source)[size_t(indexB)]);
    }
    template <typename C>
        requires(!std::is_pointer_v<C>)
    static void Swap(C& source, int indexA, int indexB)
    {
        Swap(&source, indexA, indexB);
    }

    /// A walk over the elements from last to first; the count is read when the walk starts.
    template <typename C>
    class ReverseWalk
    {
    public:
        explicit ReverseWalk(const C* source) : m_source(source) {}
        class iterator
        {
        public:
            iterator(const C* source, int64_t index) : m_source(source), m_index(index) { Skip(); }
            const typename C::value_type& operator*() const { return (*m_source)[size_t(m_index)]; }
            iterator& operator++()
            {
                --m_index;
                Skip();
                return *this;
            }
            bool operator==(const iterator& other) const { return m_index == other.m_index; }

        private:
            // Elements removed during the walk are passed over instead of read past the end.
            void Skip()
            {
                while (m_index >= 0 && size_t(m_index) >= m_source->size())
                    --m_index;
            }
            const C* m_source;
            int64_t m_index;
        };
        iterator begin() const { return m_source ? iterator(m_source, int64_t(m_source->size()) - 1) : end(); }
        iterator end() const { return iterator(m_source, -1); }

    private:
        const C* m_source;
    };

    /// The elements from last to first; nothing for a missing list.
    template <typename C>
    static ReverseWalk<C> ReverseIterator(const C* source)
    {
        return ReverseWalk<C>(source);
    }
    template <typename C>
        requires(!std::is_pointer_v<C>)
    static ReverseWalk<C> ReverseIterator(const C& source)
    {
        return ReverseWalk<C>(&source);
    }
    template <typename C>
    static ReverseWalk<C> GetReverseEnumerator(const C* source)
    {
        return ReverseWalk<C>(source);
    }
};

} // namespace Vireo
