#pragma once
// Shared pieces of the collection helpers: indexes that may be enumeration values, and
// element handles that may be raw pointers or weak handles.
#include "platform/engine/Object.h"

#include <cstdint>
#include <type_traits>

namespace Vireo::CollectionDetail
{

template <typename I>
concept IndexLike = (std::is_integral_v<I> && !std::is_same_v<I, bool>) || std::is_enum_v<I>;

template <IndexLike I>
constexpr int64_t ToIndex(I index)
{
    if constexpr (std::is_enum_v<I>)
        return static_cast<int64_t>(static_cast<std::underlying_type_t<I>>(index));
    else
        return static_cast<int64_t>(index);
}

/// The object an element stands for: a pointer as it is, a weak handle's target, or null.
template <typename T>
T* Deref(T* element)
{
    return element;
}
template <typename T>
T* Deref(const Engine::Weak<T>& element)
{
    return element.Get();
}

} // namespace Vireo::CollectionDetail
