/*
 * Turns the player's cloud settings file into a running cloud service. ReadCloudSettings fills a
 * CloudSettings from JSON, and CreateCloudSave picks a transport from it, WebDAV or a shared
 * folder, and hands it to a SyncCloudSave. Settings that cannot be used do not make the creation
 * fail: the service is built without a transport and carries the reason it is signed out.
 * WriteCloudSettings goes the other way and replaces the file in one step.
 */
#include "platform/cloud/CloudSettings.h"

#include "platform/cloud/folder/FolderTransport.h"
#include "platform/cloud/sync/SyncCloudSave.h"
#include "platform/cloud/webdav/WebDavTransport.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

namespace fs = std::filesystem;

// The name becomes a folder name in CreateCloudSave and FolderTransport, so no path separator is
// accepted, and the ban on a leading dot also shuts out "." and "..".
bool IsValidCloudAccount(std::string_view name)
{
    if (name.empty() || name.size() > 64 || name[0] == '.')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

// Only keys found in the file are assigned, in the order checked below; the others keep what the
// caller put in settings.
bool ReadCloudSettings(const fs::path& file, CloudSettings& settings, std::string& error)
{
    FetchResult read = ReadBoundedFile(file, 64 * 1024);
    if (read.status == TransferStatus::Missing)
        return true;
    if (read.status != TransferStatus::Ok)
    {
        error = read.error;
        return false;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object either,
    // so both cases end in the same error.
    auto json = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (!json.is_object())
    {
        error = Format("'{0}' is not a JSON object", file.string());
        return false;
    }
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
    if (!text("account", settings.account) || !text("folder", folder) || !text("webdavUrl", settings.webdavUrl) ||
        !text("webdavUser", settings.webdavUser) || !text("webdavPassword", settings.webdavPassword))
        return false;
    if (!folder.empty())
        settings.folder = fs::path(folder);
    struct stat info {};
    // The mask 077 covers group and others: mode 0644 leaves 044 and warns, 0600 leaves 0. The
    // file is used either way.
    if (!settings.webdavPassword.empty() && ::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        Log::Write(LogLevel::Warning, "CloudSave: '" + file.string() +
                                          "' holds a password and other users may read it; make it readable by its owner only "
                                          "(chmod 600)");
    return true;
}

bool WriteCloudSettings(const fs::path& file, const CloudSettings& settings, std::string& error)
{
    nlohmann::json json = nlohmann::json::object();
    if (!settings.account.empty())
        json["account"] = settings.account;
    if (settings.folder)
        json["folder"] = settings.folder->string();
    if (!settings.webdavUrl.empty())
        json["webdavUrl"] = settings.webdavUrl;
    if (!settings.webdavUser.empty())
        json["webdavUser"] = settings.webdavUser;
    if (!settings.webdavPassword.empty())
        json["webdavPassword"] = settings.webdavPassword;
    const std::string text = json.dump(1) + "\n";
    // The password never sits in a file others may read, not even for a moment: the new file is
    // made with owner-only permissions, then renamed over the old one.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path temporary = file;
    temporary += ".new";
    // A leftover from an interrupted write would make O_EXCL refuse the open.
    fs::remove(temporary, ec);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        error = Format("'{0}' cannot be written: {1}", temporary.string(), std::strerror(errno));
        return false;
    }
    // The umask may have taken bits from the mode given to open; this sets exactly 0600.
    bool ok = ::fchmod(fd, 0600) == 0;
    // A write may take only part of the text, so the loop goes on from done; a call interrupted by
    // a signal is repeated.
    for (size_t done = 0; ok && done < text.size();)
    {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    // Flushed before the rename, so the final name does not come to stand for contents that are
    // not on disk yet.
    ok = ok && ::fsync(fd) == 0;
    // The close stands first in the expression so that it runs even after an earlier failure.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporary.c_str(), file.c_str()) != 0)
    {
        error = Format("'{0}' cannot be written: {1}", file.string(), std::strerror(errno));
        fs::remove(temporary, ec);
        return false;
    }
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
        // A folder set explicitly wins over a WebDAV address; with neither, the default folder is
        // used.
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
            config.transport = std::make_unique<FolderTransport>(folder, settings.account);
        }
        // Without a transport the state folder stays empty, and SyncCloudSave then keeps nothing
        // on disk. The path includes the account, so the records of two accounts do not mix.
        if (config.transport)
        {
            config.account = settings.account;
            config.stateFolder = dataFolder / "cloud" / settings.account;
        }
    }
    return std::make_unique<SyncCloudSave>(std::move(config));
}

} // namespace Engine
