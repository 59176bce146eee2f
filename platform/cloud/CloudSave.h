#pragma once
// The platform's cloud save service: named values per player account, merged between
// devices. The game declares its values, initialises the service and hears about loads and
// uploads through the completion events. Events are raised on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

/// How the service settles a value that device and cloud disagree on.
enum class CloudMergeRule
{
    Latest,  ///< the most recently written value wins
    Highest, ///< the larger value wins
};

/// One declared string value; the service owns it and keeps its current value.
class CloudString
{
public:
    CloudString(std::string key, CloudMergeRule rule, std::string defaultValue)
        : m_key(std::move(key)), m_rule(rule), m_value(std::move(defaultValue))
    {
    }
    const std::string& key() const { return m_key; }
    CloudMergeRule rule() const { return m_rule; }
    const std::string& value() const { return m_value; }
    void SetValue(std::string value) { m_value = std::move(value); }
    /// During a load's completion event: the value this device had last uploaded or loaded
    /// before this load, so the game can tell a local change from the cloud's. None when the
    /// service keeps no such record.
    const std::optional<std::string>& syncedBefore() const { return m_syncedBefore; }
    void SetSyncedBefore(std::optional<std::string> value) { m_syncedBefore = std::move(value); }

private:
    std::string m_key;
    CloudMergeRule m_rule;
    std::string m_value;
    std::optional<std::string> m_syncedBefore;
};

/// One declared integer value.
class CloudInt
{
public:
    CloudInt(std::string key, CloudMergeRule rule, int32_t defaultValue) : m_key(std::move(key)), m_rule(rule), m_value(defaultValue) {}
    const std::string& key() const { return m_key; }
    CloudMergeRule rule() const { return m_rule; }
    int32_t value() const { return m_value; }
    void SetValue(int32_t value) { m_value = value; }

private:
    std::string m_key;
    CloudMergeRule m_rule;
    int32_t m_value;
};

/// Why a load or an upload failed, as far as the player needs to know.
enum class CloudFailure
{
    None,
    SignedOut,     ///< no account, or cloud save switched off
    WrongPassword, ///< the server did not accept the account's user or password
    Unreachable,   ///< no answer: no connection, unknown host, a server that does not respond
    Refused,       ///< the server answered with a refusal or an error
    Other,         ///< anything else (a local file that cannot be written, ...)
};

using CloudHandlerId = uint64_t;

class CloudSave
{
public:
    virtual ~CloudSave() = default;

    /// Declares a string value (or gives the one already declared under the key).
    virtual std::shared_ptr<CloudString> DeclareString(std::string key, CloudMergeRule rule, std::string defaultValue) = 0;
    /// Declares an integer value (or gives the one already declared under the key).
    virtual std::shared_ptr<CloudInt> DeclareInt(std::string key, CloudMergeRule rule, int32_t defaultValue) = 0;
    /// A currency integer: a count kept per device and merged across devices. Declared by
    /// the service's configuration; reading an undeclared key gives its default 0.
    virtual int32_t GetCurrency(std::string_view key) const = 0;
    /// Sets a currency; a negative value is stored as 0 when negatives are not allowed.
    virtual void SetCurrency(std::string_view key, int32_t value) = 0;
    /// Declares a currency integer with its default and whether it may go below 0.
    virtual void DeclareCurrency(std::string key, int32_t defaultValue, bool allowNegative) = 0;
    /// During a load's completion event: the currency's value as this device knew it before
    /// the load; none when the service keeps no such record.
    virtual std::optional<int32_t> CurrencyBeforeLoad(std::string_view key) const
    {
        (void)key;
        return std::nullopt;
    }
    /// During a load's completion event: whether the cloud held what another device of the
    /// account wrote (the account was in use before this device met it); none when the
    /// service cannot tell.
    virtual std::optional<bool> LoadFoundOtherDevices() const { return std::nullopt; }
    /// During a successful upload's completion event: whether another device of the account
    /// had written to the cloud; none when the service cannot tell.
    virtual std::optional<bool> UploadFoundOtherDevices() const { return std::nullopt; }
    /// During a failed load's or upload's completion event: why it failed.
    virtual CloudFailure LastFailure() const { return CloudFailure::Other; }

    /// Starts the service: cloud save enabled, sign in automatically, load after sign-in.
    virtual void Initialize(bool cloudSaveEnabled, bool autoSignIn, bool autoCloudLoad) = 0;
    /// Writes every declared value to the cloud; completion through the save event.
    virtual void Upload() = 0;
    /// Reads every declared value from the cloud; completion through the load event.
    virtual void Download() = 0;
    virtual bool IsSignedIn() const = 0;

    CloudHandlerId AddInitializeComplete(std::function<void()> handler);
    CloudHandlerId AddLoadComplete(std::function<void(bool)> handler);
    CloudHandlerId AddSaveComplete(std::function<void(bool)> handler);
    CloudHandlerId AddNewCloudValues(std::function<void(const std::vector<std::string>&)> handler);
    /// Removes a handler of any event; nothing when it is not attached.
    void RemoveHandler(CloudHandlerId id);

    /// The service in use (the "no cloud service" backend until another is set).
    static CloudSave& Get();
    /// Replaces the service; null restores the default.
    static void SetService(std::unique_ptr<CloudSave> service);

protected:
    void RaiseInitializeComplete();
    void RaiseLoadComplete(bool success);
    void RaiseSaveComplete(bool success);
    void RaiseNewCloudValues(const std::vector<std::string>& keys);

private:
    template <typename F>
    struct Entry
    {
        CloudHandlerId id;
        std::function<F> call;
    };
    template <typename F, typename... A>
    static void Raise(const std::vector<Entry<F>>& list, const A&... args);

    CloudHandlerId m_nextId { 1 };
    std::vector<Entry<void()>> m_onInitializeComplete;
    std::vector<Entry<void(bool)>> m_onLoadComplete;
    std::vector<Entry<void(bool)>> m_onSaveComplete;
    std::vector<Entry<void(const std::vector<std::string>&)>> m_onNewCloudValues;
};

} // namespace Engine
