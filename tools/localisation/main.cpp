// plume-localisation: merges content/localisation/*.csv into the game's one text table.
//   plume-localisation SOURCE_DIR OUTPUT_FILE
#include "tools/localisation/MergeTables.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: plume-localisation SOURCE_DIR OUTPUT_FILE\n");
        return 2;
    }
    std::string error;
    if (!Tools::MergeLocalisation(argv[1], argv[2], error))
    {
        std::fprintf(stderr, "plume-localisation: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
