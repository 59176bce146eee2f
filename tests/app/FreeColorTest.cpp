// Free colours on the home scene as a player meets them: the picker's colour shows in the
// piece's pixels at once, keeping it asks first and costs one dye item (nothing on cancel, a
// refusal without dye items), the store holds it, undo shows the earlier colour and redo the
// kept one without a charge, and a new run of the game shows it again.
#include "game/screens/UIColorPicker.h"
#include "game/screens/UIInventory.h"
#include "game/state/UserManager.h"
#include "game/view/CharacterView.h"
#include "game/view/ObjectPart.h"
#include "game/view/ObjectPartSprite.h"
#include "game/view/PartView.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Image.h"
#include "platform/automation/SceneTree.h"
#include "support/DemoAppFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Plume::UserManager;

const char* kBag = "UI/SafeArea/Bag/Panel";
const char* kPicker = "UI/SafeArea/Bag/Panel/ColorPicker";

/// A point of the dyeable image (its picture's grey value there) and where it shows.
struct Sample
{
    uint8_t value { 0 };
    Engine::Vec2 world;
};

class FreeColorTest : public PlumeTest::DemoAppFixture
{
protected:
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_app->Frame();
    }
    bool Shows(const std::string& path) const
    {
        Engine::SceneObject* object = Engine::FindObjectByScriptPath(path);
        return object && object->IsActiveInHierarchy();
    }
    /// A tap where a player could touch the object (its visible, uncovered part).
    void Tap(const std::string& path)
    {
        Engine::SceneObject* object = Engine::FindObjectByScriptPath(path);
        ASSERT_TRUE(object && object->IsActiveInHierarchy()) << path;
        std::optional<Engine::Vec2> point = Engine::ReachablePoint(*object);
        ASSERT_TRUE(point) << path << " cannot be reached";
        m_app->GetUI()->GetPointer().InjectDown(*point);
        m_app->GetUI()->GetPointer().InjectUp(*point);
        Frames(20);
    }
    bool StartHome()
    {
        if (!StartDemo("", 720, 1280, "home"))
            return false;
        Frames(120);
        AnswerConsent();
        for (int i = 0; i < 5 && Shows("Global/GlobalPopups/Disposable/Popup/Panel/Ok"); ++i)
            Tap("Global/GlobalPopups/Disposable/Popup/Panel/Ok");
        return true;
    }
    /// Opens the bag on the hair tab and chooses the hair worn (the dye menu shows beside it).
    void ChooseHair()
    {
        Tap("UI/SafeArea/Home/Panel/Dock/Bag");
        Tap(std::string(kBag) + "/Drawer/Sheet/Tabs/Row/Tab[1]");
        Tap(std::string(kBag) + "/Drawer/Sheet/Grid/Content/CellBag/Toggle");
        ASSERT_TRUE(Shows(std::string(kBag) + "/DyeMenu/Menu/FreeColor"));
    }
    void OpenPicker()
    {
        Tap(std::string(kBag) + "/DyeMenu/Menu/FreeColor");
        ASSERT_TRUE(Shows(std::string(kPicker) + "/Panel"));
    }
    Plume::UIColorPicker* Picker() const { return Engine::FindObject(kPicker)->GetComponent<Plume::UIColorPicker>(); }
    Plume::PartView* HairView() const
    {
        auto* inventory = Engine::FindObject(std::string(kBag) + "/Drawer/Sheet")->GetComponent<Plume::UIInventory>();
        auto* view = Engine::FindComponent<Plume::CharacterView>();
        for (const auto& [part, partView] : view->partViews())
            if (part == inventory->m_selectedPart)
                return partView.Get();
        return nullptr;
    }
    static Plume::ObjectPartSprite* DyeableImage(Plume::ObjectPart& object)
    {
        for (auto* sprite : object.GetSceneObject()->GetComponentsInChildren<Plume::ObjectPartSprite>())
            if (sprite->isDyeable())
                return sprite;
        return nullptr;
    }

    /// Points of the piece's dyeable image that show on the screen as its grey times `tint`:
    /// the shot shows them so, and a shot without the image shows something else there (so
    /// nothing covers them).
    std::vector<Sample> VisibleSamples(Plume::ObjectPartSprite& sprite, Engine::Color tint)
    {
        Engine::UIImage* image = sprite.imageModel();
        auto picture = Engine::Image::LoadFile(
            (Engine::AppFolders::GeneratedResourcesPath() / (image->m_sprite->GetName() + ".png")).string());
        EXPECT_TRUE(picture) << image->m_sprite->GetName();
        if (!picture)
            return {};
        auto* rect = sprite.GetComponent<Engine::UIRect>();
        const auto c = rect->GetWorldCorners();
        const float x0 = std::min({ c[0].x, c[1].x, c[2].x, c[3].x }), x1 = std::max({ c[0].x, c[1].x, c[2].x, c[3].x });
        const float y0 = std::min({ c[0].y, c[1].y, c[2].y, c[3].y }), y1 = std::max({ c[0].y, c[1].y, c[2].y, c[3].y });
        const Engine::Rect local = rect->GetLocalRect();
        const Engine::Vec2 offset = image->m_sprite->GetTrimOffset();
        const Engine::Image shot = Capture();
        image->GetSceneObject()->SetActive(false);
        const Engine::Image without = Capture();
        image->GetSceneObject()->SetActive(true);
        std::vector<Sample> samples;
        for (int y = 6; y < picture->GetHeight() - 6 && samples.size() < 12; y += 9)
            for (int x = 6; x < picture->GetWidth() - 6 && samples.size() < 12; x += 9)
            {
                const auto p = picture->GetPixel(x, y);
                bool even = p[3] == 255 && p[0] >= 150 && p[0] == p[1] && p[1] == p[2];
                for (int dy = -3; dy <= 3 && even; ++dy)
                    for (int dx = -3; dx <= 3 && even; ++dx)
                        even = picture->GetPixel(x + dx, y + dy) == p;
                if (!even)
                    continue;
                const float ax = float(x) + offset.x + 0.5f, ay = float(y) + offset.y + 0.5f;
                Sample s { p[0], { x0 + ax / local.width * (x1 - x0), y1 - ay / local.height * (y1 - y0) } };
                if (Engine::ColorNear(shot.GetPixelAtWorld(s.world.x, s.world.y), Expected(s, tint), 6) &&
                    !Engine::ColorNear(without.GetPixelAtWorld(s.world.x, s.world.y), Expected(s, tint), 10))
                    samples.push_back(s);
            }
        return samples;
    }
    static std::array<uint8_t, 4> Expected(const Sample& s, Engine::Color tint)
    {
        const float v = float(s.value);
        return { uint8_t(std::lround(v * tint.r)), uint8_t(std::lround(v * tint.g)), uint8_t(std::lround(v * tint.b)), 255 };
    }
    /// How many of `samples` show `tint` in a new frame.
    int Showing(const std::vector<Sample>& samples, Engine::Color tint)
    {
        const Engine::Image shot = Capture();
        int count = 0;
        for (const Sample& s : samples)
            // A little room for a soft shade drawn over the piece.
            count += Engine::ColorNear(shot.GetPixelAtWorld(s.world.x, s.world.y), Expected(s, tint), 10);
        return count;
    }
};

