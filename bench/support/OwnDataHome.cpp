// Every benchmark program runs in a data home of its own, made before main and removed at exit,
// so a benchmark that writes the game's data (saves, pictures, kept damaged entries) can never
// reach a player's.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace
{

class OwnDataHome
{
public:
    OwnDataHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plume-bench-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
        {
            std::perror("the benchmark's own data home cannot be made");
            std::exit(2);
        }
        m_path = pattern;
        ::setenv("XDG_DATA_HOME", m_path.c_str(), 1);
    }
    ~OwnDataHome()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

private:
    std::filesystem::path m_path;
};

// Before any other static of the program, so nothing reads the data folder ahead of it.
__attribute__((init_priority(101))) OwnDataHome s_ownDataHome;

} // namespace
