/*
 * Splits a span into components and leaves their layout, and a null format, to FloatExtensions.
 */
#include "lib/core/TimeSpanExtensions.h"

#include "lib/core/FloatExtensions.h"

namespace Vireo
{

std::string TimeSpanExtensions::ToText(TimeSpan time, const TimeFormat* format)
{
    return FloatExtensions::ToText(time.Days(), time.Hours(), time.Minutes(), float(time.Seconds()), format);
}

} // namespace Vireo
