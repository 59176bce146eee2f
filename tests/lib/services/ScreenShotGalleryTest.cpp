// Saving a picture into the gallery folder: a name that is taken never loses the picture there
// (the same picture says "already saved", another one gets "-2"), and a folder that cannot be
// made or written fails whole: no file, no temporary left behind.
#include "lib/services/UIScreenShot.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/SceneObject.h"
#include "platform/file/FileIO.h"
#include "support/EngineFixture.h"
#include "support/FailingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
using Vireo::UIScreenShot;
using Result = UIScreenShot::SAVE_RESULT;

// Seven bytes whatever the seed, so two pictures differ in content but never in size. Telling them
// apart takes a comparison of the bytes.
std::vector<uint8_t> Picture(uint8_t seed) { return { 0x89, 'P', 'N', 'G', seed, seed, seed }; }

// Sorted because a directory is listed in no fixed order. Every entry directly in the folder is
// included, so a leftover temporary file would show up too.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ScreenShotGalleryTest, ANameThatIsTakenNeverLosesAPicture)
{
    PlumeTest::TempFolder folder("plume-gallery");
    const fs::path gallery = folder / "Pictures" / "Plume"; // made on the first save
    const std::string name = "2027-01-02_10-00-00_screenshot.png";
    // The steps build on each other: each one finds the folder as the steps before it left it.
    struct Step
    {
        const char* what;
        uint8_t picture;
        Result expected;
        const char* savedAs;
    };
    // Picture 2 finds the plain name taken by different bytes and goes to "-2". Saved again, it
    // passes the plain name, matches "-2" and writes nothing. Picture 3 differs from both and
    // becomes "-3".
    const Step steps[] = {
        { "the first save makes the folder", 1, Result::SAVED, "2027-01-02_10-00-00_screenshot.png" },
        { "the same picture again", 1, Result::ALREADY_SAVED, "2027-01-02_10-00-00_screenshot.png" },
        { "another capture in the same second", 2, Result::SAVED, "2027-01-02_10-00-00_screenshot-2.png" },
        { "that one again finds its own copy", 2, Result::ALREADY_SAVED, "2027-01-02_10-00-00_screenshot-2.png" },
        { "a third", 3, Result::SAVED, "2027-01-02_10-00-00_screenshot-3.png" },
    };
    for (const Step& step : steps)
    {
        auto outcome = UIScreenShot::WriteToGallery(gallery, name, Picture(step.picture));
        EXPECT_EQ(outcome.result, step.expected) << step.what << ": " << outcome.error;
        EXPECT_EQ(outcome.path, gallery / step.savedAs) << step.what;
    }
    // Exactly three files for five saves. The plain name sorts last because '-' comes before '.'.
    EXPECT_EQ(Names(gallery), (std::vector<std::string> { "2027-01-02_10-00-00_screenshot-2.png",
                                                          "2027-01-02_10-00-00_screenshot-3.png",
                                                          "2027-01-02_10-00-00_screenshot.png" }));
    // Reads each file back, 1 under the plain name, 2 and 3 under their suffixes, to show that no
    // later save overwrote an earlier picture.
    for (int n = 1; n <= 3; ++n)
    {
        fs::path path = gallery / (n == 1 ? name : "2027-01-02_10-00-00_screenshot-" + std::to_string(n) + ".png");
        EXPECT_EQ(Engine::FileIO::ReadWhole(path).bytes, Picture(uint8_t(n))) << path;
    }
}

TEST(ScreenShotGalleryTest, AFolderThatCannotBeMadeOrWrittenFailsWhole)
{
    PlumeTest::TempFolder folder("plume-gallery");
    // A file where the folder would go.
    std::ofstream(folder / "Pictures") << "not a folder";
    // "Pictures" is a regular file, so no folder can be created below it. The save reports that in
    // its error text instead of throwing.
    auto blocked = UIScreenShot::WriteToGallery(folder / "Pictures" / "Plume", "a.png", Picture(1));
    EXPECT_EQ(blocked.result, Result::FAILED);
    EXPECT_NE(blocked.error.find("cannot be made"), std::string::npos) << blocked.error;

    fs::create_directories(folder / "ro");
    PlumeTest::ReadOnlyFolder readOnly(folder / "ro");
    if (!readOnly.available())
        GTEST_SKIP() << "a read-only folder cannot be set up here";
    auto refused = UIScreenShot::WriteToGallery(folder / "ro", "a.png", Picture(1));
    EXPECT_EQ(refused.result, Result::FAILED);
    EXPECT_FALSE(refused.error.empty());
    // Write access comes back before the listing, which also leaves the temporary folder removable
    // at the end.
    readOnly.Restore();
    EXPECT_TRUE(Names(folder / "ro").empty()) << "nothing half-written stays behind";
}

class ScreenShotSaveTest : public PlumeTest::EngineFixture
{
protected:
    // The data folder is created here, while the gallery folder is only named, so the first save
    // has to make it.
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::AppFolders::SetPersistentDataPath(m_folder / "data");
        Engine::AppFolders::SetGalleryPath(m_folder / "gallery");
        fs::create_directories(m_folder / "data");
    }
    void TearDown() override
    {
        Engine::AppFolders::Reset();
        EngineFixture::TearDown();
    }
    PlumeTest::TempFolder m_folder { "plume-shot" };
};

TEST_F(ScreenShotSaveTest, SavingTwiceSaysAlreadySavedAndOldCapturesAreCleared)
{
    auto* object = Engine::SceneObject::Create("Photo");
    auto* shot = object->AddComponent<UIScreenShot>();
    // Stands in for a capture: the path is set but no file exists there yet. The gallery copy
    // takes its file name from this path.
    shot->m_szTempSavedPath = (m_folder / "data" / "2027-01-02_10-00-00_screenshot.png").string();
    // No capture yet: nothing to save, and the player is told so.
    EXPECT_EQ(shot->SaveScreenShotToGallery(), "");
    EXPECT_EQ(shot->lastSave().result, Result::NO_PICTURE);

    // The temporary stream closes at the end of the statement, so the save below reads the
    // complete file.
    std::ofstream(shot->m_szTempSavedPath, std::ios::binary) << "picture";
    std::string saved = shot->SaveScreenShotToGallery();
    EXPECT_EQ(shot->lastSave().result, Result::SAVED);
    EXPECT_EQ(fs::path(saved), m_folder / "gallery" / "2027-01-02_10-00-00_screenshot.png");
    // The capture is still there after the first save, so a second one finds the same bytes in the
    // gallery and returns the same path without adding a "-2".
    EXPECT_EQ(shot->SaveScreenShotToGallery(), saved);
    EXPECT_EQ(shot->lastSave().result, Result::ALREADY_SAVED);

    // Only the data folder's own pictures go; its sub-folders and other files stay.
    fs::create_directories(m_folder / "data" / "sub");
    // Two files that must survive for different reasons: this one is a picture but lies in a
    // sub-folder, the next lies beside the captures but is no picture.
    std::ofstream(m_folder / "data" / "sub" / "keep.png") << "x";
    std::ofstream(m_folder / "data" / "preferences.dat") << "x";
    UIScreenShot::ClearSavedScreenShots();
    EXPECT_FALSE(fs::exists(shot->m_szTempSavedPath));
    EXPECT_TRUE(fs::exists(m_folder / "data" / "sub" / "keep.png"));
    EXPECT_TRUE(fs::exists(m_folder / "data" / "preferences.dat"));
    EXPECT_TRUE(fs::exists(saved)) << "the gallery copy is the player's";
}

} // namespace
