#pragma once
// Puts the encrypted preferences on a memory store with the reference vectors' test key
// and key-name IV, and restores everything afterwards.
#include "lib/storage/AesEncryptor.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace PlumeTest
{

inline std::vector<uint8_t> FromHex(std::string_view hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

/// The exact bits of a float or double entry ("valueBits" is hex text).
inline uint64_t ValueBits(const nlohmann::json& entry)
{
    return std::stoull(entry["valueBits"].get<std::string>(), nullptr, 16);
}

inline const nlohmann::json& PrefsVectors()
{
    static const nlohmann::json s_vectors = [] {
        std::ifstream in(std::string(PLUME_FIXTURES_DIR) + "/prefs/vectors.json");
        return nlohmann::json::parse(in);
    }();
    return s_vectors;
}

class EncryptedPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vireo::AesEncryptor::SetKeyString(PrefsVectors()["keyText"].get<std::string>());
        Vireo::EncryptPrefs::SetVector(FromHex(PrefsVectors()["keyNameIvHex"].get<std::string>()));
        auto store = std::make_unique<Engine::MemoryPrefsStore>();
        m_store = store.get();
        m_previous = Engine::Prefs::SetStore(std::move(store));
        // A value that does not decode is kept aside in the data folder: this test's own.
        Engine::AppFolders::SetPersistentDataPath(m_data.Path());
    }
    void TearDown() override
    {
        Engine::AppFolders::Reset();
        Engine::Prefs::SetStore(std::move(m_previous));
        Vireo::AesEncryptor::SetKeyString("");
        Vireo::EncryptPrefs::SetVector(std::nullopt);
    }

    Engine::MemoryPrefsStore& Store() { return *m_store; }

    const std::filesystem::path& DataFolder() const { return m_data.Path(); }

private:
    TempFolder m_data { "plume-encrypted-prefs" };
    Engine::MemoryPrefsStore* m_store { nullptr };
    std::unique_ptr<Engine::PrefsStore> m_previous;
};

} // namespace PlumeTest