TEST_F(FreeColorTest, ThePickedColourShowsIsKeptForOneDyeItemUndoesAndOutlivesARestart)
{
    ASSERT_TRUE(StartHome());
    ChooseHair();
    Plume::PartView* hair = HairView();
    ASSERT_TRUE(hair && hair->objectPart() && hair->modelData());
    const int model = hair->modelData()->uniqueID();
    Plume::ObjectPartSprite* sprite = DyeableImage(*hair->objectPart());
    ASSERT_TRUE(sprite);
    const Engine::Color before = sprite->m_colorCurrent;
    // Points the dye menu beside the hair leaves uncovered (the picker covers only the sheet).
    const std::vector<Sample> samples = VisibleSamples(*sprite, before);
    ASSERT_GE(samples.size(), 3u) << "points of the hair that show on the screen";
    OpenPicker();
    const int dyeItems = UserManager::userDye().Value();
    ASSERT_GT(dyeItems, 0);

    // A teal: the ring's angle gives the hue, the square the saturation and value.
    Plume::UIColorPicker* picker = Picker();
    const float angle = 0.5f * 2 * 3.14159265f;
    const float band = (1 + picker->m_fRingInner) * 0.25f;
    picker->OnPressRing({ 0.5f + band * std::cos(angle), 0.5f + band * std::sin(angle) });
    picker->OnPickSquare({ 0.7f, 0.65f });
    Frames(1);
    const Plume::Rgb picked = picker->workingDye().areas.at(0).color;
    const Engine::Color teal = Plume::FromRgb(picked);
    EXPECT_NEAR(0.5f, Plume::ToHsv(teal).h, 0.01f);
    EXPECT_EQ(int(samples.size()), Showing(samples, teal)) << "the preview shows on the piece";
    EXPECT_EQ(nullptr, UserManager::GetCustomDye(model)) << "a preview is not kept";

    // Asked first: cancel spends nothing and keeps nothing.
    Tap(std::string(kPicker) + "/Panel/Keep");
    ASSERT_TRUE(Shows(std::string(kPicker) + "/Confirm/Card"));
    Tap(std::string(kPicker) + "/Confirm/Card/Cancel");
    EXPECT_EQ(dyeItems, UserManager::userDye().Value());
    EXPECT_EQ(nullptr, UserManager::GetCustomDye(model));
    EXPECT_TRUE(Shows(std::string(kPicker) + "/Panel"));

    // Confirmed: one dye item, the colour in the store.
    Tap(std::string(kPicker) + "/Panel/Keep");
    Tap(std::string(kPicker) + "/Confirm/Card/Ok");
    EXPECT_EQ(dyeItems - 1, UserManager::userDye().Value());
    const Plume::CustomDye* kept = UserManager::GetCustomDye(model);
    ASSERT_TRUE(kept);
    EXPECT_EQ(picked, kept->areas.at(0).color);
    EXPECT_FALSE(Shows(std::string(kPicker) + "/Panel"));
    EXPECT_TRUE(Shows("Global/GlobalPopups/Okay/Popup/Panel/Ok")) << "the dye is confirmed as a dye set's is";
    Tap("Global/GlobalPopups/Okay/Popup/Panel/Ok");
    EXPECT_EQ(int(samples.size()), Showing(samples, teal)) << "the kept colour stays on the piece";
    Plume::CustomDyeBook stored;
    std::string error;
    ASSERT_TRUE(stored.FromText(Vireo::EncryptPrefs::GetString(UserManager::PREFS_KEY_CUSTOM_DYE), error)) << error;
    ASSERT_TRUE(stored.Find(model));
    EXPECT_EQ(*kept, *stored.Find(model));
    EXPECT_EQ(picked, stored.recent().at(0));

    // Undo shows the earlier colour and refunds nothing; redo the kept one and charges nothing.
    ASSERT_TRUE(UserManager::RequestUndo());
    Frames(3);
    EXPECT_EQ(nullptr, UserManager::GetCustomDye(model));
    EXPECT_EQ(int(samples.size()), Showing(samples, before));
    EXPECT_EQ(dyeItems - 1, UserManager::userDye().Value());
    ASSERT_TRUE(UserManager::RequestRedo());
    Frames(3);
    ASSERT_TRUE(UserManager::GetCustomDye(model));
    EXPECT_EQ(int(samples.size()), Showing(samples, teal));
    EXPECT_EQ(dyeItems - 1, UserManager::userDye().Value());

    // A new run of the game over the same data folder.
    m_app->Stop();
    m_app.reset();
    Engine::Prefs::SetStore(nullptr);
    Engine::Reset();
    UserManager::ResetClassState();
    ASSERT_TRUE(StartHome());
    ASSERT_TRUE(UserManager::GetCustomDye(model));
    EXPECT_EQ(picked, UserManager::GetCustomDye(model)->areas.at(0).color);
    ChooseHair();
    OpenPicker();
    Tap(std::string(kPicker) + "/Panel/Close");
    EXPECT_EQ(int(samples.size()), Showing(samples, teal)) << "the kept colour after a restart";
    EXPECT_EQ(dyeItems - 1, UserManager::userDye().Value());
    // Its history came along: undo still shows the colour before.
    ASSERT_TRUE(UserManager::RequestUndo());
    Frames(3);
    EXPECT_EQ(int(samples.size()), Showing(samples, before));
}

