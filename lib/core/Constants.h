/*
 * Holds angles in degrees and factors between time units; the larger factors are literals that
 * must agree with the smaller ones, as SECONDS_PER_WEEK does: 7 * 86400 = 604800.
 */
#pragma once

namespace Vireo
{

struct Constants
{
    struct Angle
    {
        static constexpr float ROUND = 360.0f;
        static constexpr float HALF_ROUND = 180.0f;
    };
    struct Time
    {
        static constexpr int SECONDS_PER_MINUTE = 60;
        static constexpr int MINUTES_PER_HOUR = 60;
        static constexpr int HOURS_PER_DAY = 24;
        static constexpr int DAYS_PER_WEEK = 7;
        static constexpr int SECONDS_PER_HOUR = 3600;
        static constexpr int SECONDS_PER_DAY = 86400;
        static constexpr int SECONDS_PER_WEEK = 604800;
        static constexpr int MINUTES_PER_DAY = 1440;
        static constexpr int MINUTES_PER_WEEK = 10080;
    };
};

} // namespace Vireo
