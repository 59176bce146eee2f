/*
 * Builds the shop's offer from shuffled candidates, chance specials and reserved items, and keeps
 * the reservations in step with their file. Draw replaces the offer as a whole, and lookups,
 * reservations and bought marks then go by slot number within it. The reservation map loads on
 * first access and stays in memory; toggling or dropping a reservation changes the map first and
 * then writes it out. A flag set during loading blocks such writes when the old file could be
 * neither read nor moved.
 */
#include "game/state/RandomShop.h"

#include "game/state/ModelTemplateTraits.h"
#include "game/state/ReserveFile.h"
#include "game/state/StoreSchema.h"
#include "lib/core/DebugEmpty.h"
#include "lib/core/EnumerableExtensions.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Plume
{

using Vireo::DebugEmpty;

namespace
{

// One roll is cut into bands: 0.05 gives the dye, 0.11 the gift and 0.5 the empty item. The tests
// must stay in this order, since the second bound is the sum of both rates and so includes the
// dye's band.
ShopRandomItem SpecialOfValue(float v)
{
    if (v <= RandomShop::kDyeRate)
        return ShopRandomItem(RandomShop::kDyeID, 0);
    if (v <= RandomShop::kTotalEtcRate)
        return ShopRandomItem(RandomShop::kGiftID, 0);
    return ShopRandomItem(RandomShop::kEmptyID, 0);
}

} // namespace

std::filesystem::path RandomShop::ReservePath()
{
    return Engine::AppFolders::PersistentDataPath() / StoreSchema::kReserveFileName;
}

ShopReservations& RandomShop::reservations()
{
    if (!m_reservations)
    {
        m_reserveFileKept = false;
        const std::filesystem::path path = ReservePath();
        Engine::FileIO::ReadResult read = Engine::FileIO::ReadWhole(path);
        std::string why = read.error;
        std::optional<ShopReservations> stored;
        if (read.ok())
            stored = ReserveFile::Decode(read.bytes, &why);
        m_reservations = stored ? std::move(*stored) : ShopReservations {};
        std::error_code error;
        // symlink_status looks at the link itself, so a dangling link still counts as present and
        // is moved aside. With nothing at the path, the map starts empty without a message.
        if (!stored && std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        {
            // Unreadable: moved aside rather than replaced by the next reservation. When even
            // that fails the file is kept where it is and never written over.
            std::filesystem::path aside = Engine::FileIO::AsideName(path, ".damaged-");
            std::filesystem::rename(path, aside, error);
            if (error)
            {
                m_reserveFileKept = true;
                Engine::Log::Report(Engine::LogLevel::Error,
                                    Engine::Format("'{0}' cannot be read and cannot be moved aside ({1}); the reservations start "
                                                   "empty and are not saved over it.",
                                                   path.string(), error.message()));
            }
            else
                Engine::Log::Report(Engine::LogLevel::Warning,
                                    Engine::Format("'{0}' cannot be read; it is kept as '{1}' and the reservations start empty ({2}).",
                                                   path.string(), aside.string(), why));
        }
    }
    return *m_reservations;
}

void RandomShop::SaveReservations()
{
    if (m_reserveFileKept)
    {
        DebugEmpty::Log("SaveReserve() is refused. The unreadable reserve file is kept as it is.");
        return;
    }
    try
    {
        auto bytes = ReserveFile::Encode(reservations());
        Engine::FileIO::WriteError failure;
        if (!bytes)
            DebugEmpty::Log("SaveReserve() is failed. The reservations could not be encoded.");
        else if (!Engine::FileIO::WriteAtomic(ReservePath(), *bytes, &failure))
            Engine::Log::Report(Engine::LogLevel::Warning, "SaveReserve() is failed: " + failure.text);
    }
    catch (const std::exception& exception)
    {
        // The reservations stay in memory; the next change tries again.
        DebugEmpty::LogFormat("SaveReserve() is failed. {0}", exception.what());
    }
}

const std::vector<ShopRandomItem>& RandomShop::Draw(int count, const CharacterParts& parts, float now)
{
    // The marks are slot numbers of the old offer and would point at unrelated items in the new
    // one.
    m_bought.clear();
    m_refreshTime = now + kRefreshTime;

    std::vector<ShopRandomItem> candidates;
    for (int uniqueID : m_candidates)
    {
        if (IsReservedModel(uniqueID))
            continue;
        PartModelPtr model = parts.GetModelData(uniqueID);
        const ModelTemplateTraits* objectPart = model ? model->templateTraits() : nullptr;
        if (!objectPart)
            continue;
        candidates.emplace_back(uniqueID, objectPart->randomDyeIndex());
    }

    const ShopReservations& reserved = reservations();
    // Reserved items take up part of the count: with 10 slots and 3 reservations, 7 are drawn.
    // More reservations than slots leave 0 to draw, not a negative number.
    int keep = std::max(0, count - static_cast<int>(reserved.Count()));
    std::vector<ShopRandomItem> offer;
    offer.reserve(static_cast<size_t>(std::max(0, count)));
    // Lazy: taking `keep` items draws exactly `keep` random numbers, so stop before asking
    // for one more.
    if (keep > 0 && !candidates.empty())
        for (const ShopRandomItem& item : Vireo::EnumerableExtensions::Shuffle(candidates))
        {
            offer.push_back(item);
            if (static_cast<int>(offer.size()) >= keep)
                break;
        }

    const float product = static_cast<float>(count) * kTotalEtcRate;
    const int limit = static_cast<int>(std::floor(product));
    const int shortfall = keep - static_cast<int>(offer.size());
    // Slots the candidates could not fill count against the limit from the start. With count 10
    // the limit is floor(1.2) = 1: a full draw lets at most one slot turn into a dye or gift,
    // while a shortfall of 1 or more skips the loop.
    int counter = shortfall;
    for (size_t slot = 0; counter < limit && slot < offer.size(); ++slot)
    {
        float v = Engine::GetRandom().Value();
        if (v <= kDyeRate)
        {
            offer[slot] = ShopRandomItem(kDyeID, 0);
            ++counter;
        }
        else if (v <= kTotalEtcRate)
        {
            offer[slot] = ShopRandomItem(kGiftID, 0);
            ++counter;
        }
    }
    // The limit does not apply here: each unfilled slot gets its own roll and becomes a dye, a
    // gift or empty.
    for (int i = 0; i < shortfall; ++i)
        offer.push_back(SpecialOfValue(Engine::GetRandom().Value()));

    std::vector<std::pair<int, ShopRandomItem>> byIndex(reserved.begin(), reserved.end());
    // Inserting shifts later items right, so slots go in ascending order. With A and B drawn and
    // slots 0 and 2 reserved, the offer grows to R0 A B and then R0 A R2 B. A slot past the
    // current end is left out of the offer but stays reserved.
    std::sort(byIndex.begin(), byIndex.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [slot, item] : byIndex)
        if (slot >= 0 && slot <= static_cast<int>(offer.size()))
            offer.insert(offer.begin() + slot, item);

    m_offer = std::move(offer);
    return *m_offer;
}

int RandomShop::IndexOf(int id) const
{
    if (!m_offer)
        return -1;
    for (size_t i = 0; i < m_offer->size(); ++i)
        if ((*m_offer)[i].m_iID == id)
            return static_cast<int>(i);
    return -1;
}

std::optional<ShopRandomItem> RandomShop::ItemAt(int slot) const
{
    if (slot < 0 || !m_offer || slot >= static_cast<int>(m_offer->size()))
        return std::nullopt;
    return (*m_offer)[size_t(slot)];
}

bool RandomShop::IsReservedModel(int id)
{
    for (const auto& [slot, item] : reservations())
        if (item.m_iID == id)
            return true;
    return false;
}

std::optional<ShopRandomItem> RandomShop::ToggleReservation(int slot, bool only)
{
    std::optional<ShopRandomItem> item = ItemAt(slot);
    if (!item)
        return std::nullopt;
    ShopReservations& reserved = reservations();
    if (reserved.ContainsKey(slot))
        reserved.Remove(slot);
    else
    {
        // Only setting clears the others. With slots 1 and 4 reserved, toggling 2 with `only`
        // leaves just 2, whereas toggling 4 leaves 1.
        if (only)
            reserved.Clear();
        reserved.Set(slot, *item);
    }
    SaveReservations();
    return item;
}

bool RandomShop::DropReservation(int slot)
{
    if (!reservations().Remove(slot))
        return false;
    SaveReservations();
    return true;
}

bool RandomShop::IsBought(int slot) const
{
    return std::find(m_bought.begin(), m_bought.end(), slot) != m_bought.end();
}

} // namespace Plume
