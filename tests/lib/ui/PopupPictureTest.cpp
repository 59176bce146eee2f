/*
 * Checks that a yes/no popup picks the picture in its frame from the message it opens with, falls
 * back to a default sprite, and hides the frame when neither gives one. The fixture wires a popup
 * by hand on scene objects, with or without the frame. Each test makes the localizer first, then
 * the popup, opens it by name or directly, and looks at the state left on it.
 */
#include "lib/ui/UIPopup.h"

#include "platform/render/DrawList.h"
#include "platform/ui/Graphic.h"

#include "support/LocalisationFixture.h"

#include <gtest/gtest.h>

using namespace Vireo;
using Engine::SceneObject;

namespace
{

std::shared_ptr<Engine::Sprite> Picture()
{
    // A new sprite on each call, so comparing pointers is enough to tell which picture was chosen.
    return std::make_shared<Engine::Sprite>(std::make_shared<Engine::Texture>(nullptr, nullptr, 40, 22));
}

class PopupPictureTest : public PlumeTest::LocalisationFixture
{
protected:
    // The holder stays inactive while the component is added and its fields are filled, and is
    // switched on last, so the popup never becomes active half wired.
    UIPopupGlobalYesNo* Make(bool withArt)
    {
        auto* holder = SceneObject::Create("GlobalOkay");
        holder->SetActive(false);
        auto* root = SceneObject::Create("Popup", holder);
        root->SetActive(false);
        auto* popup = holder->AddComponent<UIPopupGlobalYesNo>();
        // ShowPopup is called with this name and has to find this popup by it, so the two must
        // stay the same.
        popup->m_popupName = "Okay";
        popup->m_handle.m_objPopup = root;
        popup->m_handle.m_txtMessage = SceneObject::Create("Message", root)->AddComponent<Engine::UIText>();
        popup->m_handle.m_btnOk = SceneObject::Create("Ok", root)->AddComponent<Engine::Button>();
        if (withArt)
            popup->m_imgPopup = SceneObject::Create("Art", root)->AddComponent<Engine::UIImage>();
        holder->SetActive(true);
        return popup;
    }
    // Dereferences the frame, so it is only for a popup made with art.
    SceneObject* Art(UIPopupGlobalYesNo* popup) { return popup->m_imgPopup.Get()->GetSceneObject(); }
};

} // namespace

TEST_F(PopupPictureTest, EachMessageShowsItsPictureElseTheDefault)
{
    MakeLocalizer(Table());
    UIPopupGlobalYesNo* popup = Make(true);
    auto dye = Picture();
    auto cloud = Picture();
    auto fallback = Picture();
    // BROKEN is listed but has no sprite, which is a different path from a message that is not
    // listed.
    popup->m_lstPicture = { { "DYE_FINISHED", dye }, { "CLOUD_REFUSED", cloud }, { "BROKEN", nullptr } };
    popup->m_spriteDefault = fallback;

    // Every way in picks by the message: the short form, with a title, and a script's notice.
    UIPopupGlobalYesNo::ShowPopup("Okay", "DYE_FINISHED", nullptr);
    EXPECT_EQ(popup->m_imgPopup.Get()->m_sprite, dye);
    UIPopupGlobalYesNo::ShowPopup("Okay", "A title", "CLOUD_REFUSED", {}, {});
    EXPECT_EQ(popup->m_imgPopup.Get()->m_sprite, cloud);
    popup->OpenNotice("SOMETHING_ELSE");
    EXPECT_EQ(popup->m_imgPopup.Get()->m_sprite, fallback);
    EXPECT_TRUE(Art(popup)->IsActiveSelf());
    // An entry without a sprite gives way to the default rather than a blank frame.
    popup->OpenNotice("BROKEN");
    EXPECT_EQ(popup->m_imgPopup.Get()->m_sprite, fallback);

    // Nothing to show: the frame hides, and comes back with the next picture.
    popup->m_spriteDefault = nullptr;
    popup->OpenNotice("SOMETHING_ELSE");
    EXPECT_FALSE(Art(popup)->IsActiveSelf());
    popup->OpenNotice("DYE_FINISHED");
    EXPECT_TRUE(Art(popup)->IsActiveSelf());
    EXPECT_TRUE(popup->IsOpen());
}

TEST_F(PopupPictureTest, APopupWithoutAPictureFrameStillOpens)
{
    MakeLocalizer(Table());
    UIPopupGlobalYesNo* popup = Make(false);
    popup->m_spriteDefault = Picture();
    EXPECT_EQ(UIPopupGlobalYesNo::ShowPopup("Okay", "DYE_FINISHED", nullptr), popup);
    EXPECT_TRUE(popup->IsOpen());
    // The choice of picture does not depend on the frame: with no list filled in, the default is
    // still the answer.
    EXPECT_EQ(popup->PictureFor("DYE_FINISHED"), popup->m_spriteDefault);
}