TEST_F(FreeColorTest, WithoutDyeItemsKeepingIsRefusedAndTheKeptLookComesBack)
{
    ASSERT_TRUE(StartHome());
    UserManager::SetUserDye(0);
    ChooseHair();
    Plume::PartView* hair = HairView();
    ASSERT_TRUE(hair && hair->objectPart());
    const int model = hair->modelData()->uniqueID();
    Plume::ObjectPartSprite* sprite = DyeableImage(*hair->objectPart());
    ASSERT_TRUE(sprite);
    const Engine::Color before = sprite->m_colorCurrent;
    const std::vector<Sample> samples = VisibleSamples(*sprite, before);
    ASSERT_GE(samples.size(), 3u);
    OpenPicker();

    Picker()->OnPickSquare({ 0.9f, 0.3f });
    Frames(1);
    Tap(std::string(kPicker) + "/Panel/Keep");
    EXPECT_FALSE(Shows(std::string(kPicker) + "/Confirm/Card")) << "no question without a dye item";
    EXPECT_TRUE(Shows("Global/GlobalPopups/Okay/Popup/Panel/Ok"));
    Tap("Global/GlobalPopups/Okay/Popup/Panel/Ok");
    EXPECT_EQ(0, UserManager::userDye().Value());
    EXPECT_EQ(nullptr, UserManager::GetCustomDye(model));
    // The state refuses it too, whoever asks.
    EXPECT_FALSE(UserManager::DyeBagItemCustom(model, Plume::CustomDye { { { "dye_main", 0x112233 } } }));
    // Closing puts the kept colour back on the piece and the dye menu back beside it.
    Tap(std::string(kPicker) + "/Panel/Close");
    EXPECT_EQ(int(samples.size()), Showing(samples, before));
    EXPECT_TRUE(Shows(std::string(kBag) + "/DyeMenu/Menu"));
}

} // namespace
