#pragma once
// The dressing view: while the bag or the shop is open, the main character moves and zooms so
// that the part being chosen shows above the panel's sheet (the framing is the catalogue's,
// DressingFrameOf in game/state), gliding there, and back to its home place when the panel
// closes. Pinch and the mouse wheel zoom the character about the pointer, on top of the
// framing, until the framing changes.
#include "game/state/DressingFrame.h"
#include "game/view/HomeStateLink.h"
#include "lib/core/EventEx.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/UIRect.h"

namespace Plume
{

class CharacterView;

/// (A folded bag shows the whole figure above its lowered sheet.)
/// Where the character stands: moved by `offset` from its home place (canvas units) and scaled.
struct DressingPlacement
{
    Engine::Vec2 offset;
    float scale { 1 };
};

class UIDressingView : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UIDressingView>& type);

    /// The placement that shows `region` (the character's units) centred in `free` (canvas units,
    /// measured from the character's home centre), as large as fits with `margin` around it,
    /// between `minScale` and `maxScale`.
    static DressingPlacement Fit(const DressingRegion& region, const Engine::Rect& free, float margin, float minScale,
                                 float maxScale);

    /// Shows `frame` above `sheet` (its top edge; the safe area's bottom without one), from now
    /// on and as the sheet moves (a fold).
    void Frame(DressingFrame frame, Engine::UIRect* sheet);
    /// Back to the home place.
    void Home();
    /// Multiplies the player's zoom by `factor`, keeping the world point `pivot` where it shows.
    void Zoom(float factor, Engine::Vec2 pivot);
    /// Jumps to the target at once (a test, or a state that must not glide).
    void Settle();

    bool IsFraming() const { return m_framing; }
    DressingFrame GetFrame() const { return m_frame; }
    /// Where the character is going (the framing with the player's zoom) and where it is now.
    DressingPlacement GetTarget() const;
    DressingPlacement GetCurrent() const { return m_current; }

    // Scene-set fields.
    /// Canvas units kept clear under the top of the safe area (the round buttons there).
    float m_fTopMargin { 130 };
    /// Canvas units around the framed region.
    float m_fMargin { 16 };
    float m_fMinScale { 0.5f };
    float m_fMaxScale { 2.4f };
    /// The player's zoom, relative to the framing.
    float m_fMinZoom { 0.6f };
    float m_fMaxZoom { 3.0f };
    /// How fast it glides: each second closes all but e^-speed of the way.
    float m_fSpeed { 9 };

protected:
    void StartStep() override;
    void LateStep() override;
    void DestructionStep() override;

private:
    CharacterView* View() const;
    /// The framing's placement now (the sheet may have moved), without the player's zoom.
    DressingPlacement FramedPlacement() const;
    void OnChangedUIState(HomeStateLink::STATE state);
    void ResetZoom();

    bool m_framing { false };
    DressingFrame m_frame { DressingFrame::WHOLE };
    Engine::Weak<Engine::UIRect> m_sheet;
    float m_zoom { 1 };
    Engine::Vec2 m_pan;
    DressingPlacement m_current;
    bool m_applied { false };
    Vireo::EventEx::On<HomeStateLink::STATE> m_stateHandler;
};

} // namespace Plume
