#pragma once
// One tintable image of an object: follows the skin colour, takes a dye set's colour (and
// sprite), keeps its own colour when fixed, and can get its own canvas above or below the
// rest of the object.
#include "game/state/DyeData.h"
#include "game/state/SkinData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <vector>

namespace Plume
{

class ObjectPartSprite : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<ObjectPartSprite>& type);

    int sortingOrderOffset() const { return m_iSortingOrderOffset; }
    /// The image on the same object (found on first use), or null.
    Engine::UIImage* imageModel();

    /// Gives the image its own canvas at `argPartSortingOrder` + the offset (nothing for offset 0).
    void Initialize(int argPartSortingOrder);
    void ApplyDye(const DyeData& dyeData);
    /// A free colour: the image's own sprite in `color` (skin and fixed images keep theirs).
    void ApplyFreeColor(Engine::Color color);
    /// Whether a dye changes it: an image that neither follows the skin nor keeps its colour.
    bool isDyeable();
    void ApplySkin(const SkinData& skinData);
    void SetTransparency(bool bTransparency);
    void SetColor(Engine::Color newColor);

    // Scene-set fields.
    bool m_isSkin { false };
    bool m_isFixedDye { false };
    int m_iSortingOrderOffset { 0 };
    std::vector<DyeData> m_customDyeData;

    // State.
    Engine::Weak<Engine::UIImage> m_imgModel;
    Engine::Color m_colorOriginal { Engine::Color::White() };
    std::shared_ptr<Engine::Sprite> m_spriteOriginal;
    Engine::Color m_colorCurrent { Engine::Color::White() };
    bool m_bTransparency { false };

private:
    bool m_looked { false };
};

} // namespace Plume
