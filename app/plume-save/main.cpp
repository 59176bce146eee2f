// plume-save: shows, converts, backs up and restores a player's stored state.
//
//   plume-save dump [--data-dir DIR]
//   plume-save decode TYPE (--base64 TEXT | FILE)
//   plume-save encode TYPE (JSON | --file F) [--raw]
//   plume-save export FILE [--data-dir DIR]
//   plume-save import FILE [--data-dir DIR]
//
// TYPE is CharacterData, UserSaveData or Reservations. --content-dir DIR picks the content
// folder whose key settings are used. Bad usage, unreadable folders and files, and bad JSON
// exit with status 2; a record or store that cannot be read exits with status 1.
#include "app/plume-save/Commands.h"

#include "platform/engine/Log.h"
#include "platform/system/AppFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

using namespace PlumeSave;

namespace
{

const char* kUsage = "usage: plume-save dump [--data-dir DIR]\n"
                     "       plume-save decode TYPE (--base64 TEXT | FILE)\n"
                     "       plume-save encode TYPE (JSON | --file F) [--raw]\n"
                     "       plume-save export FILE [--data-dir DIR]\n"
                     "       plume-save import FILE [--data-dir DIR]\n"
                     "TYPE: CharacterData, UserSaveData, Reservations; --content-dir DIR for the key settings\n";

int Run(int argc, char** argv);

} // namespace

// Runs the command, then checks that its output really left the process, since buffered writes may
// fail only when flushed.
int main(int argc, char** argv)
{
    int status = Run(argc, argv);
    // Output that never reached its file (a full disk, a closed pipe) is a failure, not a success.
    errno = 0;
    // Two layers are flushed in turn: the stream hands its data to stdout, and stdout hands it to
    // the system.
    std::cout.flush();
    int number = errno; // the failing write's reason, if the stream already met it
    if (std::fflush(stdout) != 0)
        number = errno;
    // Both error states are sticky, so a write that failed earlier in the command is noticed too,
    // even if the last flush had nothing left to do. In that case `number` may be 0 and the
    // general wording is used.
    if (!std::cout || std::ferror(stdout))
    {
        std::fprintf(stderr, "plume-save: cannot write the output: %s\n", number ? std::strerror(number) : "write error");
        // A failure the command already reported keeps its own status: 2 stays 2, while 0 becomes
        // 1.
        return status == 0 ? kFailed : status;
    }
    return status;
}

namespace
{

// Parses the arguments in one pass and then dispatches. Options may come before or after
// positionals, but the command must be the first argument. Options that a command does not use are
// refused, not ignored.
int Run(int argc, char** argv)
{
    // Diagnostics of the layers below go to stderr only when asked for.
    if (!std::getenv("PLUME_SAVE_VERBOSE"))
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    else
        Engine::Log::SetSink([](Engine::LogLevel level, std::string_view text) {
            std::fprintf(stderr, "[%s] %.*s\n", Engine::ToString(level), int(text.size()), text.data());
        });

    if (argc < 2)
    {
        std::fputs(kUsage, stderr);
        return kBadUsage;
    }
    Arguments args;
    args.command = argv[1];
    if (args.command == "--help" || args.command == "-h")
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    for (int i = 2; i < argc; ++i)
    {
        std::string arg = argv[i];
        std::string error;
        // Asked first, so that the folder options are not reported as unknown further down. A true
        // result with an error text means the option was recognised but could not be used.
        if (Engine::AppFolders::ConsumeOption(i, argc, argv, error))
        {
            if (!error.empty())
                return Fail(kBadUsage, error);
            continue;
        }
        if (arg == "--base64" || arg == "--file")
        {
            // The next argument is taken as the value whatever it looks like, even when it begins
            // with a dash. Only a missing one is an error, and a repeated option keeps the last
            // value.
            if (i + 1 >= argc)
                return Fail(kBadUsage, "option '" + arg + "' needs a value");
            (arg == "--base64" ? args.base64 : args.file) = argv[++i];
        }
        else if (arg == "--raw")
            args.raw = true;
        else if (arg.size() > 1 && arg[0] == '-' && arg != "-")
            return Fail(kBadUsage, "unknown option '" + arg + "'");
        else
            args.positional.push_back(arg);
    }

    // Grouped by the command they belong to, so that each command can refuse the other's options
    // with a single test.
    bool decodeOptions = args.base64.has_value();
    bool encodeOptions = args.file.has_value() || args.raw;
    if (args.command == "dump")
    {
        if (!args.positional.empty() || decodeOptions || encodeOptions)
            return Fail(kBadUsage, "dump takes only --data-dir");
        return CommandDump();
    }
    if (args.command == "decode")
    {
        if (encodeOptions)
            return Fail(kBadUsage, "--file and --raw are options of encode");
        return CommandDecode(args);
    }
    if (args.command == "encode")
    {
        if (decodeOptions)
            return Fail(kBadUsage, "--base64 is an option of decode");
        return CommandEncode(args);
    }
    if (args.command == "export" || args.command == "import")
    {
        // Both commands need exactly one FILE, which they check themselves; only stray options are
        // caught here.
        if (decodeOptions || encodeOptions)
            return Fail(kBadUsage, args.command + " takes only FILE and --data-dir");
        return args.command == "export" ? CommandExport(args) : CommandImport(args);
    }
    return Fail(kBadUsage, "unknown command '" + args.command + "'");
}

} // namespace
