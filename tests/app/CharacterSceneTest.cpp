// The start-up scene as a player sees it: the shipped character drawn headless, re-tinted by a
// skin change, dyed, mirrored, an object dragged and removed, a bubble typed into in Korean,
// and the working character in slot 0 across a restart.
#include "game/state/UserManager.h"
#include "game/view/CharacterView.h"
#include "game/view/ObjectPart.h"
#include "game/view/ObjectPartSprite.h"
#include "game/view/PartView.h"
#include "platform/system/AppFolders.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Image.h"
#include "platform/ui/Graphic.h"
#include "support/DemoAppFixture.h"
#include "tests/support/RunProgram.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{

using Plume::CharacterView;
using Plume::ObjectPart;
using Plume::ObjectPartSprite;
using Plume::PartView;
using Plume::UserManager;

/// A point of one image of the character, in its artboard and on the 720 x 1280 screen.
struct Sample
{
    // Artboard coordinates count from the untrimmed artboard's top left with y downwards, while
    // `world` counts y upwards from the bottom of the screen.
    int ax { 0 };
    int ay { 0 };
    uint8_t value { 0 }; // the picture's grey value there
    Engine::Vec2 world;
};

// The drawing tests work out the expected colour from the grey picture files on disk and compare
// it with a captured frame. A sample is therefore chosen without looking at the screen, and a
// wrong tint cannot influence where it is taken.
class CharacterSceneTest : public PlumeTest::DemoAppFixture
{
protected:
    // One frame is run before the view is looked up, so the view is searched for in a scene that
    // has had its first frame. Tests that equip something afterwards begin their script with a
    // wait of a few frames, which leaves time to do so before the first tap or drag.
    bool StartScene(const std::string& script = "")
    {
        if (!StartDemo(script, 720, 1280, "main"))
            return false;
        m_app->Frame();
        m_view = Engine::FindComponent<CharacterView>();
        return m_view != nullptr;
    }

    // Parts are matched by address, so a pointer from an earlier load of the catalogue finds
    // nothing. The result is null when no view belongs to the part.
    PartView* ViewOf(const Plume::PartData* part) const
    {
        for (const auto& [p, view] : m_view->partViews())
            if (p.get() == part)
                return view.Get();
        return nullptr;
    }

    /// Leaves only the body on the character, so samples of one piece are not covered.
    void OnlyBody()
    {
        for (const auto& [part, view] : m_view->partViews())
            if (!Plume::PartDataExtension::IsBaseBody(part.get()) && view)
                view->ClearAll();
    }

    // Loads the untinted picture behind an image by its sprite's name. A result with a value also
    // tells the caller that the sprite is set, which At and FindSample rely on when they read the
    // trim offset.
    static std::optional<Engine::Image> Picture(const Engine::UIImage& image)
    {
        if (!image.m_sprite)
            return std::nullopt;
        return Engine::Image::LoadFile(
            (Engine::AppFolders::GeneratedResourcesPath() / (image.m_sprite->GetName() + ".png")).string());
    }

    /// The artboard pixel (ax, ay) of a trimmed image, or none outside its picture.
    static std::array<uint8_t, 4> At(const Engine::UIImage& image, const Engine::Image& picture, int ax, int ay)
    {
        // The stored picture is the artboard with its margins cut off, and the offset says how
        // much was cut at the left and top. With an offset of (100, 40), artboard pixel (130, 50)
        // is picture pixel (30, 10).
        Engine::Vec2 offset = image.m_sprite->GetTrimOffset();
        return picture.GetPixel(ax - int(offset.x), ay - int(offset.y));
    }

