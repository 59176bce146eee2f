#pragma once
// The component at the root of every model's object template: sorting orders of its canvases,
// the icon form for list cells, dye sets, skin, half transparency while it hovers over the
// remove area, the centre the model locater measures, taps that start editing a speech-bubble
// message through the touch keyboard, and drags forwarded to the model locater.
#include "game/state/CustomDye.h"
#include "game/state/DyeData.h"
#include "game/state/ModelTemplateTraits.h"
#include "game/state/SkinData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Routine.h"
#include "platform/render/Math2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIRect.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Plume
{

class ObjectPartSprite;

class ObjectPart : public Engine::Component,
                   public ModelTemplateTraits,
                   public Engine::PointerDownHandler,
                   public Engine::PointerClickHandler,
                   public Engine::BeginDragHandler,
                   public Engine::DragHandler,
                   public Engine::DropHandler,
                   public Engine::EndDragHandler
{
public:
    /// Reference canvas size used to convert canvas units to screen pixels.
    static inline Engine::Vec2 canvasSize { 720.0f, 1280.0f };
    static constexpr float MESSAGE_EDITING_SKIP_DISTANCE = 5.0f;
    /// The one object whose message is being edited (none once it is destroyed).
    static inline Engine::Weak<ObjectPart> s_objEditingMsg;

    const std::vector<DyeData>& listDyeData() const { return m_listDyeData; }
    int dyeIndex() const { return m_iCurrentDyeIndex; }
    /// True when the object is not multi-deployable and has at least one dye set.
    bool isDyeAvailable() const { return !m_isMultiDeployable && !m_listDyeData.empty(); }
    /// A uniform index into the dye sets from the engine's random source; 0 without dye sets.
    int randomDyeIndex() const override;
    bool isRelocatable() const override { return m_isRelocatable; }
    bool isMultiDeployable() const override { return m_isMultiDeployable; }
    std::vector<Engine::Color> dyeColors() const override;
    int defaultDyeIndex() const override { return m_iDefaultDyeIndex; }
    Engine::Vec2 defaultPosition() const override { return m_defaultPosition; }
    bool isOnlyMainView() const { return m_isOnlyMainView; }
    /// The rectangle's anchored position; (0, 0) without a rectangle.
    Engine::Vec2 position() const;
    /// The rectangle whose middle is the object's centre: its own, or for an empty rectangle
    /// with children its first child's; null when there is none.
    Engine::UIRect* centerTransform() const;
    /// The centre in screen pixels; (0, 0) without a centre rectangle.
    Engine::Vec2 centerPosition() const;
    /// Whether a message text element exists.
    bool isMsgEditable() const override { return static_cast<bool>(m_txtMessage); }
    std::string message() const;
    void message(const std::string& text);
    const std::vector<Engine::Weak<ObjectPartSprite>>& listSprites() const { return m_listSprites; }
    bool isEditingMessage() const { return s_objEditingMsg.Get() == this; }

    void Initialize(int argPartSortingOrder = 0);
    void InitializeForItem();
    void ApplyDye(int iIndex);
    void ApplyDye(const DyeData& dyeData);
    /// Shows a free colour: each dyeable image named in `dye` takes its colour; the others keep
    /// what they show. `dyeIndex` stays the dye set shown before.
    void ApplyCustomDye(const CustomDye& dye);
    /// Whether a free colour is shown (until the next dye set).
    bool isCustomDyed() const { return m_bCustomDye; }
    /// The dyeable images by name, each with the colour it shows now, in the object's order.
    std::vector<CustomDye::Area> dyeAreas() const;
    void ApplySkin(const SkinData& skinData);
    void ApplyIconSetting();
    void ApplyPosition(Engine::Vec2 position);
    void SetTransparency(bool bTransparency);

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnDrop(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnClickObjectPart();
    void StopEditingMessage();
    /// Ends the edit under way, if any, as if the player had confirmed it: the text typed so
    /// far is the message and is saved (not on the shop's preview stand); the keyboard closes.
    static void FinishEditingMessage();
    Engine::Routine CoEditMessage(std::shared_ptr<Engine::TouchKeyboard> keyboard);
    void SaveEditedMessage();

    static void Describe(Engine::TypeBuilder<ObjectPart>& type);

    // Scene-set fields, in declaration order.
    std::vector<DyeData> m_listDyeData;
    int m_iDefaultDyeIndex { -1 };
    bool m_isRelocatable { false };
    bool m_isMultiDeployable { false };
    Engine::Vec2 m_defaultPosition {};
    float m_IconScale { 0.1f };
    Engine::Vec2 m_IconOffset {};
    /// What a list cell frames when not the whole piece (x, y, width, height in this object's
    /// own space): one of a pair of details far apart, so two cheeks are not two specks.
    std::vector<float> m_iconFocus;
    bool m_isOnlyMainView { false };
    Engine::Weak<Engine::UIText> m_txtMessage;
    /// Largest enlargement of a piece framed as an icon.
    static constexpr float ICON_MAX_ZOOM = 2.0f;
    /// The union of what its images draw, in its own space (origin at its pivot); none when
    /// nothing draws.
    std::optional<Engine::Rect> VisibleBounds() const;
    /// Scales and centres it so that what it draws fills `box` (its parent's units).
    void FrameAsIcon(Engine::Vec2 box);
    /// How far a message bubble grows with its text before the text shrinks instead.
    static constexpr float MESSAGE_MAX_GROWTH = 1.6f;
    int m_iSortingOrder { 0 };

    // State.
    Engine::Weak<Engine::UIRect> m_transform;
    std::vector<Engine::Weak<ObjectPartSprite>> m_listSprites;
    int m_iCurrentDyeIndex { -1 };
    bool m_bCustomDye { false };
    Engine::RoutineHandle m_coEditingMsg;
    Engine::Vec2 m_posPointerDown {};

protected:
    void CreationStep() override;
    void DestructionStep() override;

private:
    void CollectSprites();

private:
    /// Sizes a message bubble to its text (see MESSAGE_MAX_GROWTH).
    void FitMessage();
    Engine::Vec2 m_messageBaseSize {};
    bool m_messageFitted { false };
};

} // namespace Plume
