#pragma once
// Helpers on sequences: a lazily drawn shuffle, order-free comparison, and a routine that
// waits for several routines.
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Vireo
{

/// A shuffled sequence drawn one element at a time: step i draws j in [i, count) and yields
/// buffer[j], then buffer[j] takes buffer[i]. So k steps use exactly k random numbers, and
/// a caller that stops early has drawn nothing more. The elements are copied when the
/// sequence is made.
template <typename T>
class ShuffleSequence
{
public:
    ShuffleSequence(std::vector<T> buffer, Engine::Random& rng) : m_buffer(std::move(buffer)), m_rng(&rng) {}
    ShuffleSequence(std::vector<T> buffer, uint64_t seed)
        : m_buffer(std::move(buffer)), m_ownRng(std::in_place, seed), m_rng(&*m_ownRng)
    {
    }
    ShuffleSequence(const ShuffleSequence&) = delete;
    ShuffleSequence& operator=(const ShuffleSequence&) = delete;
    ShuffleSequence(ShuffleSequence&& other) noexcept
        : m_buffer(std::move(other.m_buffer)), m_ownRng(std::move(other.m_ownRng)),
          m_rng(m_ownRng ? &*m_ownRng : other.m_rng), m_index(other.m_index), m_current(std::move(other.m_current))
    {
    }

    /// Draws the next element; false once every element was produced.
    bool MoveNext()
    {
        if (m_index >= m_buffer.size())
        {
            m_current.reset();
            return false;
        }
        size_t j = size_t(m_rng->Range(int(m_index), int(m_buffer.size())));
        m_current = m_buffer[j];
        m_buffer[j] = m_buffer[m_index];
        ++m_index;
        return true;
    }
    /// The element drawn by the last successful MoveNext().
    const T& Current() const { return *m_current; }

    /// Single pass: iterating draws as it goes.
    class iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        iterator() = default;
        explicit iterator(ShuffleSequence* owner) : m_owner(owner)
        {
            if (!m_owner->MoveNext())
                m_owner = nullptr;
        }
        const T& operator*() const { return m_owner->Current(); }
        iterator& operator++()
        {
            if (!m_owner->MoveNext())
                m_owner = nullptr;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const iterator& other) const { return m_owner == other.m_owner; }

    private:
        ShuffleSequence* m_owner { nullptr };
    };
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }

private:
    std::vector<T> m_buffer;
    std::optional<Engine::Random> m_ownRng;
    Engine::Random* m_rng;
    size_t m_index { 0 };
    std::optional<T> m_current;
};

struct EnumerableExtensions
{
    template <typename Range>
    using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<const Range&>()))>;

    /// Shuffled with the engine's random source (seeded by tests). A null source throws
    /// std::invalid_argument("source").
    template <typename Range>
    static ShuffleSequence<ElementOf<Range>> Shuffle(const Range* source)
    {
        return ShuffleSequence<ElementOf<Range>>(Copy(source), Engine::GetRandom());
    }
    template <typename Range>
        requires(!std::is_pointer_v<Range>)
    static ShuffleSequence<ElementOf<Range>> Shuffle(const Range& source)
    {
        return Shuffle(&source);
    }
    /// Shuffled with a generator of its own seeded with `Seed`.
    template <typename Range>
    static ShuffleSequence<ElementOf<Range>> Shuffle(const Range* source, int Seed)
    {
        return ShuffleSequence<ElementOf<Range>>(Copy(source), uint64_t(uint32_t(Seed)));
    }
    template <typename Range>
        requires(!std::is_pointer_v<Range>)
    static ShuffleSequence<ElementOf<Range>> Shuffle(const Range& source, int Seed)
    {
        return Shuffle(&source, Seed);
    }
    /// Shuffled with `rng`, which must outlive the sequence. A null `rng` throws
    /// std::invalid_argument("rng").
    template <typename Range>
    static ShuffleSequence<ElementOf<Range>> Shuffle(const Range* source, Engine::Random* rng)
    {
        auto buffer = Copy(source);
        if (!rng)
            throw std::invalid_argument("rng");
        return ShuffleSequence<ElementOf<Range>>(std::move(buffer), *rng);
    }
    template <typename Range>
        requires(!std::is_pointer_v<Range>)
    static ShuffleSequence<ElementOf<Range>> Shuffle(const Range& source, Engine::Random* rng)
    {
        return Shuffle(&source, rng);
    }

    /// Equal element counts, and no element of either sequence is missing from the other.
    template <typename RangeA, typename RangeB>
    static bool ContainsEquals(const RangeA& list1, const RangeB& list2)
    {
        if (std::distance(std::begin(list1), std::end(list1)) != std::distance(std::begin(list2), std::end(list2)))
            return false;
        auto containedIn = [](const auto& range, const auto& value) {
            return std::find(std::begin(range), std::end(range), value) != std::end(range);
        };
        for (const auto& value : list1)
            if (!containedIn(list2, value))
                return false;
        for (const auto& value : list2)
            if (!containedIn(list1, value))
                return false;
        return true;
    }

    /// A routine that advances every routine of the list once per frame, in order, and ends
    /// after the first pass in which all of them have ended. It owns the routines.
    static Engine::Routine CoWaitEnumerators(std::vector<Engine::Routine> enumerators);

private:
    template <typename Range>
    static std::vector<ElementOf<Range>> Copy(const Range* source)
    {
        if (!source)
            throw std::invalid_argument("source");
        return std::vector<ElementOf<Range>>(std::begin(*source), std::end(*source));
    }
};

} // namespace Vireo