    /// An opaque grey pixel of `image` in [low, high] that no later image of the whole
    /// character covers; its screen position for an object at the view's middle.
    std::optional<Sample> FindSample(ObjectPart& object, const Engine::UIImage& image, int low, int high)
    {
        auto picture = Picture(image);
        if (!picture)
            return std::nullopt;
        // Pictures that may lie above `image`. They are loaded once here because the search below
        // looks into them for many candidate pixels.
        std::vector<std::pair<const Engine::UIImage*, Engine::Image>> later;
        const int ownOrder = OrderOf(object);
        bool after = false;
        for (const auto& [part, view] : m_view->partViews())
            if (ObjectPart* shown = view ? view->objectPart() : nullptr)
                for (Engine::UIImage* other : shown->GetSceneObject()->GetComponentsInChildren<Engine::UIImage>())
                {
                    // The image cannot cover itself. Meeting it sets `after`, so images visited
                    // later with the same sorting order count as lying above it, and those visited
                    // earlier do not.
                    if (other == &image)
                    {
                        after = true;
                        continue;
                    }
                    // Later part views draw above; so do later images of the same object.
                    int order = OrderOf(*shown);
                    if (order > ownOrder || (order == ownOrder && after))
                        if (auto p = Picture(*other))
                            later.emplace_back(other, std::move(*p));
                }
        Engine::Vec2 offset = image.m_sprite->GetTrimOffset();
        // The margin of 4 keeps the 3 x 3 neighbourhood inside the picture, and the step of 3
        // shortens the search. A picture 8 pixels or less in width or height gives no sample.
        for (int y = 4; y < picture->GetHeight() - 4; y += 3)
            for (int x = 4; x < picture->GetWidth() - 4; x += 3)
            {
                // The whole 3 x 3 neighbourhood: the sample must not sit on an edge.
                bool good = true;
                for (int dy = -1; dy <= 1 && good; ++dy)
                    for (int dx = -1; dx <= 1 && good; ++dx)
                    {
                        auto p = picture->GetPixel(x + dx, y + dy);
                        // Each of the nine pixels must be opaque, in range and pure grey.
                        // ExpectTinted multiplies a single value by the tint, so a pixel with a
                        // colour of its own could not be predicted from it.
                        good = p[3] == 255 && p[0] >= low && p[0] <= high && p[0] == p[1] && p[1] == p[2];
                    }
                if (!good)
                    continue;
                int ax = x + int(offset.x), ay = y + int(offset.y);
                bool covered = false;
                // Even a faint pixel of a later image rules the spot out, since blending would
                // change the colour on screen. The neighbours are tested too, so the edge of a
                // covering image is not right beside the sample.
                for (const auto& [other, otherPicture] : later)
                    for (int dy = -1; dy <= 1 && !covered; ++dy)
                        for (int dx = -1; dx <= 1 && !covered; ++dx)
                            covered = At(*other, otherPicture, ax + dx, ay + dy)[3] > 0;
                if (covered)
                    continue;
                // The artboard's left edge lies at screen x 60 and its top at y 640 + 550 = 1190;
                // the halves aim at the pixel's centre. Artboard pixel (300, 550) becomes (360.5,
                // 639.5), next to the middle of the 720 x 1280 screen. An object moved away from
                // the view's middle would need its own offset added.
                return Sample { ax, ay, picture->GetPixel(x, y)[0], { 60.0f + float(ax) + 0.5f, 640.0f + 550.0f - float(ay) - 0.5f } };
            }
        return std::nullopt;
    }

    // The order belongs to the canvas of the part view that is the object's direct parent. Without
    // a part view or a canvas the order counts as 0, but the object must have a parent.
    static int OrderOf(const ObjectPart& object)
    {
        const PartView* view = object.GetSceneObject()->GetParent()->GetComponent<PartView>();
        const Engine::Canvas* canvas = view ? view->m_canvas.Get() : nullptr;
        return canvas ? canvas->m_sortingOrder : 0;
    }

    /// The images of an object with the given role.
    static std::vector<Engine::UIImage*> Images(ObjectPart& object, bool skin, bool dyeable)
    {
        std::vector<Engine::UIImage*> found;
        // `skin` must match exactly, while `dyeable` only narrows the result: true drops images
        // with a fixed dye, false lets both kinds through.
        for (ObjectPartSprite* sprite : object.GetSceneObject()->GetComponentsInChildren<ObjectPartSprite>())
            if (sprite->m_isSkin == skin && (!dyeable || !sprite->m_isFixedDye) && sprite->imageModel())
                found.push_back(sprite->imageModel());
        return found;
    }

    // Tinting is a multiplication per channel: grey 200 under a tint of 0.5 should give 100. The
    // tolerance of 6 allows for rounding on the way to the screen. The tint's channels must lie in
    // 0 to 1 for the product to fit a byte.
    static void ExpectTinted(const Engine::Image& shot, const Sample& s, Engine::Color tint, const std::string& what)
    {
        auto p = shot.GetPixelAtWorld(s.world.x, s.world.y);
        const float v = float(s.value);
        std::array<uint8_t, 4> expected { uint8_t(std::lround(v * tint.r)), uint8_t(std::lround(v * tint.g)),
                                          uint8_t(std::lround(v * tint.b)), 255 };
        EXPECT_TRUE(Engine::ColorNear(p, expected, 6))
            << what << " at " << s.world.x << ", " << s.world.y << ": got " << int(p[0]) << " " << int(p[1]) << " "
            << int(p[2]) << ", expected " << int(expected[0]) << " " << int(expected[1]) << " " << int(expected[2]);
    }

