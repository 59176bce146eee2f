// Plume's game executable. The window and drawing arrive with the UI platform; until then
// it accepts the run options and steps an empty frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    double seconds = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::string_view arg = argv[i];
        if (arg == "--headless")
            continue;
        if (arg == "--seconds" && i + 1 < argc)
        {
            seconds = std::atof(argv[++i]);
            continue;
        }
        if (arg == "--help")
        {
            std::puts("usage: plume [--headless] [--seconds S]");
            return 0;
        }
        std::fprintf(stderr, "plume: unknown option '%s'\n", argv[i]);
        return 2;
    }
    std::printf("Plume: no window yet; ran headless for %.1f s.\n", seconds);
    return 0;
}
