#pragma once
// Building small UI trees in tests.
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRect.h"
#include "support/EngineFixture.h"

namespace PlumeTest
{

/// An object with a UI rectangle placed by its centre (anchors at the parent's centre).
inline Engine::SceneObject* MakeRect(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 position,
                                     Engine::Vec2 size)
{
    auto* object = Engine::SceneObject::Create(name, parent);
    auto* rect = object->AddComponent<Engine::UIRect>();
    rect->m_anchoredPosition = position;
    rect->m_sizeDelta = size;
    return object;
}

/// A root canvas (with a hit-tester unless told otherwise) at `order`.
inline Engine::SceneObject* MakeCanvas(const std::string& name, int order = 0, bool hitTester = true)
{
    auto* object = Engine::SceneObject::Create(name);
    object->AddComponent<Engine::UIRect>();
    object->AddComponent<Engine::Canvas>()->m_sortingOrder = order;
    if (hitTester)
        object->AddComponent<Engine::PointerHitTester>();
    return object;
}

/// A coloured image; positions are relative to the parent's centre.
inline Engine::UIImage* MakeImage(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 position,
                                  Engine::Vec2 size, Engine::Color color = Engine::Color::White())
{
    auto* image = MakeRect(name, parent, position, size)->AddComponent<Engine::UIImage>();
    image->m_color = color;
    return image;
}

/// Engine fixture with a screen of a known size, restored afterwards.
class UiFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::Screen::SetSize(m_screenWidth, m_screenHeight);
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        Engine::Screen::Reset();
    }
    int m_screenWidth { 200 };
    int m_screenHeight { 100 };
};

} // namespace PlumeTest