    // Not owned. StartScene sets it anew for each run, so after the app is reset it must not be
    // used until the scene has been started again.
    CharacterView* m_view { nullptr };
};

TEST_F(CharacterSceneTest, ASkinChangeReTintsTheBodyAndKeepsItsShading)
{
    ASSERT_TRUE(StartScene());
    OnlyBody();
    const auto& parts = UserManager::characterParts();
    ASSERT_GE(parts->arrSkinData().size(), 8u) << "skin tones from very light to very dark";
    PartView* body = nullptr;
    for (const auto& [part, view] : m_view->partViews())
        if (Plume::PartDataExtension::IsBaseBody(part.get()))
            body = view.Get();
    ASSERT_TRUE(body && body->objectPart());
    auto skins = Images(*body->objectPart(), true, false);
    ASSERT_FALSE(skins.empty()) << "the body has skin-tinted images";
    // The two grey ranges do not overlap, so the samples must end up as different shades of the
    // same tone. With a channel of 0.8, greys 240 and 180 become 192 and 144, much further apart
    // than the tolerance; a flat fill would fail one of the checks.
    auto lit = FindSample(*body->objectPart(), *skins[0], 235, 255);
    auto shadow = FindSample(*body->objectPart(), *skins[0], 150, 225);
    ASSERT_TRUE(lit) << "a lit skin pixel";
    ASSERT_TRUE(shadow) << "a shaded skin pixel";

    // The last tone comes first and tone 0 second, so the second pass must replace the first tint,
    // not multiply onto it. The samples stay valid because they came from the picture files, which
    // a skin change does not alter.
    for (int skin : { int(parts->arrSkinData().size()) - 1, 0 })
    {
        UserManager::selectedSkinIndex(skin);
        Engine::Image shot = Capture();
        Engine::Color tone = parts->GetSkinData(skin).color();
        SCOPED_TRACE(parts->GetSkinData(skin).name());
        ExpectTinted(shot, *lit, tone, "lit skin");
        ExpectTinted(shot, *shadow, tone, "shaded skin");
    }
}

