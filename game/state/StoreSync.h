#pragma once
// The player's state on the device (the encrypted preferences) and in the cloud. It keeps the
// text of every stored entry and encodes again only the slots that changed since, so a change
// costs one entry, not the whole store.
#include "game/state/StoreSchema.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Engine
{
class CloudSave;
class CloudString;
class CloudInt;
class PrefsStore;
} // namespace Engine

namespace Plume
{

class PlayerState;

class StoreSync
{
public:
    /// Declares the stored values on the cloud service.
    void DeclareCloudValues(Engine::CloudSave& cloud);
    /// Reads the device copy into `state`.
    void PullDevice(PlayerState& state);
    /// Writes what changed since the last write to the device (refused before the first load).
    void SaveDevice(PlayerState& state);
    /// Sets every cloud value and uploads, then saves on the device (refused before the first load).
    void SaveCloud(PlayerState& state);
    /// Takes the cloud's copy, keeping beside it what changed here meanwhile, then saves on the device.
    void PullCloud(PlayerState& state);

    /// The device load found no state of an earlier run: the first-run grant is due (once).
    bool TakeFirstRun() { return std::exchange(m_firstRun, false); }
    /// A cloud load voided this device's first-run grant (the account's came along instead).
    bool grantVoided() const { return m_grantVoided; }
    /// Why the device copy could not be read at the last pull (a damaged key setting, or one it was
    /// not written with); empty when it could. Nothing is saved then, so it stays as it was.
    const std::string& saveUnreadable() const { return m_saveUnreadable; }
    const std::shared_ptr<Engine::CloudInt>& cloudPopupCheckNo() const { return m_cloudPopupCheckNo; }

private:
    struct Entry
    {
        std::string text;
        bool devicePending { true }; // the device does not hold `text` yet
    };

    /// Encodes the slots that changed since their text was last made.
    void RefreshSlotTexts(PlayerState& state);
    /// Makes every slot text this encoder's (once after a device load), then as RefreshSlotTexts.
    void CanonicalSlotTexts(PlayerState& state);
    /// Every entry counts as not on the device (another store, a cloud load).
    void MarkAllPending();

    std::array<Entry, StoreSchema::kSlotCount> m_slots {};
    Entry m_user;
    /// The store the entries were last written to.
    const Engine::PrefsStore* m_writtenTo { nullptr };
    /// Every slot text is this encoder's (not only read from the device).
    bool m_textsCanonical { true };
    bool m_firstRun { false };
    bool m_grantVoided { false };
    std::string m_saveUnreadable;
    std::shared_ptr<Engine::CloudString> m_cloudUserString;
    std::array<std::shared_ptr<Engine::CloudString>, StoreSchema::kSlotCount> m_cloudCharString {};
    std::shared_ptr<Engine::CloudInt> m_cloudPopupCheckNo;
};

} // namespace Plume
