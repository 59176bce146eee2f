#include "lib/core/Serializer.h"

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
    // The bytes go to a file beside the target, which then replaces it in one step: a crash
    // or a full disk mid-write leaves the previous file, never a truncated one.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
        {
            error = "Serialize(" + path + ") could not create " + temporary + ".";
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out)
        {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            error = "Serialize(" + path + ") could not write the file.";
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code)
    {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        error = "Serialize(" + path + ") could not replace the file: " + code.message();
        return false;
    }
    return true;
}

bool Serializer::ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code))
    {
        error = "Could not find file \"" + path + "\".";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "Could not open file \"" + path + "\".";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        error = "Could not read file \"" + path + "\".";
        return false;
    }
    return true;
}

void Serializer::ReadRest(std::istream& stream, std::vector<std::uint8_t>& bytes, std::streamoff& start)
{
    const std::streampos position = stream.tellg();
    start = position == std::streampos(-1) ? -1 : static_cast<std::streamoff>(position);
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

} // namespace Vireo
