#pragma once
// Null-safe and clamped element access for arrays (any indexable container with size()).
#include "lib/core/CollectionDetail.h"

#include <iterator>
#include <type_traits>

namespace Vireo
{

struct ArrayExtensions
{
    /// The element at `iIndex`, or `defaultValue` for a missing array or an index outside it.
    template <typename C, CollectionDetail::IndexLike I>
    static typename C::value_type SafeGetAt(const C* array, I iIndex, typename C::value_type defaultValue = {})
    {
        // One unsigned comparison covers negative indexes too.
        auto index = static_cast<uint64_t>(CollectionDetail::ToIndex(iIndex));
        if (!array || index >= array->size())
            return defaultValue;
        return (*array)[size_t(index)];
    }
    template <typename C, CollectionDetail::IndexLike I>
        requires(!std::is_pointer_v<C>)
    static typename C::value_type SafeGetAt(const C& array, I iIndex, typename C::value_type defaultValue = {})
    {
        return SafeGetAt(&array, iIndex, std::move(defaultValue));
    }

    /// -1 for a missing or empty array, else `iIndex` clamped to 0..length-1.
    template <typename C, CollectionDetail::IndexLike I>
    static int ClampIndex(const C* array, I iIndex)
    {
        if (!array || array->empty())
            return -1;
        int64_t index = CollectionDetail::ToIndex(iIndex);
        int64_t last = int64_t(array->size()) - 1;
        return int(index < 0 ? 0 : index > last ? last : index);
    }
    template <typename C, CollectionDetail::IndexLike I>
        requires(!std::is_pointer_v<C>)
    static int ClampIndex(const C& array, I iIndex)
    {
        return ClampIndex(&array, iIndex);
    }

    /// The element at the clamped index, or the default value for a missing or empty array.
    template <typename C, CollectionDetail::IndexLike I>
    static typename C::value_type ClampGetAt(const C* array, I iIndex)
    {
        int index = ClampIndex(array, iIndex);
        if (index < 0)
            return {};
        return (*array)[size_t(index)];
    }
    template <typename C, CollectionDetail::IndexLike I>
        requires(!std::is_pointer_v<C>)
    static typename C::value_type ClampGetAt(const C& array, I iIndex)
    {
        return ClampGetAt(&array, iIndex);
    }

    /// True for a missing array or when `iIndex` is at or past the last index.
    template <typename C, CollectionDetail::IndexLike I>
    static bool IsLastIndex(const C* array, I iIndex)
    {
        return !array || CollectionDetail::ToIndex(iIndex) >= int64_t(array->size()) - 1;
    }
    template <typename C, CollectionDetail::IndexLike I>
        requires(!std::is_pointer_v<C>)
    static bool IsLastIndex(const C& array, I iIndex)
    {
        return IsLastIndex(&array, iIndex);
    }
};

} // namespace Vireo
