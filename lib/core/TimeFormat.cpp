/*
 * Builds the preset duration formats and writes one number through a custom pattern. The
 * constructor stores a pattern per unit and brings the smallest unit in line with the largest.
 * FormatAmount works without those objects: it counts the pattern's places, rounds the amount to
 * them, turns it into digit strings, then walks the pattern again and swaps placeholders for
 * digits. The presets are built during static initialisation, so initialisers in other source
 * files can't count on them being ready.
 */
#include "lib/core/TimeFormat.h"

#include <cmath>
#include <cstdio>

namespace Vireo
{

// The smallest unit is capped at the largest: a DAY minimum under an HOUR maximum is stored as
// HOUR.
TimeFormat::TimeFormat(std::string argDays, std::string argHours, std::string argMinutes, std::string argSeconds,
                       Unit argMaxUnit, Unit argMinUnit, bool argCeilSeconds)
    : m_szDays(std::move(argDays)), m_szHours(std::move(argHours)), m_szMinutes(std::move(argMinutes)),
      m_szSeconds(std::move(argSeconds)), m_unitMax(argMaxUnit),
      m_unitMin(argMinUnit < argMaxUnit ? argMinUnit : argMaxUnit), m_bCeilSeconds(argCeilSeconds)
{
}

const TimeFormat TimeFormat::Default("0D ", "0:", "00:", "00", Unit::DAY, Unit::SECOND, true);
const TimeFormat TimeFormat::DefaultHours("0D ", "0:", "00:", "00", Unit::HOUR, Unit::MINUTE, true);
const TimeFormat TimeFormat::KoreanFullText("0일", "0시간", "0분", "0초", Unit::FULL, Unit::NONE, true);
// Seconds aren't rounded up here, which leaves a fraction for the one optional decimal:
// FormatAmount writes 12.34 as 12.3, and 12 with no point.
const TimeFormat TimeFormat::KoreanFullTextMilli("0일", "0시간", "0분", "0.#초", Unit::FULL, Unit::NONE, false);
const TimeFormat TimeFormat::KoreanDay("0일", "0:", "00:", "00", Unit::DAY, Unit::SECOND, true);
const TimeFormat TimeFormat::KoreanDayMin("0일", "0:", "00:", "00", Unit::DAY, Unit::MINUTE, true);

std::string TimeFormat::FormatAmount(double amount, std::string_view pattern)
{
    size_t point = pattern.find('.');
    std::string_view integerPart = pattern.substr(0, point);
    std::string_view fractionPart = point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);

    auto isPlaceholder = [](char c) { return c == '0' || c == '#'; };
    size_t integerPlaces = 0;
    size_t minimumDigits = 0;
    for (char c : integerPart)
    {
        if (!isPlaceholder(c))
            continue;
        ++integerPlaces;
        if (c == '0' && minimumDigits == 0)
            minimumDigits = 1; // counted from the first '0' to the end of the integer part
        else if (minimumDigits > 0)
            ++minimumDigits;
    }
    size_t fractionPlaces = 0;
    size_t forcedFraction = 0;
    for (char c : fractionPart)
        if (isPlaceholder(c))
        {
            ++fractionPlaces;
            // The last '0' decides: places before it are forced too, so ".#0" forces two.
            if (c == '0')
                forcedFraction = fractionPlaces;
        }

    bool negative = amount < 0;
    double magnitude = std::fabs(amount);
    if (!std::isfinite(magnitude))
        magnitude = 0;
    // Round half away from zero to the fraction places, then split into digit strings.
    char buffer[400];
    double scale = std::pow(10.0, double(fractionPlaces));
    // 2.25 under "0.#" becomes 22.5 + 0.5, floored to 23, then 2.3.
    double rounded = std::floor(magnitude * scale + 0.5) / scale;
    std::snprintf(buffer, sizeof buffer, "%.*f", int(fractionPlaces), rounded);
    std::string digits(buffer);
    size_t dot = digits.find('.');
    std::string integerDigits = digits.substr(0, dot);
    std::string fractionDigits = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    // A lone zero counts as no digit, so "#.#" writes 0.5 as ".5"; a '0' placeholder puts it back
    // just below.
    if (integerDigits == "0")
        integerDigits.clear();
    if (integerDigits.size() < minimumDigits)
        integerDigits.insert(0, minimumDigits - integerDigits.size(), '0');
    size_t lastSignificant = 0; // fraction digits to write
    for (size_t i = 0; i < fractionDigits.size(); ++i)
        if (fractionDigits[i] != '0')
            lastSignificant = i + 1;
    size_t fractionToWrite = lastSignificant > forcedFraction ? lastSignificant : forcedFraction;
    bool anyDigit = !integerDigits.empty() || fractionToWrite > 0;

    std::string out;
    // No sign when the amount rounds to zero: -0.04 under "0.#" gives "0".
    if (negative && anyDigit && rounded != 0)
        out.push_back('-');
    size_t placeholder = 0;
    const size_t n = integerDigits.size();
    for (char c : integerPart)
    {
        if (!isPlaceholder(c))
        {
            out.push_back(c);
            continue;
        }
        size_t fromRight = integerPlaces - 1 - placeholder; // digit position this placeholder stands for
        // The first placeholder takes the surplus digits: 1234 under "00" writes "123" here and
        // "4" at the next one.
        if (placeholder == 0 && n > integerPlaces)
            out.append(integerDigits, 0, n - integerPlaces + 1);
        else if (fromRight < n)
            out.push_back(integerDigits[n - 1 - fromRight]);
        ++placeholder;
    }
    if (point != std::string_view::npos)
    {
        if (fractionToWrite > 0)
            out.push_back('.');
        size_t index = 0;
        for (char c : fractionPart)
        {
            if (!isPlaceholder(c))
            {
                out.push_back(c);
                continue;
            }
            if (index < fractionToWrite)
                out.push_back(fractionDigits[index]);
            ++index;
        }
    }
    return out;
}

} // namespace Vireo
