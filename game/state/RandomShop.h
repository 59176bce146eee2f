#pragma once
// The random shop: the models still for sale, the current offer and its stale time, the slots
// bought since the last draw, and the reservations with their file.
#include "game/state/CharacterParts.h"
#include "game/state/ShopRandomItem.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace Plume
{

class RandomShop
{
public:
    static constexpr float kRefreshTime = 180.0f;
    static constexpr int kDyeID = -100;
    static constexpr int kGiftID = -200;
    static constexpr int kEmptyID = -300;
    static constexpr float kDyeRate = 0.1f;
    static constexpr float kGiftRate = 0.02f;
    // NOTE: the sum is taken in single precision (0.12000000476837158); the draw depends on it.
    static constexpr float kTotalEtcRate = kDyeRate + kGiftRate;

    /// Models of the catalogue the player does not own and can buy, in catalogue order.
    std::vector<int>& candidates() { return m_candidates; }
    const std::vector<int>& candidates() const { return m_candidates; }

    float refreshTime() const { return m_refreshTime; }
    const std::optional<std::vector<ShopRandomItem>>& offer() const { return m_offer; }
    /// Whether a draw at `now` (seconds since start) is allowed: forced, or the offer is stale.
    bool IsDue(float now, bool force) const { return force || m_refreshTime <= now; }
    /// Draws a new offer of `count` slots from the candidates (reserved models left out, the
    /// reserved items back at their slots), clears the bought marks, and makes it stale at
    /// `now` plus the refresh time.
    const std::vector<ShopRandomItem>& Draw(int count, const CharacterParts& parts, float now);
    /// The first slot holding `id`; -1 when none or before the first draw.
    int IndexOf(int id) const;
    /// The item of an offered slot, or none.
    std::optional<ShopRandomItem> ItemAt(int slot) const;

    /// The reservations, read from the reserve file on first use (an empty map when it
    /// cannot be read; such a file is moved aside, or when even that fails never written over).
    ShopReservations& reservations();
    bool IsReservedSlot(int slot) { return reservations().ContainsKey(slot); }
    bool IsReservedModel(int id);
    /// Toggles the reservation of an offered slot; `only` drops every other one when it sets
    /// one. Writes the file. The slot's item, or none for a slot not offered.
    std::optional<ShopRandomItem> ToggleReservation(int slot, bool only);
    /// Drops the slot's reservation (writing the file); false when it had none.
    bool DropReservation(int slot);
    /// Writes the reservations to their file (a failed write is logged; they stay in memory).
    void SaveReservations();
    static std::filesystem::path ReservePath();

    bool IsBought(int slot) const;
    void MarkBought(int slot) { m_bought.push_back(slot); }

private:
    std::vector<int> m_candidates;
    std::optional<std::vector<ShopRandomItem>> m_offer;
    float m_refreshTime { 0.0f };
    std::vector<int> m_bought;
    std::optional<ShopReservations> m_reservations;
    /// The reserve file could not be read nor moved aside: it is never written over.
    bool m_reserveFileKept { false };
};

} // namespace Plume
