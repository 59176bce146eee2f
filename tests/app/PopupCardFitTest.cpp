// The global notices and questions as the game lays them out: a short message shortens the card,
// a long one keeps the room it needs, and a question about an item shows that item.
#include "lib/localisation/StringLocalizer.h"
#include "lib/ui/UIPopup.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

#include "support/DemoAppFixture.h"

#include <gtest/gtest.h>

namespace
{

struct Language
{
    const char* code;
};

std::ostream& operator<<(std::ostream& out, const Language& language) { return out << language.code; }

class PopupCardFitTest : public PlumeTest::DemoAppFixture, public ::testing::WithParamInterface<Language>
{
protected:
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_app->Frame();
    }
    static Engine::SceneObject* Find(const std::string& path)
    {
        Engine::SceneObject* object = Engine::FindObject(path);
        EXPECT_TRUE(object) << path;
        return object;
    }
    static float Height(const std::string& path) { return Find(path)->GetComponent<Engine::UIRect>()->GetSize().y; }
};

} // namespace

TEST_P(PopupCardFitTest, TheCardFollowsItsMessageAndAnItemQuestionShowsTheItem)
{
    m_configure = [](Engine::RunOptions& options) { options.language = GetParam().code; };
    ASSERT_TRUE(StartDemo("", 720, 1280, "home"));
    Frames(150);
    for (const char* name : { "Okay", "YesNo" })
    {
        const std::string panel = std::string("Global/GlobalPopups/") + name + "/Popup/Panel";
        auto* popup = Vireo::UIPopupGlobal::GetPopup<Vireo::UIPopupGlobalYesNo>(name);
        ASSERT_TRUE(popup) << name;
        Engine::UIText* message = Find(panel + "/Message")->GetComponent<Engine::UIText>();
        ASSERT_TRUE(message);

        struct Case
        {
            const char* key;
            bool shortens;
        };
        // A wrapped message on the popup's first opening (its text set while the popup was still
        // hidden), one line, then several, then one line again: each measured afresh.
        const Case cases[] = { { "NOT_ENOUGH_GEM_TEMPTS_SHOP", false }, { "DYE_FINISHED", true },
                               { "SAVE_UNREADABLE", false }, { "CLOUD_REFUSED", false }, { "DYE_FINISHED", true } };
        float full = 0;
        for (const Case& c : cases)
        {
            popup->OpenPopup(c.key, {}, {});
            Frames(2);
            if (full <= 0)
                full = popup->FullHeight();
            ASSERT_GT(full, 0) << name;
            const float height = Height(panel), room = Height(panel + "/Message");
            const float need = message->GetPreferredSize().y;
            ASSERT_GT(need, 0) << "no fonts: nothing to measure";
            // Whatever the length, the text fits and no band of more than about a line is left empty.
            EXPECT_LE(need, room + 0.5f) << name << " " << c.key;
            EXPECT_LE(height, full + 0.5f) << name << " " << c.key;
            if (height < full - 0.5f)
            {
                EXPECT_LE(room - need, 72.0f) << name << " " << c.key;
            }
            if (c.shortens)
            {
                EXPECT_LT(height, full - 60) << name << " " << c.key << " leaves an empty band";
            }
            // The shadow follows the card.
            EXPECT_NEAR(Height("Global/GlobalPopups/" + std::string(name) + "/Popup/Shadow") - height, 56, 0.5f) << name;
            popup->ClosePopup();
            Frames(2);
        }
    }

    // A question about an item: its preview on the tile, the message's picture hidden; the next
    // question has its own picture again.
    const std::string panel = "Global/GlobalPopups/YesNo/Popup/Panel";
    auto item = std::make_shared<Engine::Sprite>(std::make_shared<Engine::Texture>(nullptr, nullptr, 96, 96));
    ASSERT_TRUE(Vireo::UIPopupGlobalYesNo::ShowItemQuestion("YesNo", "LOOK_BUY_CONFIRM", item, {}, {}));
    Frames(2);
    EXPECT_TRUE(Find(panel + "/ItemTile")->IsActiveInHierarchy());
    EXPECT_EQ(Find(panel + "/ItemTile/Item")->GetComponent<Engine::UIImage>()->m_sprite, item);
    EXPECT_FALSE(Find(panel + "/Art")->IsActiveInHierarchy());
    Vireo::UIPopupGlobalYesNo::ShowPopup("YesNo", "UNEQUIP_ALL_CONFIRM", {}, {});
    Frames(2);
    EXPECT_FALSE(Find(panel + "/ItemTile")->IsActiveSelf());
    EXPECT_TRUE(Find(panel + "/Art")->IsActiveInHierarchy());
    EXPECT_NE(Find(panel + "/Art")->GetComponent<Engine::UIImage>()->m_sprite, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupCardFitTest, ::testing::Values(Language { "en" }, Language { "ja" }),
                         [](const auto& info) { return std::string(info.param.code); });