TEST_F(CharacterSceneTest, DyesRecolourAPieceAndACustomDyeOneImage)
{
    ASSERT_TRUE(StartScene());
    const auto& parts = UserManager::characterParts();
    // The first single piece with three dye sets, and one with a per-image dye entry.
    Plume::PartModelPtr dyeable, custom;
    std::string customSet;
    for (const auto& model : parts->listModels())
    {
        // Relocatable pieces are passed over because FindSample computes screen positions for an
        // object at the view's middle.
        const ObjectPart* part = model->templatePart();
        if (!part || !part->isDyeAvailable() || part->isRelocatable())
            continue;
        if (!dyeable && part->listDyeData().size() >= 3)
            dyeable = model;
        // Passing true takes in inactive children of the template. An entry counts when it shares
        // its name with a dye set of the piece and names no sprite, so that it changes a colour
        // and not the picture.
        for (auto* sprite : part->GetSceneObject()->GetComponentsInChildren<ObjectPartSprite>(true))
            for (const auto& entry : sprite->m_customDyeData)
                for (const auto& set : part->listDyeData())
                    if (!custom && set.name() == entry.name() && entry.sprite().empty())
                        custom = model, customSet = set.name();
    }
    ASSERT_TRUE(dyeable) << "the catalogue has a dyeable piece with three dye sets";

    for (int dye : { 0, 1, 2 })
    {
        // The character is stripped before each dye, so no other clothing can cover the piece and
        // every pass starts from the same state.
        OnlyBody();
        m_view->ApplyModel(Plume::EquipData(dyeable, {}), dye);
        ObjectPart* object = ViewOf(dyeable->partData().get())->objectPart();
        ASSERT_NE(nullptr, object);
        const Plume::DyeData& set = object->listDyeData()[size_t(dye)];
        bool checked = false;
        for (ObjectPartSprite* sprite : object->GetSceneObject()->GetComponentsInChildren<ObjectPartSprite>())
        {
            // These images do not show the set's colour on a known picture. A set that names a
            // sprite rules out every image, leaving `checked` false, so the first three sets of
            // the chosen piece must be plain colours.
            if (sprite->m_isSkin || sprite->m_isFixedDye || !sprite->imageModel() || !set.sprite().empty())
                continue;
            // An image with an entry of this name takes its colour from that entry, so comparing
            // it with the set's colour would be wrong. Such images are the subject of the second
            // half of the test.
            bool hasOwn = std::any_of(sprite->m_customDyeData.begin(), sprite->m_customDyeData.end(),
                                      [&](const Plume::DyeData& d) { return d.name() == set.name(); });
            if (hasOwn)
                continue;
            // Bright pixels make a wrong tint visible: at grey 200 an error of 0.05 moves a
            // channel by 10, beyond the tolerance of 6, while at grey 40 it would move it by just
            // 2.
            auto sample = FindSample(*object, *sprite->imageModel(), 200, 255);
            if (!sample)
                continue;
            ExpectTinted(Capture(), *sample, set.color(), dyeable->guid() + " in " + set.name());
            checked = true;
            break;
        }
        EXPECT_TRUE(checked) << "a visible dyed pixel of " << dyeable->guid() << " in dye " << dye;
    }

    // This comes after the dye set checks, so those still run and can fail when the catalogue has
    // no piece for the second half.
    if (!custom)
        GTEST_SKIP() << "no model of the catalogue has a per-image dye yet";
    OnlyBody();
    int index = 0;
    const ObjectPart* templatePart = custom->templatePart();
    // The loop needs no bound, because `customSet` was taken from this same template's list of dye
    // sets.
    while (templatePart->listDyeData()[size_t(index)].name() != customSet)
        ++index;
    m_view->ApplyModel(Plume::EquipData(custom, {}), index);
    ObjectPart* object = ViewOf(custom->partData().get())->objectPart();
    Engine::Image shot = Capture();
    bool checkedOwn = false;
    // One capture serves all images here, since nothing changes between the samples. A single
    // image showing its own entry's colour is enough.
    for (ObjectPartSprite* sprite : object->GetSceneObject()->GetComponentsInChildren<ObjectPartSprite>())
        for (const auto& entry : sprite->m_customDyeData)
            if (!checkedOwn && entry.name() == customSet)
                if (auto sample = FindSample(*object, *sprite->imageModel(), 200, 255))
                {
                    ExpectTinted(shot, *sample, entry.color(), "the image with its own dye");
                    checkedOwn = true;
                }
    EXPECT_TRUE(checkedOwn);
}

TEST_F(CharacterSceneTest, MirroringTurnsReversiblePartsOnly)
{
    ASSERT_TRUE(StartScene());
    OnlyBody();
    const auto& parts = UserManager::characterParts();
    // A free-standing object of a part that is not reversible, off to the left.
    Plume::PartModelPtr standing;
    // There is no break, so the last match is used. The part must not be reversible, because the
    // object serves as the fixed piece that mirroring has to leave alone.
    for (const auto& model : parts->listModels())
        if (model->templatePart() && model->templatePart()->isRelocatable() && !model->templatePart()->isMsgEditable() &&
            model->partData() && !model->partData()->isReversible())
            standing = model;
    ASSERT_TRUE(standing) << "the catalogue has a free-standing object";
    // The position counts from the middle of the screen with y upwards: (-230, -420) is screen
    // (130, 220). Off centre, an object wrongly mirrored with the body would land on the other
    // side and be noticed.
    m_view->ApplyModel(Plume::EquipData(standing, { -230, -420 }), -1);
    Engine::Image before = Capture();
    Engine::Rect objectRect = WorldRect(ViewOf(standing->partData().get())->objectPart()->GetSceneObject()->GetPath());
    m_view->ToggleReverse();
    Engine::Image after = Capture();

    // The body is symmetric only where the real thing is: its shading (light from the upper
    // left) moves to the other side, pixel for pixel mirrored.
    int differences = 0, mirroredMismatches = 0, objectMismatches = 0;
    for (int y = 100; y < 1200; y += 7)
        for (int x = 60; x < 660; x += 5)
        {
            // Columns 0 to 719 mirror as 719 - x, so column 60 pairs with 659. `a` and `b` compare
            // the same place before and after, `a` and `m` compare a place with its mirror image.
            auto a = before.GetPixel(x, y), b = after.GetPixel(x, y), m = after.GetPixel(719 - x, y);
            // Picture rows count from the top and the rectangle from the bottom, so row 100 has
            // its centre at y 1179.5.
            bool inObject = objectRect.Contains({ float(x) + 0.5f, float(1280 - y) - 0.5f });
            bool mirroredInObject = objectRect.Contains({ float(719 - x) + 0.5f, float(1280 - y) - 0.5f });
            if (inObject)
                objectMismatches += Engine::ColorNear(a, b, 2) ? 0 : 1;
            else if (!mirroredInObject)
            {
                differences += Engine::ColorNear(a, b, 2) ? 0 : 1;
                mirroredMismatches += Engine::ColorNear(a, m, 24) ? 0 : 1;
            }
        }
    // This guards the next check. If mirroring did nothing, a nearly symmetric body might still
    // match its own mirror image, but the differences would be 0 and fail here.
    EXPECT_GT(differences, 50) << "the body is not drawn symmetric, so mirroring shows";
    // The allowance grows with the number of changed pixels: 400 differences permit fewer than 400
    // / 20 + 5 = 25 mismatches.
    EXPECT_LT(mirroredMismatches, differences / 20 + 5) << "the mirrored body is the body turned over";
    EXPECT_EQ(0, objectMismatches) << "the object's part is not reversible: it stays as it was";
}

