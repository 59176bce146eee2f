#pragma once
// How the player's cloud save is set up: the signed-in account and where its device files are
// shared. The settings live in the data folder's "cloud.json" (hand-written or written by a
// tool; keep it readable by its owner only, it may hold the WebDAV password):
//   {"account": "NAME",              signed out without one
//    "folder": "/path/synced",       a folder a sync tool keeps in step (default: <data>/cloud-folder)
//    "webdavUrl": "https://host/dav/", "webdavUser": "...", "webdavPassword": "..."}
// A WebDAV address, when set, is used instead of the folder. The command line's
// --cloud-account and --cloud-dir take the place of "account" and "folder".
#include "platform/cloud/CloudSave.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

struct CloudSettings
{
    std::string account;
    std::optional<std::filesystem::path> folder;
    std::string webdavUrl;
    std::string webdavUser;
    std::string webdavPassword;
};

/// The settings file's name in the data folder.
constexpr const char* kCloudSettingsFile = "cloud.json";

/// Whether `name` can name an account: 1..64 of [A-Za-z0-9._-], not starting with a dot.
bool IsValidCloudAccount(std::string_view name);

/// Reads the settings file; a missing file is no settings. False with `error` for a file that
/// cannot be read or is not the expected JSON object (the game then runs signed out).
bool ReadCloudSettings(const std::filesystem::path& file, CloudSettings& settings, std::string& error);

/// Writes the settings file readable and writable by its owner only (it may hold the WebDAV
/// password), replacing the old one whole; empty fields are left out. False with `error`.
bool WriteCloudSettings(const std::filesystem::path& file, const CloudSettings& settings, std::string& error);

/// The service for these settings: the shared-files service signed in to the account, or a
/// signed-out one (with the reason) when the account or the transport is missing or invalid.
/// `dataFolder` holds the device's own cloud state and the default shared folder.
std::unique_ptr<CloudSave> CreateCloudSave(const CloudSettings& settings, const std::filesystem::path& dataFolder);

} // namespace Engine
