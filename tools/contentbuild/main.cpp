// plume-content: packs the content folder into bundles for one platform folder.
//   plume-content --content DIR --out STREAMING_DIR [--platform Standalones] [--list bundles.txt]
#include "tools/contentbuild/ContentBuild.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    Tools::ContentBuildOptions options;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--content" && (v = value()))
            options.contentDir = v;
        else if (arg == "--out" && (v = value()))
            options.outputDir = v;
        else if (arg == "--platform" && (v = value()))
            options.platform = v;
        else if (arg == "--list" && (v = value()))
            options.listFile = v;
        else
        {
            std::fprintf(stderr,
                         "usage: plume-content --content DIR --out STREAMING_DIR [--platform NAME] [--list FILE]\n");
            return 2;
        }
    }
    if (options.contentDir.empty() || options.outputDir.empty())
    {
        std::fprintf(stderr, "plume-content: --content and --out are required\n");
        return 2;
    }
    auto result = Tools::BuildContent(options);
    if (!result.ok)
    {
        std::fprintf(stderr, "plume-content: %s\n", result.error.c_str());
        return 1;
    }
    std::printf("plume-content: %zu bundles, %zu assets -> %s\n", result.bundles.size(), result.assetCount,
                result.platformDir.string().c_str());
    return 0;
}
