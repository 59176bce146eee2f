#pragma once
// Device files in a local folder that a sync tool keeps in step between the player's devices:
// <root>/plume/<account>/devices/. Writes are atomic and durable (a temporary beside the file,
// flushed and renamed), so the sync tool never ships a half-written file from this device.
// Only regular files are listed and read; reads are bounded.
#include "platform/cloud/sync/CloudTransport.h"

#include <filesystem>

namespace Engine
{

class FolderTransport final : public CloudTransport
{
public:
    FolderTransport(std::filesystem::path root, std::string account);

    std::string Describe() const override;
    bool Prepare(std::string& error) override;
    bool List(std::vector<RemoteEntry>& entries, std::string& error) override;
    FetchResult Fetch(const std::string& name, size_t maxBytes) override;
    PutResult Put(const std::string& name, const std::string& bytes, const PutCondition& condition) override;

    const std::filesystem::path& DevicesFolder() const { return m_devices; }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_devices;
};

/// Reads a whole regular file (never a FIFO or device), at most `maxBytes`.
FetchResult ReadBoundedFile(const std::filesystem::path& path, size_t maxBytes);

} // namespace Engine
