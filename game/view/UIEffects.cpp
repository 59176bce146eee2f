#include "game/view/UIEffects.h"

#include "lib/assets/AssetManager.h"
#include "lib/assets/ObjectPool.h"
#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RenderLayers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

#include <algorithm>

namespace Plume
{

void UIEffects::EffectEntry::Describe(Engine::RecordBuilder<EffectEntry>& record)
{
    record.Field("m_eEffect", &EffectEntry::m_eEffect)
        .Field("m_szTemplate", &EffectEntry::m_szTemplate)
        .Field("m_iWarmCount", &EffectEntry::m_iWarmCount);
}

void UIEffects::Describe(Engine::TypeBuilder<UIEffects>& type)
{
    static const bool named = Engine::RenderLayers::Define(LAYER_EFFECTS, "Effects");
    (void)named;
    type.Name("Plume.UIEffects").Field("m_lstEffects", &UIEffects::m_lstEffects);
}

void UIEffects::StartStep() { (void)StartRoutine(CoWarmPools()); }

Engine::Routine UIEffects::CoWarmPools()
{
    // Pools load their templates through the asset layer: warm up once it is up, one copy per
    // frame and pool, after the first frames are drawn.
    while (!Vireo::AssetManager::isInitialized())
        co_await Engine::WaitFrame {};
    if (!Vireo::ObjectPoolManager::Instance())
        co_return;
    for (const EffectEntry& entry : m_lstEffects)
        if (!entry.m_szTemplate.empty() && entry.m_iWarmCount > 0)
            Vireo::ObjectPoolManager::IncreasePoolAsync(entry.m_szTemplate, entry.m_iWarmCount);
}

std::string UIEffects::TemplateOf(EFFECT effect)
{
    if (UIEffects* self = instance())
        for (const EffectEntry& entry : self->m_lstEffects)
            if (entry.m_eEffect == effect)
                return entry.m_szTemplate;
    return {};
}

bool UIEffects::IsWarm()
{
    UIEffects* self = instance();
    if (!self)
        return false;
    for (const EffectEntry& entry : self->m_lstEffects)
    {
        auto* pool = Vireo::ObjectPoolManager::ObjectPool::FindPool(entry.m_szTemplate);
        if (!pool || pool->isCaching() || int(pool->size()) < entry.m_iWarmCount)
            return false;
    }
    return true;
}

Engine::ParticleSystem* UIEffects::Launch(EFFECT effect, Engine::SceneObject* parent, Engine::Vec2 position,
                                          bool isLocal, Engine::Color tint)
{
    const std::string name = TemplateOf(effect);
    if (name.empty() || !parent)
        return nullptr;
    auto* copy = dynamic_cast<Vireo::ManagedParticle*>(Vireo::ObjectPoolManager::PopInstance(name));
    if (!copy)
    {
        Vireo::DebugEmpty::LogWarningFormat("UIEffects.Play({0}) is failed. '{0}' gives no particle copy.", name);
        return nullptr;
    }
    Engine::SceneObject* object = copy->sceneObject();
    object->SetParent(parent);
    object->SetAsLastSibling();
    if (auto* rect = object->GetComponent<Engine::UIRect>())
    {
        if (isLocal)
            rect->SetLocalPosition(position);
        else
            rect->SetWorldPosition(position);
    }
    Engine::ParticleSystem* effectSystem = copy->m_particleSystem.Get();
    if (!effectSystem)
        return nullptr;
    for (Engine::ParticleSystem* system : object->GetComponentsInChildren<Engine::ParticleSystem>(true))
        system->m_color = tint;
    // From the start, in case it had played under the pool (a warm-up copy).
    effectSystem->Stop(true, true);
    effectSystem->Play(true);
    return effectSystem;
}

Engine::ParticleSystem* UIEffects::Play(EFFECT effect, Engine::Vec2 worldPosition, Engine::Color tint)
{
    UIEffects* self = instance();
    return self ? Launch(effect, self->GetSceneObject(), worldPosition, false, tint) : nullptr;
}

std::optional<Engine::Vec2> UIEffects::VisibleCentre(const Engine::SceneObject& target)
{
    // The pictures' drawn pixels, not their rectangles: a piece on the body's artboard (eyes,
    // a necklace) shows in a small part of a figure-sized rectangle.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const Engine::UIImage* image : target.GetComponentsInChildren<Engine::UIImage>())
    {
        const Engine::UIRect* rect = image->GetRect();
        if (!rect || !image->m_sprite || image->m_color.a <= 0)
            continue;
        const Engine::Rect local = image->m_sprite->TrimmedRect(rect->GetLocalRect());
        const Engine::Affine2D world = rect->GetWorldMatrix().ToAffine2D();
        for (Engine::Vec2 corner : { Engine::Vec2 { local.x, local.y }, Engine::Vec2 { local.XMax(), local.YMax() },
                                     Engine::Vec2 { local.x, local.YMax() }, Engine::Vec2 { local.XMax(), local.y } })
        {
            const Engine::Vec2 p = world.Apply(corner);
            x0 = any ? std::min(x0, p.x) : p.x;
            x1 = any ? std::max(x1, p.x) : p.x;
            y0 = any ? std::min(y0, p.y) : p.y;
            y1 = any ? std::max(y1, p.y) : p.y;
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    return Engine::Vec2 { (x0 + x1) * 0.5f, (y0 + y1) * 0.5f };
}

std::optional<Engine::Vec2> UIEffects::CentreOf(const Engine::SceneObject& target)
{
    if (std::optional<Engine::Vec2> centre = VisibleCentre(target))
        return centre;
    const Engine::UIRect* rect = target.GetComponentInParent<Engine::UIRect>();
    if (!rect)
        return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

Engine::ParticleSystem* UIEffects::Play(EFFECT effect, const Engine::SceneObject* target, Engine::Color tint)
{
    if (!target)
        return nullptr;
    std::optional<Engine::Vec2> centre = CentreOf(*target);
    return centre ? Play(effect, *centre, tint) : nullptr;
}

Engine::ParticleSystem* UIEffects::PlayIn(EFFECT effect, Engine::SceneObject* parent, Engine::Vec2 localPosition,
                                          Engine::Color tint)
{
    return Launch(effect, parent, localPosition, true, tint);
}

Engine::ParticleSystem* UIEffects::PlayIn(EFFECT effect, Engine::SceneObject* parent, const Engine::SceneObject* over,
                                          Engine::Color tint)
{
    if (!over)
        return nullptr;
    std::optional<Engine::Vec2> centre = CentreOf(*over);
    return centre ? Launch(effect, parent, *centre, false, tint) : nullptr;
}

} // namespace Plume
