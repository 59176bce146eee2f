#pragma once
// Helpers on queues (std::deque; the head is the front).
#include <algorithm>
#include <deque>

namespace Vireo
{

struct QueueExtensions
{
    /// Dequeues the head and enqueues it; nothing for an empty queue.
    template <typename T>
    static void MoveHeadToTail(std::deque<T>& source)
    {
        if (source.empty())
            return;
        T head = std::move(source.front());
        source.pop_front();
        source.push_back(std::move(head));
    }

    /// Removes the first element equal to `remValue`, keeping the others' order; whether one was removed.
    template <typename T>
    static bool Remove(std::deque<T>& source, const T& remValue)
    {
        auto found = std::find(source.begin(), source.end(), remValue);
        if (found == source.end())
            return false;
        source.erase(found);
        return true;
    }

    /// Removes the element at `index`, keeping the others' order; nothing for an index outside.
    template <typename T>
    static void RemoveAt(std::deque<T>& queue, int index)
    {
        if (index < 0 || size_t(index) >= queue.size())
            return;
        queue.erase(queue.begin() + index);
    }

    /// Removes every element contained in `remValues`, keeping the order of the rest.
    template <typename T, typename Range>
    static void RemoveRange(std::deque<T>& source, const Range& remValues)
    {
        auto contained = [&](const T& value) {
            return std::find(std::begin(remValues), std::end(remValues), value) != std::end(remValues);
        };
        source.erase(std::remove_if(source.begin(), source.end(), contained), source.end());
    }
};

} // namespace Vireo
