// The gallery folder is the player's pictures folder with Plume/ in it: --gallery-dir, else the
// XDG_PICTURES_DIR variable, else the desktop's user-dirs.dirs, else ~/Pictures.
#include "platform/system/AppFolders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace
{

namespace fs = std::filesystem;
using Engine::AppFolders;

// Holds an environment variable at a value, or unset for null, until the end of the scope, then
// restores the earlier state. The name is not copied and must outlive the object.
class Env
{
public:
    Env(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~Env() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(GalleryFolderTest, FollowsTheDesktopsPicturesFolder)
{
    PlumeTest::TempFolder folder("plume-gallery");
    const std::string home = (folder / "home").string();
    fs::create_directories(folder / "home" / ".config");
    // HOME points into the temporary folder and both XDG variables are removed, so the desktop
    // settings of whoever runs the test have no influence.
    Env homeVar("HOME", home.c_str());
    Env config("XDG_CONFIG_HOME", nullptr);
    Env pictures("XDG_PICTURES_DIR", nullptr);
    AppFolders::Reset();

    struct Case
    {
        const char* name;
        // Empty means the file is absent, which is a different case from a file without a usable
        // entry.
        std::optional<std::string> userDirs; // the file's text; none: no file
        fs::path expected;
    };
    const fs::path plume = "Plume";
    // The entries differ in form as well as value: the absolute one has leading blanks and a
    // carriage return, yet must give exactly /media/photos/Plume. Values that are refused fall
    // back to Pictures under home.
    const std::vector<Case> cases = {
        { "no user-dirs.dirs", std::nullopt, fs::path(home) / "Pictures" / plume },
        { "a folder under home", "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
          fs::path(home) / "Bilder" / plume },
        { "an absolute folder", "  XDG_PICTURES_DIR=\"/media/photos\"\r\n", fs::path("/media/photos") / plume },
        { "home itself means no such folder", "XDG_PICTURES_DIR=\"$HOME/\"\n", fs::path(home) / "Pictures" / plume },
        { "a relative value is ignored", "XDG_PICTURES_DIR=\"Pictures2\"\n", fs::path(home) / "Pictures" / plume },
        { "an unquoted value is ignored", "XDG_PICTURES_DIR=$HOME/Fotos\n", fs::path(home) / "Pictures" / plume },
    };
    for (const Case& c : cases)
    {
        // Clears the previous case's file, so a case without text really finds none. Removing a
        // file that is not there is no error.
        fs::remove(folder / "home" / ".config" / "user-dirs.dirs");
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // GalleryPath looks for it.
        if (c.userDirs)
            std::ofstream(folder / "home" / ".config" / "user-dirs.dirs") << *c.userDirs;
        // The cases run without a Reset between them, so GalleryPath has to follow the file's
        // present text on each call.
        EXPECT_EQ(AppFolders::GalleryPath(), c.expected) << c.name;
    }

    // The variable wins over the file, and the option over both.
    std::ofstream(folder / "home" / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    {
        Env variable("XDG_PICTURES_DIR", "/srv/pictures");
        EXPECT_EQ(AppFolders::GalleryPath(), fs::path("/srv/pictures/Plume"));
        AppFolders::SetGalleryPath(folder / "chosen");
        // The chosen folder is returned without Plume added.
        EXPECT_EQ(AppFolders::GalleryPath(), folder / "chosen");
    }
    // Forgets the chosen folder, which would otherwise win over the file in the last check.
    AppFolders::Reset();

    // XDG_CONFIG_HOME moves the file.
    fs::create_directories(folder / "config");
    // The file under .config still says Bilder, so getting Elsewhere shows that the variable
    // decides which one is read.
    std::ofstream(folder / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Elsewhere\"\n";
    Env configVar("XDG_CONFIG_HOME", (folder / "config").c_str());
    EXPECT_EQ(AppFolders::GalleryPath(), fs::path(home) / "Elsewhere" / plume);
    AppFolders::Reset();
}

} // namespace
