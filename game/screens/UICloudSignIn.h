#pragma once
// The cloud sign-in panel of the wardrobe: the account name, a synced folder or a WebDAV address,
// and the WebDAV user and password. Signing in writes the data folder's cloud settings (readable
// by their owner only) and puts the cloud service they name in place at once.
#include "game/screens/ScreenLinks.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/TextField.h"

#include <string>

namespace Plume
{

class UICloudSignIn : public Engine::Component
{
public:
    Engine::Weak<Engine::SceneObject> m_objPanel;
    Engine::Weak<Engine::TextField> m_inpAccount;
    /// A folder a sync tool keeps in step, or an http(s):// WebDAV address.
    Engine::Weak<Engine::TextField> m_inpAddress;
    Engine::Weak<Engine::TextField> m_inpUser;
    Engine::Weak<Engine::TextField> m_inpPassword;

    /// Shows the panel filled with the settings in use.
    void OnClickOpen();
    void OnClickSignIn();
    void OnClickCancel();

    static void Describe(Engine::TypeBuilder<UICloudSignIn>& type);

protected:
    void StartStep() override;
};

} // namespace Plume