TEST_F(CharacterSceneTest, ADraggedObjectFollowsThePointerAndGoesOverTheRemoveArea)
{
    // The object sits at (0, -200) canvas units: screen (360, 440); the remove area is at the
    // bottom middle, (270, 40) to (450, 160).
    ASSERT_TRUE(StartScene(R"({"step": "wait", "frames": 3}
{"step": "drag", "from": [360, 440], "to": [460, 540], "seconds": 0.3}
{"step": "wait", "frames": 12}
{"step": "drag", "from": [460, 540], "to": [360, 100], "seconds": 0.3}
{"step": "wait", "frames": 2})"));
    const auto& parts = UserManager::characterParts();
    Plume::PartModelPtr standing;
    for (const auto& model : parts->listModels())
        if (model->templatePart() && model->templatePart()->isRelocatable() && !model->templatePart()->isMsgEditable())
            standing = model;
    ASSERT_TRUE(standing);
    // Bought first: the working character keeps only what the player owns.
    if (!UserManager::IsOwnedModel(*standing))
    {
        // The gems are set to exactly the price, which is enough for this one purchase.
        UserManager::SetUserGem(standing->price(), false);
        ASSERT_TRUE(UserManager::AddBagItem(standing->uniqueID(), -1));
    }
    // The object is equipped through UserManager and not directly on the view, because the test
    // later reads the character back from slot 0.
    UserManager::RequestEquipParts(standing, Engine::Vec2 { 0, -200 }, nullptr);
    PartView* view = ViewOf(standing->partData().get());
    // A weak reference, so that the object's removal can be seen by testing it. A plain pointer
    // would dangle once the second drop destroys the object.
    Engine::Weak<ObjectPart> object = view->objectPart();
    ASSERT_TRUE(object);
    // Until the first drop: the remove area shows while the object moves and hides after.
    bool shown = false;
    Engine::SceneObject* area = Engine::FindObject("Canvas/RemoveArea");
    // The loop stops in the first frame where the area is hidden after having been seen, which is
    // the first drop. The script's 12 frames of waiting keep the second drag from starting before
    // the checks below. The limit of 90 frames ends the loop if the area never shows or never
    // hides.
    for (int i = 0; i < 90 && !(shown && !area->IsActiveSelf()); ++i)
    {
        m_app->Frame();
        shown = shown || area->IsActiveSelf();
    }
    EXPECT_TRUE(shown) << "the remove area shows while an object moves";
    ASSERT_TRUE(object);
    // It follows the pointer, within the last step of the move (the release is not a move).
    EXPECT_NEAR(100, object->position().x, 6.0f);
    // The pointer moves by (100, 100), so an object starting at (0, -200) should end near (100,
    // -100).
    EXPECT_NEAR(-100, object->position().y, 6.0f);
    auto saved = UserManager::LoadCharacterSlot(0);
    ASSERT_NE(nullptr, saved);
    bool moved = false;
    // The comparison is exact on purpose: the saved x must be the very value the object holds, not
    // merely one near the pointer.
    for (const auto& position : saved->modelPositions())
        moved = moved || (position.uniqueID() == standing->uniqueID() && position.m_fX == object->position().x);
    EXPECT_TRUE(moved) << "the drop saved the new place";

    // Plays the rest of the script: the second drag picks the object up at its new place, (460,
    // 540), and releases it at (360, 100), inside the remove area.
    EXPECT_EQ(0, m_app->RunToEnd());
    EXPECT_FALSE(object) << "dropped over the remove area, the object is gone";
    saved = UserManager::LoadCharacterSlot(0);
    const auto& ids = saved->equippedModelList();
    EXPECT_EQ(ids.end(), std::find(ids.begin(), ids.end(), standing->uniqueID()));
    EXPECT_FALSE(Engine::FindObject("Canvas/RemoveArea")->IsActiveSelf()) << "the remove area hides again";
}

TEST_F(CharacterSceneTest, KoreanTypedIntoABubbleIsShownSavedAndBackAfterARestart)
{
    // The bubble sits at (0, 300): screen (360, 940).
    ASSERT_TRUE(StartScene(R"({"step": "wait", "frames": 3}
{"step": "tap", "at": [360, 940]}
{"step": "wait", "frames": 2}
{"step": "type", "text": "안녕하세요", "ime": true, "confirm": true}
{"step": "wait", "frames": 3})"));
    const auto& parts = UserManager::characterParts();
    Plume::PartModelPtr bubble;
    // Unlike the searches for a free-standing object, this one keeps the first match.
    for (const auto& model : parts->listModels())
        if (model->templatePart() && model->templatePart()->isMsgEditable() && !bubble)
            bubble = model;
    ASSERT_TRUE(bubble) << "the catalogue has a speech bubble";
    // The bubble starts with an empty text, so the message checked below can only come from the
    // typing in the script.
    UserManager::RequestEquipParts(Plume::EquipData(bubble, { 0, 300 }, ""), nullptr);
    Engine::Weak<ObjectPart> object = ViewOf(bubble->partData().get())->objectPart();
    EXPECT_EQ(0, m_app->RunToEnd());
    ASSERT_TRUE(object);
    EXPECT_EQ("안녕하세요", object->message());
    auto saved = UserManager::LoadCharacterSlot(0);
    ASSERT_NE(nullptr, saved);
    ASSERT_EQ(1u, saved->modelMessages().size());
    EXPECT_EQ("안녕하세요", std::string(saved->modelMessages()[0]));

    // What is on disk, as the save tool reads it.
    m_app->Stop();
    // The app is stopped and released before the save tool runs, so the tool reads what a finished
    // game leaves in the data folder.
    m_app.reset();
    auto dump = PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-save"),
                                      { "dump", "--data-dir", (m_folder / "data").string(), "--content-dir",
                                        std::string(PLUME_SOURCE_DIR) + "/content" });
    ASSERT_EQ(0, dump.exitCode) << dump.err;
    auto state = nlohmann::json::parse(dump.out);
    // The key is spelled with three s and must match the tool's output letter for letter.
    EXPECT_EQ("안녕하세요", state["saveData000"]["m_lstModelMessages"][0]["m_szMesssage"]) << state["saveData000"].dump();

    // A new run over the same data folder shows the same bubble with its text.
    Engine::Prefs::SetStore(nullptr);
    // The preferences store, the engine and UserManager hold state outside `m_app`. All three are
    // cleared so that the second run has to read the bubble from disk and cannot find it still in
    // memory.
    Engine::Reset();
    UserManager::ResetClassState();
    ASSERT_TRUE(StartScene());
    for (int i = 0; i < 3; ++i)
        m_app->Frame();
    // The catalogue was loaded anew: the same model by its identifier.
    Plume::PartModelPtr again = UserManager::characterParts()->GetModelData(bubble->guid());
    ASSERT_NE(nullptr, again);
    PartView* view = ViewOf(again->partData().get());
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, view->objectPart());
    EXPECT_EQ("안녕하세요", view->objectPart()->message());
    EXPECT_EQ((Engine::Vec2 { 0, 300 }), view->objectPart()->position());
}

} // namespace
