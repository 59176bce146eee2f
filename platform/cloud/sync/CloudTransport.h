#pragma once
// Where device files are shared: a folder a sync tool keeps in step, or a WebDAV server.
// A transport moves whole files of one account's devices folder and nothing else; it runs on
// the cloud service's worker thread and may block there.
#include "platform/cloud/CloudSave.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

struct RemoteEntry
{
    std::string name; ///< the file's name inside the devices folder, as listed
    std::string etag; ///< empty when the transport has none
};

enum class TransferStatus
{
    Ok,
    Missing,            ///< no such file
    PreconditionFailed, ///< the file changed since the ETag given (another writer)
    TooLarge,
    Incomplete, ///< the body ended short of its announced length (a torn read of a file being replaced)
    Failed, ///< unreachable, refused, I/O error: `error` says why
};

struct FetchResult
{
    TransferStatus status { TransferStatus::Failed };
    std::vector<uint8_t> bytes;
    std::string etag;
    std::string error;
};

struct PutResult
{
    TransferStatus status { TransferStatus::Failed };
    std::string etag;
    std::string error;
};

/// How a put is conditioned: on the file's current ETag, on the file not existing, or not at all.
struct PutCondition
{
    std::optional<std::string> ifMatch;
    bool ifNoneMatch { false };
};

class CloudTransport
{
public:
    virtual ~CloudTransport() = default;
    /// For diagnostics: never holds a password.
    virtual std::string Describe() const = 0;
    /// Makes the account's devices folder when it is missing.
    virtual bool Prepare(std::string& error) = 0;
    /// The entries of the devices folder (files only).
    virtual bool List(std::vector<RemoteEntry>& entries, std::string& error) = 0;
    virtual FetchResult Fetch(const std::string& name, size_t maxBytes) = 0;
    virtual PutResult Put(const std::string& name, const std::string& bytes, const PutCondition& condition) = 0;
    /// The service is closing: a transfer under way ends as soon as it can and later ones fail,
    /// so quitting never waits on a stalled server. Called from another thread.
    virtual void Abort() {}
    /// Why the last call that failed did (worker thread only).
    CloudFailure LastFailure() const { return m_lastFailure; }

protected:
    CloudFailure m_lastFailure { CloudFailure::Other };
};

} // namespace Engine
