#pragma once

namespace Vireo
{

struct DoubleExtensions
{
    /// The seconds rounded up, never below 0.
    static int RemainSecondsToInt(double value);
};

} // namespace Vireo
