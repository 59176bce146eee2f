#pragma once
// "Try this look": a picture someone took carries their character. Dropping it on the window (or
// naming it on the command line) opens this panel: the look on a preview character, what the
// player owns of it, what they do not with its price and a buy button each ("shop the look"),
// and two ways to take it: wear it now, or keep it in a free wardrobe slot. The panel also gives
// every picture the player takes the working character to carry.
#include "game/screens/ScreenLinks.h"
#include "game/state/PictureLook.h"
#include "lib/ui/TimedNotice.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

#include <string>
#include <vector>

namespace Plume
{

/// One model of the look the player does not own yet.
class UITryLookItem : public Engine::Component
{
public:
    struct UIHandle
    {
        Engine::Weak<Engine::UIImage> m_imgIcon;
        Engine::Weak<Engine::UIText> m_txtName;
        Engine::Weak<Engine::UIText> m_txtPrice;
        Engine::Weak<Engine::Button> m_btnBuy;
        static void Describe(Engine::RecordBuilder<UIHandle>& record);
    };
    UIHandle m_uiHandle;
    int m_iModelID { 0 };

    void Initialize(const PartModelPtr& model, std::function<void()> onClickBuy);
    static void Describe(Engine::TypeBuilder<UITryLookItem>& type);
};

class UITryLook : public Engine::Component
{
public:
    struct UIHandle
    {
        Engine::Weak<Engine::SceneObject> m_objPanel;
        /// The preview character's node.
        Engine::Weak<Engine::SceneObject> m_characterView;
        Engine::Weak<Engine::UIText> m_txtOwned;
        Engine::Weak<Engine::UIText> m_txtUnknown;
        Engine::Weak<Engine::UIText> m_txtGem;
        UIChildList m_childItems;
        Engine::Weak<Engine::Button> m_btnWear;
        Engine::Weak<Engine::Button> m_btnKeep;
        Engine::Weak<Engine::Button> m_btnClose;
        Engine::Weak<Engine::SceneObject> m_objNotice;
        Engine::Weak<Engine::UIText> m_txtNotice;
        static void Describe(Engine::RecordBuilder<UIHandle>& record);
    };
    UIHandle m_uiHandle;
    float m_fNoticeSeconds { 2.5f };

    /// Reads the picture at `path` and opens the panel, or says why it cannot (a popup).
    void OpenPicture(const std::string& path);
    /// Opens the panel on a look already read.
    void ShowLook(const PictureLook& look);
    void OnClickBuy(int uniqueID);
    void OnClickWear();
    void OnClickKeep();
    void OnClickClose();
    bool isOpen() const;
    const PictureLook& look() const { return m_look; }
    const std::string& lastNotice() const { return m_notice.lastText(); }

    /// What a picture of the working character carries (keyword, text); empty before the load.
    static std::vector<std::pair<std::string, std::string>> PictureTexts();

    static void Describe(Engine::TypeBuilder<UITryLook>& type);

protected:
    void StartStep() override;
    void FrameStep() override;
    void DestructionStep() override;

private:
    void Refresh();
    void ShowNotice(const std::string& text);

    PictureLook m_look;
    std::vector<std::string> m_pendingPaths;
    Vireo::TimedNotice m_notice;
    bool m_listening { false };
};

} // namespace Plume
