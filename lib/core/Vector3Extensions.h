/*
 * Makes changed copies of a vector: each helper takes it by value, alters one component or folds
 * all three as angles, and returns the copy, so the caller's vector stays as it was unless the
 * result is assigned back.
 */
#pragma once
// Helpers on three-component vectors: any type with float members x, y and z.
#include "lib/core/FloatExtensions.h"

namespace Vireo
{

// Checks that x, y and z can be named on V, not what type they have, so a vector of doubles is
// accepted too.
template <typename V>
concept Vector3Like = requires(V v) {
    v.x;
    v.y;
    v.z;
};

struct Vector3Extensions
{
    template <Vector3Like V>
    static V NewSetX(V source, float fValue)
    {
        source.x = fValue;
        return source;
    }
    template <Vector3Like V>
    static V NewSetY(V source, float fValue)
    {
        source.y = fValue;
        return source;
    }
    template <Vector3Like V>
    static V NewSetZ(V source, float fValue)
    {
        source.z = fValue;
        return source;
    }
    template <Vector3Like V>
    static V NewAddX(V source, float fValue)
    {
        source.x += fValue;
        return source;
    }
    template <Vector3Like V>
    static V NewAddY(V source, float fValue)
    {
        source.y += fValue;
        return source;
    }
    template <Vector3Like V>
    static V NewAddZ(V source, float fValue)
    {
        source.z += fValue;
        return source;
    }
    /// Each component folded into -180..180.
    template <Vector3Like V>
    static V MakeMinAngle(V source)
    {
        source.x = FloatExtensions::MakeMinAngle(source.x);
        source.y = FloatExtensions::MakeMinAngle(source.y);
        source.z = FloatExtensions::MakeMinAngle(source.z);
        return source;
    }
};

} // namespace Vireo
