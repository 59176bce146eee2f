#pragma once
// The remote services' application object: the analytics journal and its uploader, and the
// settings the remote configuration reads. Made once the dependency check passed (on the
// check's worker thread); lives until the engine resets or the application quits.
//
// Settings: content/settings/services.json ("configUrl", "collectorUrl", "marketUrl",
// "crossPromotionUrl"); `--config-url` and `--collector-url` override the first two.
#include "platform/services/AnalyticsJournal.h"
#include "platform/services/AnalyticsUploader.h"
#include "platform/services/RemoteConfigClient.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Engine
{

struct ServiceSettings
{
    /// The remote configuration document (empty: none; lookups answer kept values and defaults).
    std::string configUrl;
    /// Where analytics batches go (empty: they stay in the journal).
    std::string collectorUrl;
    /// The game's store page (the update popup's Update button).
    std::string marketUrl;
    /// The cross-promotion store page.
    std::string crossPromotionUrl;

    /// The settings file with the command line's overrides applied.
    static ServiceSettings Load();
    static void SetConfigUrlOverride(std::optional<std::string> url);
    static void SetCollectorUrlOverride(std::optional<std::string> url);
};

class ServiceHost
{
public:
    enum class DependencyStatus
    {
        Available,
        DataFolderNotWritable,
        ContentMissing,
        ServiceFolderMissing,
    };
    struct DependencyResult
    {
        DependencyStatus status { DependencyStatus::Available };
        std::string reason;
    };
    /// Checks that the data folder is writable and the content present, and makes the
    /// services' own folders when missing. Blocking (file system only): run it off the main thread.
    static DependencyResult CheckAndRepairDependencies(const std::filesystem::path& dataFolder,
                                                       const std::filesystem::path& contentFolder);
    static const char* ToString(DependencyStatus status);

    /// The services' folders inside the data folder.
    static std::filesystem::path AnalyticsFolder(const std::filesystem::path& dataFolder);
    static std::filesystem::path ConfigFolder(const std::filesystem::path& dataFolder);

    ServiceHost(std::filesystem::path dataFolder, ServiceSettings settings);
    ~ServiceHost();

    const ServiceSettings& Settings() const { return m_settings; }
    const std::filesystem::path& DataFolder() const { return m_dataFolder; }
    AnalyticsJournal& Journal() { return m_journal; }
    /// None without a collector address.
    AnalyticsUploader* Uploader() { return m_uploader.get(); }
    /// The remote configuration (kept values in ConfigFolder()/config.json).
    RemoteConfigClient& Config() { return m_config; }
    /// Random per run: groups one run's events.
    const std::string& SessionId() const { return m_sessionId; }

    /// Tests shorten the configuration's timeout.
    static void SetConfigTimeoutForTests(std::optional<long> timeoutMs);
    /// Tests shorten the uploader's waits.
    static void SetUploaderOptionsForTests(std::optional<AnalyticsUploader::Options> options);

private:
    std::filesystem::path m_dataFolder;
    ServiceSettings m_settings;
    AnalyticsJournal m_journal;
    std::unique_ptr<AnalyticsUploader> m_uploader;
    std::string m_sessionId;
    RemoteConfigClient m_config;
};

} // namespace Engine
