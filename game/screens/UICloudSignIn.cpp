/*
 * Moves cloud settings between a stored file and a small form. Opening reads the settings file
 * into the text fields and shows the panel. Signing in builds a fresh settings value from the
 * fields, hands it to UserManager, and hides the panel only when that succeeds. One address field
 * serves both kinds of storage, so the start of its text decides which settings are filled.
 */
#include "game/screens/UICloudSignIn.h"

#include "game/state/UserManager.h"
#include "platform/system/AppFolders.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/engine/SceneObject.h"

namespace Plume
{

namespace
{
std::string Trimmed(const std::string& text)
{
    // For "  ab " the first kept character is at 2 and the last at 3, so the length is 3 - 2 + 1 =
    // 2. Text of nothing but blanks finds no begin and gives an empty string.
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// A field the scene did not set is passed over, so the panel works with fewer fields.
void Fill(Engine::TextField* field, const std::string& text)
{
    if (field)
        field->SetText(text);
}

std::string Read(const Engine::TextField* field) { return field ? Trimmed(field->GetText()) : std::string(); }
} // namespace

void UICloudSignIn::StartStep()
{
    if (Engine::SceneObject* panel = m_objPanel.Get())
        panel->SetActive(false);
}

void UICloudSignIn::OnClickOpen()
{
    Engine::CloudSettings settings;
    std::string error;
    Engine::ReadCloudSettings(Engine::AppFolders::PersistentDataPath() / Engine::kCloudSettingsFile, settings, error);
    Fill(m_inpAccount.Get(), settings.account);
    // The address field shows the WebDAV address when there is one, else the folder. With neither
    // it is emptied, so text from an earlier opening does not stay behind.
    Fill(m_inpAddress.Get(), !settings.webdavUrl.empty() ? settings.webdavUrl
                             : settings.folder           ? settings.folder->string()
                                                         : std::string());
    Fill(m_inpUser.Get(), settings.webdavUser);
    Fill(m_inpPassword.Get(), settings.webdavPassword);
    if (Engine::SceneObject* panel = m_objPanel.Get())
        panel->SetActive(true);
}

void UICloudSignIn::OnClickCancel()
{
    if (Engine::SceneObject* panel = m_objPanel.Get())
        panel->SetActive(false);
}

void UICloudSignIn::OnClickSignIn()
{
    Engine::CloudSettings settings;
    settings.account = Read(m_inpAccount.Get());
    const std::string address = Read(m_inpAddress.Get());
    // A search from the end limited to position 0 can match only at the very start, so this is a
    // prefix test. Other text that is not empty is taken as a folder path, and the user and
    // password fields are then not read.
    if (address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0)
    {
        settings.webdavUrl = address;
        settings.webdavUser = Read(m_inpUser.Get());
        // A password is taken as typed: spaces may belong to it.
        settings.webdavPassword = m_inpPassword ? m_inpPassword->GetText() : std::string();
    }
    else if (!address.empty())
        settings.folder = std::filesystem::path(address);
    else
    {
        // The panel stays open here and after a failed sign-in, with the typed text still in it.
        ScreenLinks::ShowOkay("Okay", "CLOUD_SIGN_IN_NO_ADDRESS");
        return;
    }
    std::string error;
    if (!UserManager::SignInCloud(settings, error))
    {
        // The error text "account" is a code that picks the message about the account name; other
        // errors share the general one.
        ScreenLinks::ShowOkay("Okay", error == "account" ? "CLOUD_SIGN_IN_BAD_ACCOUNT" : "CLOUD_SIGN_IN_FAILED");
        return;
    }
    OnClickCancel();
    ScreenLinks::ShowOkay("Okay", "CLOUD_SIGNED_IN");
}

void UICloudSignIn::Describe(Engine::TypeBuilder<UICloudSignIn>& type)
{
    type.Name("Plume.UICloudSignIn")
        .Field("m_objPanel", &UICloudSignIn::m_objPanel)
        .Field("m_inpAccount", &UICloudSignIn::m_inpAccount)
        .Field("m_inpAddress", &UICloudSignIn::m_inpAddress)
        .Field("m_inpUser", &UICloudSignIn::m_inpUser)
        .Field("m_inpPassword", &UICloudSignIn::m_inpPassword)
        .Operation("OnClickOpen", &UICloudSignIn::OnClickOpen)
        .Operation("OnClickSignIn", &UICloudSignIn::OnClickSignIn)
        .Operation("OnClickCancel", &UICloudSignIn::OnClickCancel);
}

} // namespace Plume
