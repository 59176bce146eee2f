// plume-content: packs the content folder into bundles for one platform folder.
//   plume-content --content DIR --out STREAMING_DIR [--platform Standalones] [--list bundles.txt]
//                 [--generated DIR]      rasterise content/art into DIR first (sprites, previews, icons)
//                 [--staging DIR]        make the art of bundled content (content/ads) into DIR first
//   plume-content --content DIR --generated DIR --contact-sheet OUT.png
//                 every model on the body in its first dye set, then each dyeable model in all its sets
#include "tools/contentbuild/ArtBuild.h"
#include "tools/contentbuild/CatalogueCheck.h"
#include "tools/contentbuild/ContentBuild.h"

#include <cstdio>
#include <cstring>
#include <string>

// The whole command line is read before any work starts, then one of two routes runs. A
// contact-sheet request builds the art, draws the sheet and returns. Otherwise the order is
// catalogue check, optional art, optional bundled art, then bundles, and the first step that fails
// ends the run. The exit code is 2 for a command line that is incomplete or not understood, 1 for
// a step that failed and 0 for success.
int main(int argc, char** argv)
{
    Tools::ContentBuildOptions options;
    std::string generated, contactSheet, staging;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        // Moves i past the value it takes, so the loop does not read that value as an option. For
        // a flag that ends the command line it gives nullptr: the flag's own test fails, no later
        // name matches, and the chain ends at the usage text just as it does for an unknown flag.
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
        else if (arg == "--generated" && (v = value()))
            generated = v;
        else if (arg == "--staging" && (v = value()))
            staging = v;
        else if (arg == "--contact-sheet" && (v = value()))
            contactSheet = v;
        else
        {
            std::fprintf(stderr,
                         "usage: plume-content --content DIR --out STREAMING_DIR [--platform NAME] [--list FILE]"
                         " [--generated DIR]\n"
                         "       plume-content --content DIR --generated DIR --contact-sheet OUT.png\n");
            return 2;
        }
    }
    // Decided before --out is required, because this route packs no bundles and needs just the
    // content and generated folders. It returns before the catalogue check too.
    if (!contactSheet.empty())
    {
        if (options.contentDir.empty() || generated.empty())
        {
            std::fprintf(stderr, "plume-content: --contact-sheet needs --content and --generated\n");
            return 2;
        }
        Tools::ArtBuildResult art = Tools::BuildArt({ options.contentDir, generated });
        std::vector<std::string> legend;
        std::string error = art.error;
        // The || keeps BuildContactSheet from running after failed art, so error still holds
        // art.error; if the sheet itself fails, its message arrives in the same string.
        if (!art.ok || !Tools::BuildContactSheet(options.contentDir, generated, contactSheet, legend, error))
        {
            std::fprintf(stderr, "plume-content: %s\n", error.c_str());
            return 1;
        }
        for (const auto& line : legend)
            std::printf("%s\n", line.c_str());
        std::printf("plume-content: contact sheet -> %s\n", contactSheet.c_str());
        return 0;
    }
    if (options.contentDir.empty() || options.outputDir.empty())
    {
        std::fprintf(stderr, "plume-content: --content and --out are required\n");
        return 2;
    }
    // Content the game would refuse at start stops the build here, naming the file and entry.
    if (std::string error; !Tools::CheckCatalogue(options.contentDir, error))
    {
        std::fprintf(stderr, "plume-content: %s\n", error.c_str());
        return 1;
    }
    if (!generated.empty())
    {
        Tools::ArtBuildResult art = Tools::BuildArt({ options.contentDir, generated });
        if (!art.ok)
        {
            std::fprintf(stderr, "plume-content: %s\n", art.error.c_str());
            return 1;
        }
        std::printf("plume-content: %zu art sources (%zu rasterised), %zu previews -> %s\n", art.sources,
                    art.rasterised, art.previews, generated.c_str());
    }
    // Has to come after the art step above: BuildBundledArt is handed the generated folder that
    // BuildArt has just filled, which is why --staging is refused without --generated.
    if (!staging.empty())
    {
        if (generated.empty())
        {
            std::fprintf(stderr, "plume-content: --staging needs --generated\n");
            return 2;
        }
        Tools::ArtBuildResult art = Tools::BuildBundledArt({ options.contentDir, generated, staging });
        if (!art.ok)
        {
            std::fprintf(stderr, "plume-content: %s\n", art.error.c_str());
            return 1;
        }
        std::printf("plume-content: %zu bundled art sources, %zu pictures (%zu made) -> %s\n", art.sources, art.previews,
                    art.rasterised, staging.c_str());
        // Set once the bundled art has been made, so BuildContent gets a staging folder only after
        // that step succeeded; without --staging the field stays empty.
        options.stagingDir = staging;
    }
    // Platform and list file still hold the defaults of ContentBuildOptions here unless their
    // flags replaced them.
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
