#include "lib/nrbf/Serializer.h"

#include "platform/file/FileIO.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Vireo
{

namespace
{
// Beyond this a scratch document's tables are freed after use rather than kept for the next.
constexpr std::size_t kScratchKeepBytes = 1 << 16;
} // namespace

NrbfDocument& Serializer::ScratchDocument()
{
    // One per thread: records are read and written often, and the tables' capacity is reused.
    thread_local NrbfDocument document;
    return document;
}

void Serializer::ReleaseScratch(NrbfDocument& document)
{
    if (document.TextSize() > kScratchKeepBytes || document.AllValues().size() > kScratchKeepBytes / 16)
        document = NrbfDocument {};
}

std::string Serializer::ByteArrayName(std::size_t size)
{
    return Engine::Format("byte[{0}]", size);
}

void Serializer::LogFailure(Source source, std::string_view error, std::string_view input)
{
    switch (source)
    {
    case Source::Stream:
        DebugEmpty::LogErrorFormat("DeSerialize Error!! \n{0} \nStream = {1}", error, input);
        return;
    case Source::File:
        DebugEmpty::LogErrorFormat("DeSerialize Error!! \n{0} \nfile path = {1}", error, input);
        return;
    }
}

bool Serializer::WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    // Replaced in one durable step: a crash or a full disk mid-write leaves the previous file.
    Engine::FileIO::WriteError failure;
    if (Engine::FileIO::WriteAtomic(path, bytes, &failure, { .mode = 0644, .createFolder = false }))
        return true;
    error = "Serialize(" + path + ") is failed: " + failure.text;
    return false;
}

bool Serializer::ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    Engine::FileIO::ReadResult result = Engine::FileIO::ReadWhole(path);
    switch (result.status)
    {
    case Engine::FileIO::ReadStatus::Ok:
        bytes = std::move(result.bytes);
        return true;
    case Engine::FileIO::ReadStatus::Missing:
        error = "Could not find file \"" + path + "\".";
        return false;
    default:
        error = "Could not read file \"" + path + "\": " + result.error + ".";
        return false;
    }
}

void Serializer::ReadRest(std::istream& stream, std::vector<std::uint8_t>& bytes, std::streamoff& start)
{
    const std::streampos position = stream.tellg();
    start = position == std::streampos(-1) ? -1 : static_cast<std::streamoff>(position);
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

} // namespace Vireo
