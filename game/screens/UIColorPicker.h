#pragma once
// The free colour picker of the dye menu: a hue ring around a saturation/value square sets
// any colour on each dyeable image of the piece being dyed, a few colours kept last are one
// tap away, and the piece shows the colour at once. Keeping it costs one dye item and asks
// first, as a dye set does; closing it puts the kept look back.
#include "game/screens/ScreenLinks.h"
#include "game/screens/UIPopupHandles.h"
#include "game/state/CustomDye.h"
#include "game/state/PartModelData.h"
#include "lib/core/EventEx.h"
#include "lib/storage/ObTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Widgets.h"

namespace Plume
{

class UIDyeMenu;
class UIPartLocks;

class UIColorPicker : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UIColorPicker>& type);

    // Scene-set fields.
    /// The picker's panel, shown while it is open.
    Engine::Weak<Engine::SceneObject> m_objPanel;
    Engine::Weak<Engine::UIRect> m_rtRing;
    Engine::Weak<Engine::UIRect> m_rtRingKnob;
    Engine::Weak<Engine::UIRect> m_rtSquare;
    /// The square's base, tinted with the ring's hue at full saturation and value.
    Engine::Weak<Engine::UIImage> m_imgSquareHue;
    Engine::Weak<Engine::UIRect> m_rtSquareKnob;
    /// The knobs' centres: the ring's hue, and the colour picked.
    Engine::Weak<Engine::UIImage> m_imgRingKnobFill;
    Engine::Weak<Engine::UIImage> m_imgSquareKnobFill;
    /// One chip per dyeable image, in its current colour (template: a dye swatch with an "On" mark).
    UIChildList m_childAreas;
    /// The colours kept last (template: a dye swatch).
    UIChildList m_childRecent;
    Engine::Weak<Engine::SceneObject> m_objRecentLabel;
    Engine::Weak<Engine::UIText> m_txtDyeAmount;
    UIHndPopupYesNo m_uiPopup;
    Engine::Weak<UIDyeMenu> m_dyeMenu;
    /// The surprise's locks panel over the same sheet: one of the two shows at a time.
    Engine::Weak<UIPartLocks> m_locks;
    /// Plays its "pop" clip when a colour was kept.
    Engine::Weak<Engine::AnimationPlayer> m_dyeFeedback;
    /// The ring's inner radius over its outer radius.
    float m_fRingInner { 0.72f };

    /// Opens on the current object of `partView`; false (and stays closed) when it has nothing to dye.
    bool Open(ScreenPartView* partView);
    /// Closes; an unkept colour goes back to the kept look.
    void Close();
    bool isOpen() const;

    /// A press or drag on the ring or the square at (u, v), its rectangle's fractions from the
    /// lower left corner. A press on the ring counts only on its band; its drag then follows the angle.
    void OnPressRing(Engine::Vec2 uv);
    void OnDragRing(Engine::Vec2 uv);
    void OnPickSquare(Engine::Vec2 uv);
    void OnSelectArea(int index);
    void OnSelectRecent(int index);
    void OnClickKeep();
    void OnClickClose();

    /// The colours shown on the piece now, one per dyeable image.
    const CustomDye& workingDye() const { return m_dye; }
    int selectedArea() const { return m_iArea; }
    Hsv hsv() const { return m_hsv; }

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    ObjectPart* CurrentObject() const;
    /// Sets the selected area to the picked colour and shows it on the piece.
    void ApplyPicked();
    void ShowPicker();
    void ShowAreas();
    /// Marks the chip of the selected area.
    void MarkArea();
    void ShowRecent();
    void OnChangedDyeAmount(Vireo::ObEncInt& dye);

    ScreenRef<ScreenPartView> m_partView;
    PartModelPtr m_model;
    CustomDye m_dye;
    int m_iArea { 0 };
    Hsv m_hsv;
    bool m_bRingDrag { false };
    Vireo::EventEx::On<int> m_areaHandler;
    Vireo::EventEx::On<int> m_recentHandler;
    Vireo::ObEncInt::Callback m_dyeAmountHandler;
};

/// The ring or the square of the picker: hands presses and drags over its rectangle to the picker.
class UIColorPickerArea : public Engine::Component,
                          public Engine::PointerDownHandler,
                          public Engine::BeginDragHandler,
                          public Engine::DragHandler
{
public:
    static void Describe(Engine::TypeBuilder<UIColorPickerArea>& type);

    enum class KIND
    {
        RING,
        SQUARE,
    };
    Engine::Weak<UIColorPicker> m_picker;
    KIND m_eKind { KIND::SQUARE };

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;

private:
    /// Where `world` lies on this object's rectangle, as fractions from its lower left corner.
    Engine::Vec2 Fraction(Engine::Vec2 world) const;
};

} // namespace Plume
