// Stand-in for the libFuzzer driver in ordinary builds: runs every input file (or every
// file of a folder) given on the command line, then a fixed number of deterministic
// mutations of them, so the test suite exercises each target without clang.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void Run(const std::vector<uint8_t>& input)
{
    // A copy of exactly the input's size, so a sanitizer sees reads past the end.
    std::vector<uint8_t> copy(input);
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

std::vector<uint8_t> Mutate(std::vector<uint8_t> input, std::mt19937& random)
{
    int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits; ++e)
    {
        switch (random() % 5)
        {
        case 0: // flip a bit
            if (!input.empty())
                input[random() % input.size()] ^= uint8_t(1u << (random() % 8));
            break;
        case 1: // cut the tail
            if (!input.empty())
                input.resize(random() % input.size());
            break;
        case 2: // set a byte to a boundary value
            if (!input.empty())
            {
                const uint8_t values[] = { 0x00, 0x01, 0x7F, 0x80, 0xFF };
                input[random() % input.size()] = values[random() % 5];
            }
            break;
        case 3: // insert a random byte
            input.insert(input.begin() + std::ptrdiff_t(input.empty() ? 0 : random() % input.size()), uint8_t(random()));
            break;
        default: // drop a byte
            if (!input.empty())
                input.erase(input.begin() + std::ptrdiff_t(random() % input.size()));
            break;
        }
    }
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<uint8_t>> inputs;
    int mutations = 1000;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (arg.rfind("-mutations=", 0) == 0)
        {
            mutations = std::atoi(arg.c_str() + 11);
            continue;
        }
        std::filesystem::path path(arg);
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file())
                    inputs.push_back(ReadFile(entry.path()));
        }
        else if (std::filesystem::is_regular_file(path, ec))
            inputs.push_back(ReadFile(path));
        else
        {
            std::fprintf(stderr, "no such input: %s\n", arg.c_str());
            return 2;
        }
    }
    if (inputs.empty())
    {
        std::fprintf(stderr, "no inputs given\n");
        return 2;
    }
    Run({});
    for (const auto& input : inputs)
        Run(input);
    std::mt19937 random(20261223);
    for (const auto& input : inputs)
        for (int m = 0; m < mutations; ++m)
            Run(Mutate(input, random));
    std::printf("%zu inputs and %zu mutations ran\n", inputs.size(), inputs.size() * size_t(mutations));
    return 0;
}
