#pragma once
// Writes a record's object graph in the binary object format to a file or to bytes, and reads
// it back from a file, bytes or a stream. Reading never throws: a failure is none and one log line.
#include "lib/core/DebugEmpty.h"
#include "lib/nrbf/NrbfCodec.h"
#include "lib/nrbf/NrbfDocument.h"
#include "lib/nrbf/NrbfReader.h"
#include "lib/nrbf/NrbfWriter.h"
#include "lib/core/OrderedMap.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo
{

class Serializer
{
public:
    /// Appends the serialised bytes of `value` to `out`; false when the record cannot be written.
    template <typename T>
    static bool SerializeToBytes(const T& value, std::vector<std::uint8_t>& out)
    {
        NrbfDocument& document = ScratchDocument();
        document.Clear();
        NrbfCodec<T>::Write(value, document);
        const bool written = NrbfWriter::Encode(document, out);
        ReleaseScratch(document);
        return written;
    }

    /// Writes exactly the serialised bytes of `Value` to the file (replacing it whole, so a failed
    /// write leaves the old file); true on success, false when anything fails (nothing is logged).
    template <typename T>
    static bool Serialize(const std::string& szFilePath, const T& Value)
    {
        std::vector<std::uint8_t> bytes;
        std::string error;
        return SerializeToBytes(Value, bytes) && WriteFile(szFilePath, bytes, error);
    }

    /// The same for a map; a failure reaches the caller as std::runtime_error.
    template <typename TKey, typename TValue>
    static void Serialize(const std::string& szFilePath, const OrderedMap<TKey, TValue>& TableData)
    {
        std::vector<std::uint8_t> bytes;
        if (!SerializeToBytes(TableData, bytes))
            throw std::runtime_error("Serialize(" + szFilePath + ") could not encode the map.");
        std::string error;
        if (!WriteFile(szFilePath, bytes, error))
            throw std::runtime_error(error);
    }

    /// Reads one graph of type T from an existing file; none on any failure.
    template <typename T>
    static std::optional<T> DeSerialize(const std::string& szFilePath)
    {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!ReadFile(szFilePath, bytes, error))
        {
            LogFailure(Source::File, error, szFilePath);
            return std::nullopt;
        }
        return Decode<T>(bytes, szFilePath, nullptr);
    }

    /// Reads one graph of type T from the bytes; none on any failure.
    template <typename T>
    static std::optional<T> DeSerialize(std::span<const std::uint8_t> buffer)
    {
        return Decode<T>(buffer, {}, nullptr);
    }

    /// Reads one graph from the stream's current position and leaves the stream just after it
    /// (when it can seek); none when it holds no readable graph or the root is not a T.
    template <typename T>
    static std::optional<T> DeSerialize(std::istream& stream)
    {
        std::vector<std::uint8_t> bytes;
        std::streamoff start = -1;
        ReadRest(stream, bytes, start);
        std::size_t consumed = 0;
        std::optional<T> value = Decode<T>(bytes, "stream", &consumed);
        if (value && start >= 0)
        {
            stream.clear();
            stream.seekg(start + static_cast<std::streamoff>(consumed));
        }
        return value;
    }

private:
    enum class Source
    {
        Stream, // also every byte and file read that got its bytes
        File,   // the file could not be opened
    };

    template <typename T>
    // `input` names the source for the log line; empty for plain bytes.
    static std::optional<T> Decode(std::span<const std::uint8_t> bytes, std::string_view input,
                                   std::size_t* consumed)
    {
        NrbfDocument& document = ScratchDocument();
        std::string error;
        std::optional<T> value;
        if (NrbfReader::Decode(bytes, document, error, consumed))
        {
            value.emplace();
            if (!NrbfCodec<T>::Read(document, *value, error))
                value.reset();
        }
        ReleaseScratch(document);
        if (!value)
            LogFailure(Source::Stream, error, input.empty() ? ByteArrayName(bytes.size()) : std::string(input));
        return value;
    }

    static NrbfDocument& ScratchDocument();
    static void ReleaseScratch(NrbfDocument& document);
    static std::string ByteArrayName(std::size_t size);
    static void LogFailure(Source source, std::string_view error, std::string_view input);
    static bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
    static bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);
    static void ReadRest(std::istream& stream, std::vector<std::uint8_t>& bytes, std::streamoff& start);
};

} // namespace Vireo
