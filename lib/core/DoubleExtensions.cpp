/*
 * Rounds seconds up to an int, capped at INT_MAX.
 */
#include "lib/core/DoubleExtensions.h"

#include <climits>
#include <cmath>

namespace Vireo
{

int DoubleExtensions::RemainSecondsToInt(double value)
{
    double up = std::ceil(value);
    // Written as a negation so that NaN also gives 0.
    if (!(up > 0))
        return 0;
    return up >= double(INT_MAX) ? INT_MAX : int(up);
}

} // namespace Vireo
