#pragma once
// What the player's state is stored under: the encrypted preference names, the slot count and
// the reservation file. The game and plume-save both read it from here, so a tool never lags
// behind a renamed key.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace Plume::StoreSchema
{

inline constexpr int kSlotCount = 99;
inline constexpr const char* kSlotKeyPrefix = "saveData";
inline constexpr const char* kGemKey = "cloudGem";
inline constexpr const char* kDyeKey = "cloudDye";
inline constexpr const char* kPopupCheckNoKey = "cloudPopupCheckNo";
inline constexpr const char* kUserDataKey = "userData";
/// Device only: "<gems>,<dye items>" of this device's first-run grant while it has not met the
/// cloud yet.
inline constexpr const char* kGrantPendingKey = "cloudGrantPending";
inline constexpr const char* kSkinIndexKey = "PREFS_KEY_SKIN_INDEX";
inline constexpr const char* kLockedPartsKey = "PREFS_KEY_LOCKED_PARTS";
/// The free colours, the colours kept last and the dye sets paid for on each model (JSON text).
inline constexpr const char* kCustomDyeKey = "PREFS_KEY_CUSTOM_DYE";
/// The reservations' file in the persistent data folder.
inline constexpr const char* kReserveFileName = "SaveReserve.dat";
/// The folder in the persistent data folder that keeps the characters a cloud load recovered.
inline constexpr const char* kRecoveredFolderName = "recovered";

/// The key of a character slot: the prefix and the slot number in three digits ("saveData007").
inline std::string SlotKey(int slot)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", slot);
    return std::string(kSlotKeyPrefix) + digits;
}

/// The slot a key names (0 to kSlotCount - 1), or none.
inline std::optional<int> SlotOfKey(std::string_view key)
{
    const std::string_view prefix = kSlotKeyPrefix;
    if (key.size() != prefix.size() + 3 || !key.starts_with(prefix))
        return std::nullopt;
    int slot = 0;
    for (char c : key.substr(prefix.size()))
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        slot = slot * 10 + (c - '0');
    }
    return slot < kSlotCount ? std::optional<int>(slot) : std::nullopt;
}

/// What is stored under a key.
enum class EntryKind
{
    None,          // not one of the game's records
    Count,         // a gem or dye count (an integer)
    UserSaveData,  // the bag and dye choices
    CharacterData, // a character slot
};

inline EntryKind KindOfKey(std::string_view key)
{
    if (key == kGemKey || key == kDyeKey)
        return EntryKind::Count;
    if (key == kUserDataKey)
        return EntryKind::UserSaveData;
    return SlotOfKey(key) ? EntryKind::CharacterData : EntryKind::None;
}

} // namespace Plume::StoreSchema
