#pragma once
// The dye menu follows the part of the main character touched last: swatches preview a dye
// at once, and a dye button keeps a previewed dye for one dye item. The shop has a second,
// preview-only instance. The skin menu sets the player's skin tone.
#include "game/screens/ScreenLinks.h"
#include "game/screens/UIPopupHandles.h"
#include "game/state/DyeData.h"
#include "game/state/SkinData.h"
#include "lib/core/EventEx.h"
#include "lib/storage/ObTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/AnimationPlayer.h"

#include <vector>

namespace Plume
{

struct UIHndDyeMenu
{
    Engine::Weak<Engine::SceneObject> m_objMenu;
    Engine::Weak<Engine::Toggle> m_togPalette;
    Engine::Weak<Engine::SceneObject> m_objDyeButton;
    Engine::Weak<Engine::UIText> m_txtDyeAmount;
    UIChildList m_childDyeOptions;
    /// The button that opens the free colour picker, and the dot in it that shows a kept free colour.
    Engine::Weak<Engine::SceneObject> m_objFreeColor;
    Engine::Weak<Engine::UIImage> m_imgFreeColor;

    /// Shows or hides the menu; an open palette always closes.
    void SetActive(bool bShow);
    void SetDyeOptions(const std::vector<DyeData>* listDyeData, const Vireo::EventEx::On<int>& onDyeSelect);
    void ShowDyeAmount(bool bShow);
    void SetDyeAmount(int iAmount);
    void ShowDyeButton(bool bShow);
    /// Shows the free colour button, its dot in `kept` (white when none is kept).
    void ShowFreeColor(bool bShow, const Engine::Color* kept);

    static void Describe(Engine::RecordBuilder<UIHndDyeMenu>& record);
};

/// One colour swatch of the dye and skin menus: an image in the swatch's colour and the button
/// that selects it.
struct UIHndColorSwatch
{
    Engine::Weak<Engine::UIImage> m_image;
    Engine::Weak<Engine::Button> m_btnSelect;

    /// Paints the image `color`; the button's code listeners become `onClick`.
    void Initialize(const Engine::Color& color, std::function<void()> onClick);

protected:
    template <typename H>
    static void DescribeParts(Engine::RecordBuilder<H>& record)
    {
        record.Field("m_image", static_cast<Engine::Weak<Engine::UIImage> H::*>(&UIHndColorSwatch::m_image))
            .Field("m_btnSelect", static_cast<Engine::Weak<Engine::Button> H::*>(&UIHndColorSwatch::m_btnSelect));
    }
};

/// A swatch cell: pressing it tells its menu the cell's index.
class UIColorSwatchCell : public Engine::Component
{
public:
    Vireo::EventEx::On<int> m_onSelect;

    void OnClickSelect();

protected:
    /// Paints `handle` and binds its button to OnClickSelect with `onSelect`.
    void Bind(UIHndColorSwatch& handle, const Engine::Color& color, const Vireo::EventEx::On<int>& onSelect);
    /// The index the cell stands for.
    virtual int SwatchIndex() const = 0;
};

struct UIHndDyeMenuItem : UIHndColorSwatch
{
    void Initialize(const DyeData& dyeData, std::function<void()> onClick);
    static void Describe(Engine::RecordBuilder<UIHndDyeMenuItem>& record);
};

class UIDyeMenuItem : public UIColorSwatchCell
{
public:
    UIHndDyeMenuItem m_uiHandle;
    int m_iDyeIndex { -1 };

    void Initialize(const DyeData& dyeData, int iIndex, const Vireo::EventEx::On<int>& onSelect);

    static void Describe(Engine::TypeBuilder<UIDyeMenuItem>& type);

protected:
    int SwatchIndex() const override { return m_iDyeIndex; }
};

class UISkinMenu;
class UIColorPicker;

class UIDyeMenu : public Engine::Component
{
public:
    UIHndDyeMenu m_uiHandle;
    /// The node of the main character view.
    Engine::Weak<Engine::SceneObject> m_characterView;
    UIHndPopupYesNo m_uiPopup;
    bool m_isShopPreview { false };
    ScreenRef<ScreenPartView> m_partView;
    bool m_bEnabled { true };
    /// Plays its "pop" clip when a dye was kept.
    Engine::Weak<Engine::AnimationPlayer> m_dyeFeedback;
    /// The skin menu beside it: one of the two shows at a time.
    Engine::Weak<UISkinMenu> m_skinMenu;
    /// The free colour picker it opens (none in the shop).
    Engine::Weak<UIColorPicker> m_colorPicker;

    /// Lets the menu show itself (on the character's next part event) or switches it off now.
    void SetEnable(bool bEnable);
    /// Follows the part the character view announced (none allowed).
    void Initialize(ScreenPartView* partView);
    void Initialize(ObjectPart* objectPart, const Vireo::EventEx::On<int>& onSelect);
    /// Undoes an unkept preview on the part worked on.
    void RestoreDye();
    void SetDyeButton(int iDyeIndex);
    void OnSelectColor(int iDyeIndex);
    void OnChangedDyeAmount(Vireo::ObEncInt& dye);
    void OnDyeBagItem(int argUniqueID);
    void OnClickDye();
    /// Opens the free colour picker on the worked-on piece; the menu steps aside meanwhile.
    void OnClickFreeColor();
    /// The picker closed (kept or not): the menu comes back for the same piece.
    void OnColorPickerClosed();

    static void Describe(Engine::TypeBuilder<UIDyeMenu>& type);

protected:
    void CreationStep() override;
    void StartStep() override;
    void DestructionStep() override;

private:
    ObjectPart* CurrentObject() const;
    /// Offers the free colour button for an owned piece that has a dyeable image (none: hides it).
    void ShowFreeColor(const ObjectPart* objectPart);

    ScreenRef<ScreenCharacterView> m_view;
    Vireo::EventEx::On<ScreenPartView*> m_partHandler;
    Vireo::EventEx::On<int> m_dyeBagHandler;
    Vireo::ObEncInt::Callback m_dyeAmountHandler;
};

struct UIHndSkinMenuItem : UIHndColorSwatch
{
    void Initialize(const SkinData& skinData, std::function<void()> onClick);
    static void Describe(Engine::RecordBuilder<UIHndSkinMenuItem>& record);
};

class UISkinMenuItem : public UIColorSwatchCell
{
public:
    UIHndSkinMenuItem m_uiHandle;
    int m_iSkinIndex { -1 };

    void Initialize(const SkinData& skinData, int iSkinIndex, const Vireo::EventEx::On<int>& onSelect);

    static void Describe(Engine::TypeBuilder<UISkinMenuItem>& type);

protected:
    int SwatchIndex() const override { return m_iSkinIndex; }
};

struct UIHndSkinMenu
{
    Engine::Weak<Engine::SceneObject> m_objMenu;
    UIChildList m_childOptions;

    void SetActive(bool bShow);
    void ToggletActive();
    void SetSkinOptions(const std::vector<SkinData>* arrSkinData, const Vireo::EventEx::On<int>& onSkinSelect);

    static void Describe(Engine::RecordBuilder<UIHndSkinMenu>& record);
};

class UISkinMenu : public Engine::Component
{
public:
    UIHndSkinMenu m_uiHandle;
    /// The dye menu beside it: opening the skin menu puts the dye menu away.
    Engine::Weak<UIDyeMenu> m_dyeMenu;

    void Initialize();
    void OnToggleMenu();
    void OnSelectSkinIndex(int iIndex);

    static void Describe(Engine::TypeBuilder<UISkinMenu>& type);

protected:
    void EnableStep() override;
    void StartStep() override;
};

} // namespace Plume
