#pragma once
// The component at the root of every model's object template. This holds its scene-set
// fields and the read accessors the game state uses (default position, dye sets, the
// random dye of a shop slot); what it does on screen arrives with the character view.
#include "game/state/DyeData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

#include <vector>

namespace Plume
{

class ObjectPart : public Engine::Component
{
public:
    /// Reference canvas size used to convert canvas units to screen pixels.
    static inline Engine::Vec2 canvasSize { 720.0f, 1280.0f };
    static constexpr float MESSAGE_EDITING_SKIP_DISTANCE = 5.0f;

    const std::vector<DyeData>& listDyeData() const { return m_listDyeData; }
    int dyeIndex() const { return m_iCurrentDyeIndex; }
    /// True when the object is not multi-deployable and has at least one dye set.
    bool isDyeAvailable() const { return !m_isMultiDeployable && !m_listDyeData.empty(); }
    /// A uniform index into the dye sets from the engine's random source; 0 without dye sets.
    int randomDyeIndex() const;
    bool isRelocatable() const { return m_isRelocatable; }
    bool isMultiDeployable() const { return m_isMultiDeployable; }
    Engine::Vec2 defaultPosition() const { return m_defaultPosition; }
    bool isOnlyMainView() const { return m_isOnlyMainView; }
    /// The rectangle's anchored position; (0, 0) without a rectangle.
    Engine::Vec2 position() const;
    /// Whether a message text element exists.
    bool isMsgEditable() const { return static_cast<bool>(m_txtMessage); }

    static void Describe(Engine::TypeBuilder<ObjectPart>& type);

    // Scene-set fields, in declaration order.
    std::vector<DyeData> m_listDyeData;
    int m_iDefaultDyeIndex { -1 };
    bool m_isRelocatable { false };
    bool m_isMultiDeployable { false };
    Engine::Vec2 m_defaultPosition {};
    float m_IconScale { 0.1f };
    Engine::Vec2 m_IconOffset {};
    bool m_isOnlyMainView { false };
    Engine::Weak<Engine::UIText> m_txtMessage;
    int m_iSortingOrder { 0 };
    Engine::Weak<Engine::UIRect> m_transform;

    int m_iCurrentDyeIndex { -1 };

protected:
    void CreationStep() override;
};

} // namespace Plume
