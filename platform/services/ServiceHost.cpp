/*
 * Loads the service addresses, prepares the folders, and builds the analytics and configuration
 * objects from them. Overrides have to be set before ServiceSettings::Load(), and the dependency
 * check comes before the constructor, which takes the loaded settings. Overrides and test options
 * sit in file-wide optionals under one mutex. They are read when settings load or a host is built,
 * so a later change does not reach an existing host. The uploader is handed the host's own
 * journal, which ties their lifetimes together.
 */
#include "platform/services/ServiceHost.h"

#include "platform/system/AppFolders.h"
#include "platform/crypto/Aes.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace Engine
{

namespace
{
// Guards the four optionals below, which may be set on one thread while a host is built on
// another. An empty optional means the normal value stands.
std::mutex s_settingsMutex;
std::optional<std::string> s_configUrlOverride;
std::optional<std::string> s_collectorUrlOverride;
std::optional<AnalyticsUploader::Options> s_uploaderOptions;
std::optional<long> s_configTimeoutMs;

RemoteConfigClient::Options ConfigOptions(const std::filesystem::path& dataFolder, const ServiceSettings& settings)
{
    RemoteConfigClient::Options options;
    options.url = settings.configUrl;
    // This must stay inside ConfigFolder(): the dependency check makes that folder, and a
    // different path here would leave the store without it.
    options.storeFile = dataFolder / "remote-config" / "config.json";
    std::lock_guard lock(s_settingsMutex);
    if (s_configTimeoutMs)
        options.timeoutMs = *s_configTimeoutMs;
    return options;
}

// Eight bytes become 16 lowercase hex digits, high half first, so 0xAF adds "af". If the random
// source fails, the process id and the clock are mixed into the bytes, so the run still gets an
// id.
std::string RandomSessionId()
{
    uint8_t raw[8] {};
    if (!SecureRandom::Fill(raw))
        for (size_t i = 0; i < sizeof raw; ++i)
            raw[i] = uint8_t(uint64_t(::getpid()) >> (i * 3) ^ uint64_t(::time(nullptr)) >> i);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : raw)
    {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}
} // namespace

ServiceSettings ServiceSettings::Load()
{
    ServiceSettings settings;
    auto path = AppFolders::SettingsPath() / "services.json";
    std::string text, error;
    // An unreadable file is not logged here and leaves the addresses empty; the overrides below
    // still apply.
    if (FileIO::ReadText(path, text, &error, 64 * 1024))
    {
        // With exceptions turned off, malformed text gives a discarded value, which fails
        // is_object() and ends in the same warning as an array or a number.
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_object())
        {
            // A missing key, or a value that is not a string, leaves the field as it was instead
            // of throwing.
            auto read = [&](const char* key, std::string& out) {
                if (auto it = json.find(key); it != json.end() && it->is_string())
                    out = it->get<std::string>();
            };
            read("configUrl", settings.configUrl);
            read("collectorUrl", settings.collectorUrl);
            read("marketUrl", settings.marketUrl);
            read("crossPromotionUrl", settings.crossPromotionUrl);
        }
        else
            Log::Report(LogLevel::Warning, Format("Services: {0} is not a JSON object; no remote services", path.string()));
    }
    std::lock_guard lock(s_settingsMutex);
    // Presence is tested, not content: an override holding an empty string still replaces the
    // file's address. For the collector that means no uploader is made.
    if (s_configUrlOverride)
        settings.configUrl = *s_configUrlOverride;
    if (s_collectorUrlOverride)
        settings.collectorUrl = *s_collectorUrlOverride;
    return settings;
}

// Passing nullopt brings the file's address back at the next Load(); settings already loaded keep
// what they have.
void ServiceSettings::SetConfigUrlOverride(std::optional<std::string> url)
{
    std::lock_guard lock(s_settingsMutex);
    s_configUrlOverride = std::move(url);
}

void ServiceSettings::SetCollectorUrlOverride(std::optional<std::string> url)
{
    std::lock_guard lock(s_settingsMutex);
    s_collectorUrlOverride = std::move(url);
}

