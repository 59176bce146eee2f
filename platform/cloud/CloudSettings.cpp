/*
 * Turns the settings file into a CloudSettings and that into a working service. ReadCloudSettings
 * fills in the fields the file names, and CreateCloudSave then checks the account, picks a
 * transport and hands both to SyncCloudSave. A setup that cannot work still yields a service, one
 * carrying the reason it is signed out, so callers need no null check.
 */
#include "platform/cloud/CloudSettings.h"

#include "platform/cloud/folder/FolderTransport.h"
#include "platform/cloud/sync/SyncCloudSave.h"
#include "platform/cloud/webdav/WebDavTransport.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace Engine
{

namespace fs = std::filesystem;

bool IsValidCloudAccount(std::string_view name)
{
    // Refusing a leading dot also rules out "." and "..", which matters because the name becomes a
    // folder name below the data folder.
    if (name.empty() || name.size() > 64 || name[0] == '.')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

bool ReadCloudSettings(const fs::path& file, CloudSettings& settings, std::string& error)
{
    // Anything over 64 KiB is reported as an error instead of being loaded.
    FetchResult read = ReadBoundedFile(file, 64 * 1024);
    if (read.status == TransferStatus::Missing)
        return true;
    if (read.status != TransferStatus::Ok)
    {
        error = read.error;
        return false;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next check.
    auto json = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (!json.is_object())
    {
        error = Format("'{0}' is not a JSON object", file.string());
        return false;
    }
    // An absent or null entry leaves the field as it was and counts as success; only a value of
    // another type is an error.
    auto text = [&](const char* key, std::string& out) {
        auto it = json.find(key);
        if (it == json.end() || it->is_null())
            return true;
        if (!it->is_string())
        {
            error = Format("'{0}': \"{1}\" must be a text", file.string(), key);
            return false;
        }
        out = it->get<std::string>();
        return true;
    };
    std::string folder;
    // Reading stops at the first bad entry, so after a failure the fields before it may already be
    // changed.
    if (!text("account", settings.account) || !text("folder", folder) || !text("webdavUrl", settings.webdavUrl) ||
        !text("webdavUser", settings.webdavUser) || !text("webdavPassword", settings.webdavPassword))
        return false;
    if (!folder.empty())
        settings.folder = fs::path(folder);
    struct stat info {};
    // The mask 077 covers the group and other permission bits: mode 0644 leaves 044 and warns,
    // 0600 leaves 0 and does not. The settings are accepted either way.
    if (!settings.webdavPassword.empty() && ::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        Log::Write(LogLevel::Warning, "CloudSave: '" + file.string() +
                                          "' holds a password and other users may read it; make it readable by its owner only "
                                          "(chmod 600)");
    return true;
}

std::unique_ptr<CloudSave> CreateCloudSave(const CloudSettings& settings, const fs::path& dataFolder)
{
    SyncCloudSaveConfig config;
    if (settings.account.empty())
        config.signedOutReason = "no cloud account is set (\"account\" in " + std::string(kCloudSettingsFile) + " or --cloud-account)";
    else if (!IsValidCloudAccount(settings.account))
        config.signedOutReason = "the cloud account name '" + settings.account +
                                 "' is not usable (1 to 64 letters, digits, '.', '_' or '-', not starting with '.')";
    else
    {
        std::string why;
        if (!settings.webdavUrl.empty() && !settings.folder)
        {
            if (!WebDavTransport::IsUsableUrl(settings.webdavUrl, why))
                config.signedOutReason = why;
            else
                config.transport = std::make_unique<WebDavTransport>(
                    WebDavSettings { settings.webdavUrl, settings.webdavUser, settings.webdavPassword }, settings.account);
        }
        else
        {
            fs::path folder = settings.folder.value_or(dataFolder / "cloud-folder");
            if (!settings.folder)
            {
                // The default folder is ours to make; a folder the player chose must be there already.
                std::error_code ec;
                fs::create_directories(folder, ec);
            }
            // A failure to make the default folder is not reported here; FolderTransport::Prepare
            // finds the root missing and gives the error.
            config.transport = std::make_unique<FolderTransport>(folder, settings.account);
        }
        // Account and state folder are filled in only beside a transport, so a refused address
        // leaves just the reason. State is kept per account: "p1" uses cloud/p1 in the data
        // folder.
        if (config.transport)
        {
            config.account = settings.account;
            config.stateFolder = dataFolder / "cloud" / settings.account;
        }
    }
    return std::make_unique<SyncCloudSave>(std::move(config));
}

} // namespace Engine
