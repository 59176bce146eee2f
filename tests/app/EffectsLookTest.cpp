// The feedback effects in the home scene as a player sees them: each one taken from its warmed
// pool, drawn on the effects layer over the screens and under the popups, leaving the button
// under it tappable, and back in its pool once it ended, without a copy more. A picture of each
// one mid-flight is kept under the build folder (screenshots/effects/) for looking at.
#include "game/view/UIEffects.h"
#include "lib/assets/ObjectPool.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Widgets.h"

#include "support/DemoAppFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

using Plume::UIEffects;
using EFFECT = Plume::UIEffects::EFFECT;

class EffectsLookTest : public PlumeTest::DemoAppFixture
{
protected:
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_app->Frame();
    }
    void Click(const std::string& path)
    {
        Engine::SceneObject* object = Engine::FindObject(path);
        ASSERT_TRUE(object) << path;
        object->GetComponent<Engine::Button>()->m_onClick.Raise();
        Frames(2);
    }
    void Keep(const std::string& name)
    {
        auto folder = std::filesystem::path(PLUME_BINARY_DIR) / "screenshots" / "effects";
        std::filesystem::create_directories(folder);
        Capture().SavePng((folder / (name + ".png")).string());
    }
    static int Order(const std::string& path)
    {
        Engine::SceneObject* object = Engine::FindObject(path);
        auto* canvas = object ? object->GetComponentInChildren<Engine::Canvas>() : nullptr;
        EXPECT_TRUE(canvas) << path;
        return canvas ? canvas->GetEffectiveSortingOrder() : 0;
    }
    static void ExpectLayer(const Engine::SceneObject& object, int layer)
    {
        EXPECT_EQ(layer, object.GetLayer()) << object.GetPath();
        for (size_t i = 0; i < object.GetChildCount(); ++i)
            ExpectLayer(*object.GetChild(i), layer);
    }
};

TEST_F(EffectsLookTest, EachEffectPlaysFromItsWarmPoolOverTheScreensAndUnderThePopups)
{
    ASSERT_TRUE(StartDemo("", 720, 1280, "home"));
    Frames(150); // the title fades, the consent card and the first notice show
    if (Engine::FindObject("HouseConsent/Card/Yes"))
        Click("HouseConsent/Card/Yes");
    for (int i = 0; i < 3; ++i)
        Click("Global/GlobalPopups/Disposable/Popup/Panel/Ok");
    // The pools warm up once the asset layer is up (its files come from a worker thread, so
    // the wait is by real time), one copy a frame each.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!UIEffects::IsWarm() && std::chrono::steady_clock::now() < deadline)
        m_app->Frame();
    ASSERT_TRUE(UIEffects::IsWarm());
    // Over the screens, under the popups and the title.
    EXPECT_GT(Order("Effects"), Order("UI"));
    EXPECT_LT(Order("Effects"), Order("Global"));

    struct Case
    {
        EFFECT effect;
        const char* name;
        const char* over; // an object (a button's tap must still reach it), or null for a point
        Engine::Vec2 point;
        Engine::Color tint;
        int midFrames;
    } cases[] = {
        { EFFECT::SPARKLE, "sparkle", "UI/SafeArea/Home/Panel/Dock/Shop", {}, Engine::Color::White(), 9 },
        { EFFECT::SPLASH, "splash", nullptr, { 360, 820 }, { 0.45f, 0.72f, 0.95f, 1 }, 8 },
        { EFFECT::PUFF, "puff", nullptr, { 360, 140 }, Engine::Color::White(), 12 },
        { EFFECT::HEARTS, "hearts", "UI/SafeArea/Home/Panel/Dock/Wardrobe", {}, Engine::Color::White(), 24 },
        { EFFECT::TWINKLE, "twinkle", "UI/SafeArea/Home/Panel/Gem", {}, Engine::Color::White(), 16 },
        { EFFECT::CONFETTI, "confetti", nullptr, { 360, 560 }, Engine::Color::White(), 22 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* pool = Vireo::ObjectPoolManager::ObjectPool::FindPool(UIEffects::TemplateOf(c.effect));
        ASSERT_TRUE(pool);
        const size_t warm = pool->size();
        Engine::SceneObject* target = c.over ? Engine::FindObject(c.over) : nullptr;
        Engine::ParticleSystem* effect = target ? UIEffects::Play(c.effect, target, c.tint)
                                                : UIEffects::Play(c.effect, c.point, c.tint);
        ASSERT_TRUE(effect);
        Engine::SceneObject* copy = effect->GetSceneObject();
        EXPECT_EQ("Effects", copy->GetRoot()->GetName());
        ExpectLayer(*copy, UIEffects::LAYER_EFFECTS);
        EXPECT_EQ(warm, pool->size()) << "taken from the warm copies";
        Frames(c.midFrames);
        ASSERT_GT(effect->GetParticleCount(), 0);
        Keep(c.name);
        if (target && target->GetComponent<Engine::Button>())
        {
            // The effect covers the button; a tap there still reaches the button.
            Engine::Rect rect = WorldRect(c.over);
            Engine::Graphic* hit = m_app->GetUI()->Raycast({ rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f });
            ASSERT_TRUE(hit);
            EXPECT_TRUE(hit->GetSceneObject()->IsChildOf(target)) << hit->GetSceneObject()->GetPath();
        }
        // Back in its pool the frame after it ended: idle, inactive, no copy more made.
        int left = 0;
        while (effect->IsAlive() && left < 400)
        {
            m_app->Frame();
            ++left;
        }
        Frames(1);
        EXPECT_FALSE(copy->IsActiveSelf());
        EXPECT_EQ(warm, pool->remainSize());
        EXPECT_EQ(warm, pool->size());
    }

    // Inside a popup (a gift box's card): the copy draws in the popup's own canvas over the card,
    // and still goes back to its pool.
    Engine::SceneObject* card = Engine::FindObject("Global/GlobalPopups/Okay/Popup/Panel");
    ASSERT_TRUE(card);
    card->GetParent()->SetActive(true);
    Engine::ParticleSystem* confetti = UIEffects::PlayIn(EFFECT::CONFETTI, card, { 0, 0 });
    ASSERT_TRUE(confetti);
    EXPECT_EQ(card, confetti->GetSceneObject()->GetParent());
    EXPECT_EQ(card->GetChild(card->GetChildCount() - 1), confetti->GetSceneObject()); // over the card's content
    Frames(20);
    Keep("confetti_in_popup");
    while (confetti->IsAlive())
        m_app->Frame();
    Frames(1);
    EXPECT_NE(card, confetti->GetSceneObject()->GetParent());
    card->GetParent()->SetActive(false);
}

} // namespace