void ServiceHost::SetConfigTimeoutForTests(std::optional<long> timeoutMs)
{
    std::lock_guard lock(s_settingsMutex);
    s_configTimeoutMs = timeoutMs;
}

void ServiceHost::SetUploaderOptionsForTests(std::optional<AnalyticsUploader::Options> options)
{
    std::lock_guard lock(s_settingsMutex);
    s_uploaderOptions = std::move(options);
}

const char* ServiceHost::ToString(DependencyStatus status)
{
    switch (status)
    {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::DataFolderNotWritable: return "the data folder is not writable";
    case DependencyStatus::ContentMissing: return "the content is missing";
    case DependencyStatus::ServiceFolderMissing: return "a service folder cannot be made";
    }
    return "unknown";
}

std::filesystem::path ServiceHost::AnalyticsFolder(const std::filesystem::path& dataFolder) { return dataFolder / "analytics"; }
std::filesystem::path ServiceHost::ConfigFolder(const std::filesystem::path& dataFolder) { return dataFolder / "remote-config"; }

ServiceHost::DependencyResult ServiceHost::CheckAndRepairDependencies(const std::filesystem::path& dataFolder,
                                                                      const std::filesystem::path& contentFolder)
{
    std::error_code ec;
    // The error is not tested here, because a folder that could not be made shows up as a failed
    // open of the probe.
    std::filesystem::create_directories(dataFolder, ec);
    // Writable: a probe file made and removed (access() would not see a read-only mount).
    auto probe = dataFolder / ".services-probe";
    // O_NOFOLLOW makes the open fail if the probe's name is a symbolic link, so O_TRUNC cannot
    // empty the file it points to.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return { DependencyStatus::DataFolderNotWritable, Format("{0}: {1}", dataFolder.string(), std::strerror(errno)) };
    // A full disk can allow the open and still refuse the bytes. The result is kept so that the
    // probe is closed and removed before either return.
    bool wrote = ::write(fd, "ok", 2) == 2;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote)
        return { DependencyStatus::DataFolderNotWritable, Format("{0}: cannot write", dataFolder.string()) };

    if (!std::filesystem::is_directory(contentFolder / "resources", ec))
        return { DependencyStatus::ContentMissing, Format("no built-in resources in {0}", contentFolder.string()) };

    // Made last, so a run that lacks its content leaves no service folders behind.
    for (const auto& folder : { AnalyticsFolder(dataFolder), ConfigFolder(dataFolder) })
    {
        std::filesystem::create_directories(folder, ec);
        if (ec || !std::filesystem::is_directory(folder))
            return { DependencyStatus::ServiceFolderMissing, Format("{0}: {1}", folder.string(), ec ? ec.message() : "not a folder") };
    }
    return {};
}

// Members are initialised in the order the class declares them. The folder and settings come
// first, so the later ones read the members, not the parameters, which have been moved from by
// then.
ServiceHost::ServiceHost(std::filesystem::path dataFolder, ServiceSettings settings)
    : m_dataFolder(std::move(dataFolder)), m_settings(std::move(settings)),
      m_journal(AnalyticsJournal::Options { .folder = AnalyticsFolder(m_dataFolder) }), m_sessionId(RandomSessionId()),
      m_config(ConfigOptions(m_dataFolder, m_settings))
{
    if (!m_settings.collectorUrl.empty())
    {
        AnalyticsUploader::Options options;
        {
            std::lock_guard lock(s_settingsMutex);
            // Test options replace the whole structure, so the address is assigned afterwards and
            // always comes from the settings.
            if (s_uploaderOptions)
                options = *s_uploaderOptions;
        }
        options.url = m_settings.collectorUrl;
        m_uploader = std::make_unique<AnalyticsUploader>(m_journal, options);
    }
}

ServiceHost::~ServiceHost()
{
    // The uploader goes first because it works on the journal; the flush then runs with no
    // uploader left to use it.
    m_uploader.reset();
    m_journal.Flush();
}

} // namespace Engine
