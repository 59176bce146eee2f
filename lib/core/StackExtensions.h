#pragma once
// Helpers on stacks kept in a sequence container whose back is the top (std::vector, std::deque).
#include <iterator>

namespace Vireo
{

struct StackExtensions
{
    /// Removes the topmost element equal to `remValue`, keeping the others' order; whether
    /// one was removed. When none is equal the stack is unchanged.
    template <typename C>
    static bool Remove(C& source, const typename C::value_type& remValue)
    {
        for (auto it = source.end(); it != source.begin();)
        {
            --it;
            if (*it == remValue)
            {
                source.erase(it);
                return true;
            }
        }
        return false;
    }
};

} // namespace Vireo
