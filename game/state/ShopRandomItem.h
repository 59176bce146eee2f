#pragma once
// One slot of the shop offer; the reservation file keeps these by slot index.
#include "lib/nrbf/NrbfCodec.h"
#include "lib/core/OrderedMap.h"

#include <cstdint>

namespace Plume
{

struct ShopRandomItem
{
    std::int32_t m_iID { 0 };     // a model identifier, or a special one (dye, gift, empty)
    std::int32_t m_iOption { 0 }; // the dye set shown in the slot; 0 for special slots

    ShopRandomItem() = default;
    ShopRandomItem(std::int32_t newID, std::int32_t newOption) : m_iID(newID), m_iOption(newOption) {}

    bool operator==(const ShopRandomItem&) const = default;
};

/// The stored reservations: slot index to the item that was in the slot, in stored order.
using ShopReservations = Vireo::OrderedMap<std::int32_t, ShopRandomItem>;

} // namespace Plume

template <>
struct Vireo::NrbfCodec<Plume::ShopReservations>
{
    static void Write(const Plume::ShopReservations& value, Vireo::NrbfDocument& document);
    static bool Read(const Vireo::NrbfDocument& document, Plume::ShopReservations& value, std::string& error);
};
