// The cloud save screen's notice after a failed transfer names the cause the service reports.
#include "game/screens/UISave.h"
#include "game/state/UserManager.h"
#include "support/CatalogueBuilder.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Plume;
using Engine::CloudFailure;

// Fails one upload and one download for each cause and compares the popups that result. The
// fixture supplies the controllable cloud service and the popup list; the screen under test is a
// single component added to the scene.
class CloudFailureNoticeTest : public PlumeTest::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        StartScreens(PlumeTest::CatalogueBuilder().Part("top", "tee").Model(101, "tee", "top", PartModelData::GET_TYPE::BEGINNING).Build(),
                     0, 0, [&](Engine::SceneObject* root) { cloud = Node("Cloud", root)->AddComponent<UICloudSave>(); });
        // Signed in for every row, so even the SignedOut cause arrives as the result of a failed
        // transfer.
        Cloud().SetSignedIn(true);
    }
    UICloudSave* cloud {};
};

TEST_F(CloudFailureNoticeTest, TheNoticeNamesTheCause)
{
    const struct
    {
        CloudFailure cause;
        const char* onSave;
        const char* onLoad;
    } cases[] = {
        { CloudFailure::WrongPassword, "CLOUD_WRONG_PASSWORD", "CLOUD_WRONG_PASSWORD" },
        { CloudFailure::Unreachable, "CLOUD_UNREACHABLE", "CLOUD_UNREACHABLE" },
        { CloudFailure::Refused, "CLOUD_REFUSED", "CLOUD_REFUSED" },
        { CloudFailure::SignedOut, "FAILED_TO_LOGIN_CLOUD", "FAILED_TO_LOGIN_CLOUD" },
        { CloudFailure::Other, "FAILED_TO_SAVE_CLOUD", "FAILED_TO_LOAD_CLOUD" },
    };
    for (const auto& c : cases)
    {
        Cloud().failure = c.cause;
        // Without this, notices from the previous row would be counted in this one.
        popups.clear();
        cloud->OnClickSave();
        Cloud().CompleteUpload(false);
        cloud->OnClickLoad();
        Cloud().CompleteLoad(false);
        // Comparing the whole list also catches a missing, extra or swapped notice; the printed
        // number identifies the failing cause.
        EXPECT_EQ((std::vector<std::string> { c.onSave, c.onLoad }), PopupMessages()) << int(c.cause);
    }
}

} // namespace
