#pragma once
// The base of every record stored as text: Base64 of the record's binary object graph.
#include "lib/nrbf/NrbfReader.h"
#include "lib/nrbf/Serializer.h"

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
    /// bytes that are not a readable graph of T (logged).
    template <typename T>
    static std::optional<T> ToCloudData(std::string_view szCloudString)
    {
        std::string error;
        std::optional<T> record = FromStoredText<T>(szCloudString, error);
        if (!record && !error.empty())
            LogUnreadable(error);
        return record;
    }

    /// The one decoder of stored entries (the game's and plume-save's): the record of a text
    /// form, or none for an empty text (`error` empty) and for one that does not decode
    /// (`error` says why: "not Base64: ..." or what the graph lacks). Logs nothing.
    template <typename T>
    static std::optional<T> FromStoredText(std::string_view text, std::string& error)
    {
        error.clear();
        if (text.empty())
            return std::nullopt;
        std::vector<std::uint8_t> bytes;
        if (!DecodeText(text, bytes, error))
            return std::nullopt;
        Vireo::NrbfDocument& document = ScratchDocument();
        std::optional<T> value;
        if (Vireo::NrbfReader::Decode(bytes, document, error))
        {
            value.emplace();
            if (!Vireo::NrbfCodec<T>::Read(document, *value, error))
                value.reset();
        }
        ReleaseScratch(document);
        if (!value && error.empty())
            error = "the record does not decode";
        return value;
    }

    bool operator==(const CustomCloudData&) const = default;

private:
    static std::string EncodeText(std::span<const std::uint8_t> bytes);
    /// Base64 of a stored text into `bytes`; false with `error` ("not Base64: ...").
    static bool DecodeText(std::string_view text, std::vector<std::uint8_t>& bytes, std::string& error);
    static void LogUnreadable(const std::string& error);
    /// One document per thread: a load decodes 100 entries, and its tables' capacity is reused.
    static Vireo::NrbfDocument& ScratchDocument();
    static void ReleaseScratch(Vireo::NrbfDocument& document);
};

} // namespace Plume
