// plume-localisation: merges content/localisation/*.csv into the game's one text table.
//   plume-localisation SOURCE_DIR OUTPUT_FILE [RESOURCES_DIR]
// With RESOURCES_DIR, every text identifier its scenes and templates show must have a row.
#include "tools/localisation/MergeTables.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: plume-localisation SOURCE_DIR OUTPUT_FILE [RESOURCES_DIR]\n");
        return 2;
    }
    std::string error;
    if (!Tools::MergeLocalisation(argv[1], argv[2], error, argc == 4 ? argv[3] : ""))
    {
        std::fprintf(stderr, "plume-localisation: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
