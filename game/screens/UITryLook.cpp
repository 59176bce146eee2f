/*
 * Opens a picture file as a character look, shows it on the character view and lists the pieces
 * the player still lacks, each with a buy button. Dropped paths wait in m_pendingPaths until
 * FrameStep finds the player's state loaded; OpenPicture reads the look and ShowLook stores it in
 * m_look, which refreshing, buying, wearing and keeping all read later. In the other direction,
 * PictureTexts gives the screenshot code the text describing the player's own character. StartStep
 * installs both static hooks and DestructionStep removes them.
 */
#include "game/screens/UITryLook.h"

#include "game/screens/PreviewSprite.h"

#include "game/screens/UIHome.h"
#include "game/screens/UIPopupHandles.h"
#include "game/state/UserManager.h"
#include "lib/core/DebugEmpty.h"
#include "lib/services/UIScreenShot.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/ui/Input.h"

namespace Plume
{

namespace
{

std::string Text(const std::string& key) { return ScreenLinks::Localize(key); }

} // namespace

// ---- one item ----------------------------------------------------------------------------

void UITryLookItem::Initialize(const PartModelPtr& model, std::function<void()> onClickBuy)
{
    // Without a model the id becomes 0, and the picture, texts and button listener stay as they
    // were.
    m_iModelID = model ? model->uniqueID() : 0;
    if (!model)
        return;
    if (Engine::UIImage* icon = m_uiHandle.m_imgIcon.Get())
        icon->m_sprite = LoadPreviewSprite(*model, "the item shows no picture");
    if (Engine::UIText* name = m_uiHandle.m_txtName.Get())
        name->SetText(Text(model->modelName()));
    if (Engine::UIText* price = m_uiHandle.m_txtPrice.Get())
        price->SetText(std::to_string(model->price()));
    ReplaceClickListeners(m_uiHandle.m_btnBuy.Get(), std::move(onClickBuy));
}

void UITryLookItem::UIHandle::Describe(Engine::RecordBuilder<UIHandle>& record)
{
    record.Field("m_imgIcon", &UIHandle::m_imgIcon)
        .Field("m_txtName", &UIHandle::m_txtName)
        .Field("m_txtPrice", &UIHandle::m_txtPrice)
        .Field("m_btnBuy", &UIHandle::m_btnBuy);
}

void UITryLookItem::Describe(Engine::TypeBuilder<UITryLookItem>& type)
{
    type.Name("Plume.UITryLookItem").Field("m_uiHandle", &UITryLookItem::m_uiHandle);
}

// ---- the panel ---------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> UITryLook::PictureTexts()
{
    const CharacterPartsPtr& parts = UserManager::characterParts();
    // An empty list means there is no look to write. Before the player's state is loaded, slot 0
    // could not be told apart from a character that was never changed.
    if (!UserManager::isCloudLoaded() || !parts)
        return {};
    CharacterDataPtr record = UserManager::LoadCharacterSlot(0);
    if (!record)
    {
        // Nothing changed yet: the working character is every part's default.
        std::vector<EquipData> defaults = CharacterData::GetPartEquipData(nullptr, parts);
        record = CharacterData::CreateSaveData(&defaults);
        // The record is built from the equip data alone, so the chosen skin has to be set on it
        // separately.
        if (record)
            record->m_iSkinIndex = UserManager::selectedSkinIndex();
    }
    if (!record)
        return {};
    std::map<int, int> dyes;
    // A negative index means undyed and is left out, while 0 is a real dye: pieces 12 and 15 with
    // indices -1 and 0 give a map holding only 15 -> 0.
    for (int id : record->equippedModelList())
        if (int dye = UserManager::GetDyeBagItem(id); dye >= 0)
            dyes[id] = dye;
    return { { PictureLook::KEYWORD, PictureLook::ToPictureText(*record, parts->version(), dyes) } };
}

void UITryLook::StartStep()
{
    ReplaceClickListeners(m_uiHandle.m_btnWear.Get(), [this] { OnClickWear(); });
    ReplaceClickListeners(m_uiHandle.m_btnKeep.Get(), [this] { OnClickKeep(); });
    ReplaceClickListeners(m_uiHandle.m_btnClose.Get(), [this] { OnClickClose(); });
    Vireo::UIScreenShot::s_pictureTexts = &UITryLook::PictureTexts;
    Engine::Weak<UITryLook> self(this);
    // The listener is kept outside this component, so it holds a weak reference and does nothing
    // once the panel is gone. It only queues the path; FrameStep decides when to open it.
    Engine::FileDrops::Listen([self](const std::string& path) {
        if (UITryLook* look = self.Get())
            look->m_pendingPaths.push_back(path);
    });
    m_listening = true;
}

void UITryLook::DestructionStep()
{
    // Only an instance that ran StartStep clears the hooks. One destroyed before its start would
    // otherwise remove those another instance had installed.
    if (!m_listening)
        return;
    Engine::FileDrops::Listen({});
    Vireo::UIScreenShot::s_pictureTexts = {};
    m_listening = false;
}

void UITryLook::FrameStep()
{
    // A picture named at start-up waits for the player's state (what they own) to be loaded.
    if (m_pendingPaths.empty() || !UserManager::isCloudLoaded())
        return;
    // The queue is emptied before opening, so each path is tried once, even if it fails. Only the
    // newest is opened: after drops of a, b and c, c is shown and the others are discarded. The
    // clear is needed because a moved-from vector has no guaranteed content.
    auto paths = std::move(m_pendingPaths);
    m_pendingPaths.clear();
    OpenPicture(paths.back());
}

bool UITryLook::isOpen() const
{
    Engine::SceneObject* panel = m_uiHandle.m_objPanel.Get();
    return panel && panel->IsActiveSelf();
}

void UITryLook::OpenPicture(const std::string& path)
{
    // A failed read returns before ShowLook, so a look already on screen stays as it is. The log
    // gets the detailed error, the player one of three messages; a status not named below counts
    // as not being a look picture.
    PictureLook look = PictureLook::FromPictureFile(path, UserManager::characterParts());
    if (look.status != PictureLook::STATUS::OK)
    {
        Vireo::DebugEmpty::LogWarningFormat("Try this look: '{0}' opens no look: {1}", path, look.error);
        const char* key = look.status == PictureLook::STATUS::NO_CHARACTER ? "LOOK_NO_CHARACTER"
            : look.status == PictureLook::STATUS::DAMAGED                  ? "LOOK_DAMAGED"
                                                                            : "LOOK_NOT_PICTURE";
        ScreenLinks::ShowOkay("Okay", key);
        return;
    }
    ShowLook(look);
}

void UITryLook::ShowLook(const PictureLook& look)
{
    // Kept as a copy, because the button handlers use the look long after the caller's object is
    // gone.
    m_look = look;
    UIHome::state(UIHome::STATE::HOME);
    if (Engine::SceneObject* panel = m_uiHandle.m_objPanel.Get())
        panel->SetActive(true);
    if (ScreenCharacterView* view = ScreenCharacterView::Of(m_uiHandle.m_characterView.Get()))
        view->SetCharacterDataDyed(m_look.record, UserManager::characterParts(), m_look.dyes);
    if (Engine::UIText* unknown = m_uiHandle.m_txtUnknown.Get())
    {
        // Joins the ids for the notice: 7 and 12 become "#7, #12". With no unknown ids the text
        // object is hidden and emptied, so nothing remains from an earlier look.
        std::string ids;
        for (int id : m_look.unknownModelIDs)
        {
            ids.append(ids.empty() ? "#" : ", #");
            ids.append(std::to_string(id));
        }
        unknown->GetSceneObject()->SetActive(!m_look.unknownModelIDs.empty());
        unknown->SetText(m_look.unknownModelIDs.empty()
                             ? std::string()
                             : Engine::Format(Text("LOOK_UNKNOWN"), m_look.unknownModelIDs.size(), ids));
    }
    Refresh();
}

void UITryLook::Refresh()
{
    const CharacterPartsPtr& parts = UserManager::characterParts();
    std::vector<PartModelPtr> all = m_look.Models(parts);
    std::vector<PartModelPtr> toBuy = m_look.ModelsToBuy(parts);
    // Owned pieces are the total less those still to buy: a look of 5 with 2 to buy passes 3 and 5
    // to the text.
    if (Engine::UIText* owned = m_uiHandle.m_txtOwned.Get())
        owned->SetText(toBuy.empty() ? Text("LOOK_ALL_OWNED")
                                     : Engine::Format(Text("LOOK_OWNED"), all.size() - toBuy.size(), all.size()));
    if (Engine::UIText* gem = m_uiHandle.m_txtGem.Get())
        gem->SetText(std::to_string(UserManager::userGem().Value()));
    // The cells are rebuilt from scratch each time, which is how a piece just bought leaves the
    // list.
    m_uiHandle.m_childItems.Clear();
    for (const PartModelPtr& model : toBuy)
        if (Engine::SceneObject* cell = m_uiHandle.m_childItems.Add())
            if (auto* item = cell->GetComponent<UITryLookItem>())
            {
                // The handler carries the id instead of the model; OnClickBuy looks the model up
                // again and checks ownership at the time of the click.
                int id = model->uniqueID();
                Engine::Weak<UITryLook> self(this);
                item->Initialize(model, [self, id] {
                    if (UITryLook* look = self.Get())
                        look->OnClickBuy(id);
                });
            }
}

void UITryLook::OnClickBuy(int uniqueID)
{
    PartModelPtr model = UserManager::characterParts() ? UserManager::characterParts()->GetModelData(uniqueID) : nullptr;
    // Also covers a click on a piece that has come into the bag since the list was built.
    if (!model || UserManager::IsInBag(uniqueID))
        return;
    // Checked before asking, so the player is not asked to confirm a price above the balance.
    if (!UserManager::CanAffordGem(model->price()))
    {
        ShowNotice(Text("LOOK_NOT_ENOUGH_GEMS"));
        return;
    }
    Engine::Weak<UITryLook> self(this);
    const auto preview = LoadPreviewSprite(*model, "the purchase question shows no picture");
    // The answer arrives later, when the panel may be gone, hence the weak reference. The empty
    // last callback means that declining does nothing.
    ScreenLinks::ShowItemQuestion("YesNo", "LOOK_BUY_CONFIRM", preview, [self, uniqueID] {
        UITryLook* look = self.Get();
        if (!look)
            return;
        // The purchase can still be refused after the earlier check, since the balance may have
        // changed while the question was open. The piece is bought with the dye it has in the
        // look.
        if (!UserManager::PurchaseLookItem(uniqueID, look->m_look.DyeOf(uniqueID)))
        {
            look->ShowNotice(Text("LOOK_NOT_ENOUGH_GEMS"));
            return;
        }
        ScreenLinks::PlaySound("purchase");
        // Updates the gem count, the owned count and the list after the purchase.
        look->Refresh();
        look->ShowNotice(Text("LOOK_BOUGHT"));
    }, {});
}

void UITryLook::OnClickWear()
{
    UserManager::RequestWearCharacter(m_look.WearableRecord());
    // Closing also clears the part views that ShowLook put on the character view.
    OnClickClose();
}

void UITryLook::OnClickKeep()
{
    int slot = UserManager::KeepCharacterInFreeSlot(m_look.WearableRecord());
    // Slot 0 is the working character, so only a positive number names a slot where the look was
    // kept; anything else is reported as a full wardrobe.
    ShowNotice(slot > 0 ? Engine::Format(Text("LOOK_KEPT"), slot) : Text("LOOK_WARDROBE_FULL"));
}

void UITryLook::OnClickClose()
{
    if (Engine::SceneObject* panel = m_uiHandle.m_objPanel.Get())
        panel->SetActive(false);
    // Done even without a panel object, so that the tried look does not stay on the character
    // view. m_look itself is kept until the next picture replaces it.
    if (ScreenCharacterView* view = ScreenCharacterView::Of(m_uiHandle.m_characterView.Get()))
        view->ClearPartViews();
}

void UITryLook::ShowNotice(const std::string& text)
{
    m_notice.Show(*this, m_uiHandle.m_objNotice.Get(), m_uiHandle.m_txtNotice.Get(), text, m_fNoticeSeconds);
}

void UITryLook::UIHandle::Describe(Engine::RecordBuilder<UIHandle>& record)
{
    record.Field("m_objPanel", &UIHandle::m_objPanel)
        .Field("m_characterView", &UIHandle::m_characterView)
        .Field("m_txtOwned", &UIHandle::m_txtOwned)
        .Field("m_txtUnknown", &UIHandle::m_txtUnknown)
        .Field("m_txtGem", &UIHandle::m_txtGem)
        .Field("m_childItems", &UIHandle::m_childItems)
        .Field("m_btnWear", &UIHandle::m_btnWear)
        .Field("m_btnKeep", &UIHandle::m_btnKeep)
        .Field("m_btnClose", &UIHandle::m_btnClose)
        .Field("m_objNotice", &UIHandle::m_objNotice)
        .Field("m_txtNotice", &UIHandle::m_txtNotice);
}

void UITryLook::Describe(Engine::TypeBuilder<UITryLook>& type)
{
    type.Name("Plume.UITryLook")
        .Field("m_uiHandle", &UITryLook::m_uiHandle)
        .Field("m_fNoticeSeconds", &UITryLook::m_fNoticeSeconds)
        .Operation("OnClickWear", &UITryLook::OnClickWear)
        .Operation("OnClickKeep", &UITryLook::OnClickKeep)
        .Operation("OnClickClose", &UITryLook::OnClickClose);
}

} // namespace Plume
