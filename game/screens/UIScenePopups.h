#pragma once
// The home scene's global popups ("YesNo", "Okay", "Disposable") laid out in the scene, and
// the back key's way out of every state: an open popup is cancelled first, then any panel
// returns home. Installs itself as the screens' popup and escape service while it lives.
#include "game/screens/UIPopupHandles.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

#include <functional>
#include <memory>
#include <string>

namespace Plume
{

class UIScenePopups : public Engine::Component
{
public:
    UIHndPopupYesNo m_yesNo;
    UIHndPopupOkay m_okay;
    UIHndPopupYesNo m_image;
    Engine::Weak<Engine::UIText> m_txtImageTitle;
    Engine::Weak<Engine::UIImage> m_imgImage;

    void ShowYesNo(const std::string& messageKey, std::function<void()> onClickOk, std::function<void()> onClickCancel);
    void ShowOkay(const std::string& messageKey, std::function<void()> onClickOk);
    void ShowImage(const std::string& title, const std::string& message, const std::shared_ptr<Engine::Sprite>& image,
                   std::function<void()> onClickOk, std::function<void()> onClickCancel);
    /// The back key: cancels the open popup on top, else goes home; false when nothing was open.
    bool Escape();

    static void Describe(Engine::TypeBuilder<UIScenePopups>& type);

protected:
    void CreationStep() override;
    void DestructionStep() override;

private:
    std::function<void()> m_cancelYesNo;
    std::function<void()> m_cancelOkay;
    std::function<void()> m_cancelImage;
};

/// Keeps its rectangle on the screen's safe area (anchors follow the area as fractions).
class UISafeArea : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UISafeArea>& type);

protected:
    void EnableStep() override { Apply(); }
    void LateStep() override { Apply(); }

private:
    void Apply();
};

} // namespace Plume
