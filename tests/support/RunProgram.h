#pragma once
// Runs a built program with arguments and collects what it printed and how it ended.
#include <filesystem>
#include <string>
#include <vector>

namespace PlumeTest
{

struct ProgramResult
{
    int exitCode { -1 }; // -1 when it did not exit normally
    std::string out;
    std::string err;
};

/// Runs `program` with `args` (no shell), standard input empty, extra environment entries
/// ("NAME=value") added to the test's own.
ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment = {});

/// A program built into the build folder's bin/.
std::filesystem::path BuiltProgram(const std::string& name);

} // namespace PlumeTest
