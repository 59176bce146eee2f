/*
 * Gives each test its own temporary content tree and builds bundles from it. Write() fills the
 * content folder, Build() turns it into the streaming folder beside it, and the destructor removes
 * both.
 */
#include "tests/support/ContentFixture.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace PlumeTest
{

namespace fs = std::filesystem;

ContentFolder::ContentFolder(const std::string& tag)
{
    static std::atomic<int> s_counter { 0 };
    // The pid separates test processes running at once and the counter separates folders within
    // one process. A leftover from an earlier process with the same pid is removed next, so the
    // folder starts empty.
    m_root = fs::temp_directory_path() /
             ("plume_content_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(s_counter++));
    fs::remove_all(m_root);
    fs::create_directories(ContentDir());
}

ContentFolder::~ContentFolder()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

void ContentFolder::Write(const std::string& relative, const std::string& text) const
{
    auto path = ContentDir() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

Tools::ContentBuildResult ContentFolder::Build(const std::string& platform) const
{
    Tools::ContentBuildOptions options;
    options.contentDir = ContentDir();
    options.outputDir = StreamingDir();
    options.platform = platform;
    return Tools::BuildContent(options);
}

void WriteStandardContent(const ContentFolder& folder)
{
    folder.Write("bundles.txt", "# fixture\n"
                                "bundle X\n  x/one.txt\n"
                                "bundle Y depends=X\n  y/\n"
                                "bundle bundle depends=Y,X\n  b/*.txt\n"
                                "bundle ui stream\n  ui/title.txt\n"
                                "bundle big\n  big/payload.bytes\n");
    folder.Write("x/one.txt", "x one");
    folder.Write("y/two.txt", "y two");
    folder.Write("y/deep/three.txt", "y three");
    folder.Write("b/main.txt", "bundle main");
    folder.Write("b/other.txt", "bundle other");
    folder.Write("b/skip.dat", "not matched");
    folder.Write("ui/title.txt", "title");
    std::string payload(512 * 1024, 'p');
    folder.Write("big/payload.bytes", payload);
}

} // namespace PlumeTest
