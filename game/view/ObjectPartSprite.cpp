/*
 * Tints one image of an object with the skin colour, a dye set or a free colour. Each of these
 * ends in SetColor, which remembers the full colour apart from the one put on the image, so half
 * transparency can come and go without spoiling the tint. The methods reach the image through
 * imageModel(), so the template's colour and sprite are recorded before the first change.
 */
#include "game/view/ObjectPartSprite.h"

#include "lib/core/DebugEmpty.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace Plume
{

void ObjectPartSprite::Describe(Engine::TypeBuilder<ObjectPartSprite>& type)
{
    type.Name("Plume.ObjectPartSprite")
        .Field("m_isSkin", &ObjectPartSprite::m_isSkin)
        .Field("m_isFixedDye", &ObjectPartSprite::m_isFixedDye)
        .Field("m_iSortingOrderOffset", &ObjectPartSprite::m_iSortingOrderOffset)
        .Field("m_customDyeData", &ObjectPartSprite::m_customDyeData);
}

Engine::UIImage* ObjectPartSprite::imageModel()
{
    // The search runs once even when it finds nothing, so an image added afterwards is not picked
    // up.
    if (!m_looked)
    {
        // The first use records what the template drew, which a fixed dye restores.
        m_looked = true;
        m_imgModel = GetComponent<Engine::UIImage>();
        if (Engine::UIImage* image = m_imgModel.Get())
        {
            m_colorOriginal = image->m_color;
            m_colorCurrent = image->m_color;
            m_spriteOriginal = image->m_sprite;
        }
    }
    return m_imgModel.Get();
}

void ObjectPartSprite::Initialize(int argPartSortingOrder)
{
    imageModel();
    if (m_iSortingOrderOffset == 0)
        return;
    Engine::Canvas* canvas = GetComponent<Engine::Canvas>();
    if (!canvas)
        canvas = GetSceneObject()->AddComponent<Engine::Canvas>();
    canvas->m_overrideSorting = true;
    // With part order 20, an offset of -1 gives 19 and an offset of 2 gives 22.
    canvas->m_sortingOrder = argPartSortingOrder + m_iSortingOrderOffset;
}

void ObjectPartSprite::ApplyDye(const DyeData& dyeData)
{
    Engine::UIImage* image = imageModel();
    if (m_isSkin || !image)
        return;
    if (m_isFixedDye)
    {
        SetColor(m_colorOriginal);
        image->m_sprite = m_spriteOriginal;
        return;
    }
    const DyeData* dye = &dyeData;
    // The first set of the same name in the image's own list replaces the passed one whole, colour
    // and sprite.
    for (const auto& custom : m_customDyeData)
        if (custom.m_name == dyeData.m_name)
        {
            dye = &custom;
            break;
        }
    // Starts from the template's sprite, not the one shown, so a set without a loadable sprite
    // does not keep the previous set's picture.
    std::shared_ptr<Engine::Sprite> sprite = m_spriteOriginal;
    if (!dye->m_sprite.empty())
    {
        if (auto loaded = Engine::GetAssets().Load<Engine::Sprite>(dye->m_sprite))
            sprite = loaded;
        else
            Vireo::DebugEmpty::LogWarningFormat("ObjectPartSprite.ApplyDye('{0}') - sprite '{1}' cannot be loaded",
                                                dye->m_name, dye->m_sprite);
    }
    SetColor(dye->m_color);
    image->m_sprite = std::move(sprite);
}

void ObjectPartSprite::ApplyFreeColor(Engine::Color color)
{
    Engine::UIImage* image = imageModel();
    if (m_isSkin || !image)
        return;
    if (m_isFixedDye)
    {
        SetColor(m_colorOriginal);
        image->m_sprite = m_spriteOriginal;
        return;
    }
    // The free colour's own alpha is dropped; only SetColor decides about transparency.
    color.a = 1;
    SetColor(color);
    image->m_sprite = m_spriteOriginal;
}

bool ObjectPartSprite::isDyeable() { return !m_isSkin && !m_isFixedDye && imageModel(); }

void ObjectPartSprite::ApplySkin(const SkinData& skinData)
{
    if (m_isSkin)
        SetColor(skinData.m_color);
}

void ObjectPartSprite::SetTransparency(bool bTransparency)
{
    if (bTransparency == m_bTransparency)
        return;
    m_bTransparency = bTransparency;
    // Halving starts from the remembered colour, not the image's: alpha 0.8 shows as 0.4, then as
    // 0.8 again.
    SetColor(m_colorCurrent);
}

void ObjectPartSprite::SetColor(Engine::Color newColor)
{
    if (Engine::UIImage* image = imageModel())
    {
        Engine::Color shown = newColor;
        if (m_bTransparency)
            shown.a *= 0.5f;
        image->m_color = shown;
    }
    m_colorCurrent = newColor;
}

} // namespace Plume
