#pragma once
// The base of every record stored as text: Base64 of the record's binary object graph.
#include "lib/core/Serializer.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Plume
{

class CustomCloudData
{
public:
    /// The text form of a record: Base64 of its serialised graph.
    template <typename T>
    static std::string ToCloudString(const T& customCloudData)
    {
        std::vector<std::uint8_t> bytes;
        if (!Vireo::Serializer::SerializeToBytes(customCloudData, bytes))
            return {};
        return EncodeText(bytes);
    }

    /// The text form of a record that may be absent: "" for none.
    template <typename T>
    static std::string ToCloudString(const std::optional<T>& customCloudData)
    {
        return customCloudData ? ToCloudString(*customCloudData) : std::string();
    }

    /// The record of a text form; none for an empty text, text that is not Base64 (logged), or
    /// bytes that are not a readable graph of T (logged by the serializer).
    template <typename T>
    static std::optional<T> ToCloudData(std::string_view szCloudString)
    {
        if (szCloudString.empty())
            return std::nullopt;
        std::vector<std::uint8_t> bytes;
        if (!DecodeText(szCloudString, bytes))
            return std::nullopt;
        return Vireo::Serializer::DeSerialize<T>(std::span<const std::uint8_t>(bytes));
    }

    bool operator==(const CustomCloudData&) const = default;

private:
    static std::string EncodeText(std::span<const std::uint8_t> bytes);
    static bool DecodeText(std::string_view text, std::vector<std::uint8_t>& bytes);
};

} // namespace Plume
