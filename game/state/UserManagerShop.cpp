// The user manager's random shop: the draw, reservations and their file, the purchases.
#include "game/state/UserManager.h"
#include "game/state/ReserveFile.h"
#include "game/state/ModelTemplateTraits.h"
#include "lib/core/DebugEmpty.h"
#include "lib/core/EnumerableExtensions.h"
#include "lib/core/IntExtensions.h"
#include "lib/core/Serializer.h"
#include "platform/app/AppFolders.h"
#include "platform/engine/Engine.h"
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

ShopRandomItem SpecialOfValue(float v)
{
    if (v <= UserManager::SHOP_DYE_RATE)
        return ShopRandomItem(UserManager::SHOP_LIST_DYE_ID, 0);
    if (v <= UserManager::SHOP_TOTAL_ETC_RATE)
        return ShopRandomItem(UserManager::SHOP_LIST_GIFT_ID, 0);
    return ShopRandomItem(UserManager::SHOP_LIST_EMPTY_ID, 0);
}

} // namespace

std::filesystem::path UserManager::szReserveSavePath()
{
    return Engine::AppFolders::PersistentDataPath() / RESERVE_FILE_NAME;
}

ShopReservations& UserManager::Reservations()
{
    if (!s_dicReservedIDs)
    {
        s_reserveFileKept = false;
        const std::filesystem::path path = szReserveSavePath();
        Engine::FileIO::ReadResult read = Engine::FileIO::ReadWhole(path);
        std::string why = read.error;
        std::optional<ShopReservations> stored;
        if (read.ok())
            stored = ReserveFile::Decode(read.bytes, &why);
        s_dicReservedIDs = stored ? std::move(*stored) : ShopReservations {};
        std::error_code error;
        if (!stored && std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        {
            // Unreadable: moved aside rather than replaced by the next reservation. When even
            // that fails the file is kept where it is and never written over.
            std::filesystem::path aside = Engine::FileIO::AsideName(path, ".damaged-");
            std::filesystem::rename(path, aside, error);
            if (error)
            {
                s_reserveFileKept = true;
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
    return *s_dicReservedIDs;
}

const ShopReservations& UserManager::dicReservedShopIDs()
{
    return Reservations();
}

void UserManager::SaveReserve()
{
    if (s_reserveFileKept)
    {
        DebugEmpty::Log("SaveReserve() is refused. The unreadable reserve file is kept as it is.");
        return;
    }
    try
    {
        auto bytes = ReserveFile::Encode(Reservations());
        Engine::FileIO::WriteError failure;
        if (!bytes)
            DebugEmpty::Log("SaveReserve() is failed. The reservations could not be encoded.");
        else if (!Engine::FileIO::WriteAtomic(szReserveSavePath(), *bytes, &failure))
            Engine::Log::Report(Engine::LogLevel::Warning, "SaveReserve() is failed: " + failure.text);
    }
    catch (const std::exception& exception)
    {
        // The reservations stay in memory; the next change tries again.
        DebugEmpty::LogFormat("SaveReserve() is failed. {0}", exception.what());
    }
}

const std::optional<std::vector<ShopRandomItem>>& UserManager::RefreshRandomShopList(int iCount, bool bForceRefresh)
{
    if (!s_characterParts || !s_isCloudLoaded)
        return s_listRandomShopIDs;
    float now = Engine::GetClock().RealtimeSinceStartup();
    if (!bForceRefresh && s_fShopRefreshTime > now)
        return s_listRandomShopIDs;

    s_listRandomShopBuySlots.clear();
    s_fShopRefreshTime = now + SHOP_REFRESH_TIME;

    std::vector<ShopRandomItem> candidates;
    for (int uniqueID : s_listShopItemIDs)
    {
        if (IsReservedPartItem(uniqueID))
            continue;
        PartModelPtr model = s_characterParts->GetModelData(uniqueID);
        const ModelTemplateTraits* objectPart = model ? model->templateTraits() : nullptr;
        if (!objectPart)
            continue;
        candidates.emplace_back(uniqueID, objectPart->randomDyeIndex());
    }

    const ShopReservations& reserved = Reservations();
    int keep = std::max(0, iCount - static_cast<int>(reserved.Count()));
    std::vector<ShopRandomItem> offer;
    offer.reserve(static_cast<size_t>(std::max(0, iCount)));
    // Lazy: taking `keep` items draws exactly `keep` random numbers, so stop before asking
    // for one more.
    if (keep > 0 && !candidates.empty())
        for (const ShopRandomItem& item : Vireo::EnumerableExtensions::Shuffle(candidates))
        {
            offer.push_back(item);
            if (static_cast<int>(offer.size()) >= keep)
                break;
        }

    const float product = static_cast<float>(iCount) * SHOP_TOTAL_ETC_RATE;
    const int limit = static_cast<int>(std::floor(product));
    const int shortfall = keep - static_cast<int>(offer.size());
    int counter = shortfall;
    for (size_t slot = 0; counter < limit && slot < offer.size(); ++slot)
    {
        float v = Engine::GetRandom().Value();
        if (v <= SHOP_DYE_RATE)
        {
            offer[slot] = ShopRandomItem(SHOP_LIST_DYE_ID, 0);
            ++counter;
        }
        else if (v <= SHOP_TOTAL_ETC_RATE)
        {
            offer[slot] = ShopRandomItem(SHOP_LIST_GIFT_ID, 0);
            ++counter;
        }
    }
    for (int i = 0; i < shortfall; ++i)
        offer.push_back(SpecialOfValue(Engine::GetRandom().Value()));

    std::vector<std::pair<int, ShopRandomItem>> byIndex(reserved.begin(), reserved.end());
    std::sort(byIndex.begin(), byIndex.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [slot, item] : byIndex)
        if (slot >= 0 && slot <= static_cast<int>(offer.size()))
            offer.insert(offer.begin() + slot, item);

    s_listRandomShopIDs = std::move(offer);
    if (!onRefreshRandomShopList.IsEmpty())
        onRefreshRandomShopList.Invoke(*s_listRandomShopIDs);
    return s_listRandomShopIDs;
}

ShopItem::TYPE UserManager::PickRandomShopItem(bool bExistNone)
{
    float v = bExistNone ? Engine::GetRandom().Value() : Engine::GetRandom().Range(0.0f, SHOP_TOTAL_ETC_RATE);
    if (v <= SHOP_DYE_RATE)
        return ShopItem::TYPE::DYE;
    if (v <= SHOP_TOTAL_ETC_RATE)
        return ShopItem::TYPE::GIFT;
    return ShopItem::TYPE::NONE;
}

int UserManager::IndexRandomShopID(int iID)
{
    if (!s_listRandomShopIDs)
        return -1;
    const auto& offer = *s_listRandomShopIDs;
    for (size_t i = 0; i < offer.size(); ++i)
        if (offer[i].m_iID == iID)
            return static_cast<int>(i);
    return -1;
}

bool UserManager::ReserveShopItem(int iSlot)
{
    if (iSlot < 0 || !s_listRandomShopIDs || iSlot >= static_cast<int>(s_listRandomShopIDs->size()))
        return false;
    ShopRandomItem item = (*s_listRandomShopIDs)[iSlot];
    ShopReservations& reserved = Reservations();
    if (reserved.ContainsKey(iSlot))
        reserved.Remove(iSlot);
    else
    {
        reserved.Clear();
        reserved.Set(iSlot, item);
    }
    SaveReserve();
    if (!onReserveRandomShopItem.IsEmpty())
        onReserveRandomShopItem.Invoke(item.m_iID);
    return true;
}

bool UserManager::ReservePartItem(int uniqueID)
{
    int slot = IndexRandomShopID(uniqueID);
    if (slot == -1)
        return false;
    ShopReservations& reserved = Reservations();
    if (reserved.ContainsKey(slot))
        reserved.Remove(slot);
    else
        reserved.Set(slot, (*s_listRandomShopIDs)[slot]);
    SaveReserve();
    if (!onReserveRandomShopItem.IsEmpty())
        onReserveRandomShopItem.Invoke(uniqueID);
    return true;
}

bool UserManager::IsReservedShopItem(int iSlot)
{
    return Reservations().ContainsKey(iSlot);
}

bool UserManager::IsReservedPartItem(int uniqueID)
{
    for (const auto& [slot, item] : Reservations())
        if (item.m_iID == uniqueID)
            return true;
    return false;
}

bool UserManager::IsSlotPurchased(int iSlot)
{
    return std::find(s_listRandomShopBuySlots.begin(), s_listRandomShopBuySlots.end(), iSlot) !=
           s_listRandomShopBuySlots.end();
}

bool UserManager::PurchasePartItem(int uniqueID, int iDyeIndex)
{
    int slot = IndexRandomShopID(uniqueID);
    if (slot == -1)
    {
        DebugEmpty::LogFormat("PurchasePartItem({0}) is failed. not exist item in shop list.", uniqueID);
        return false;
    }
    if (!AddBagItem(uniqueID, iDyeIndex))
        return false;
    s_listRandomShopBuySlots.push_back(slot);
    if (Reservations().Remove(slot))
    {
        SaveReserve();
        if (!onReserveRandomShopItem.IsEmpty())
            onReserveRandomShopItem.Invoke(uniqueID);
    }
    if (!onPurchasedRandomShopSlot.IsEmpty())
        onPurchasedRandomShopSlot.Invoke(slot);
    return true;
}

bool UserManager::PurchaseLookItem(int uniqueID, int iDyeIndex)
{
    PartModelPtr model = s_characterParts ? s_characterParts->GetModelData(uniqueID) : nullptr;
    if (!model || !s_isCloudLoaded)
        return false;
    if (IsInBag(uniqueID))
    {
        DebugEmpty::LogFormat("PurchaseLookItem({0}) is failed. already exist item", uniqueID);
        return false;
    }
    const ModelTemplateTraits* traits = model->templateTraits();
    if (iDyeIndex < 0 || !traits || iDyeIndex >= static_cast<int>(traits->dyeColors().size()))
        iDyeIndex = -1;
    // Paid as the shop's purchases are (the bag's one spend, refused above the gems); a model on
    // offer right now is bought through its slot, so the shop marks it sold.
    if (IndexRandomShopID(uniqueID) >= 0)
        return PurchasePartItem(uniqueID, iDyeIndex);
    return AddBagItem(uniqueID, iDyeIndex);
}

bool UserManager::PurchaseShopItem(int iSlot, int iPrice)
{
    if (IsSlotPurchased(iSlot))
    {
        DebugEmpty::LogFormat("PurchaseShopItem({0}) is failed. already purchased slot.", iSlot);
        return false;
    }
    if (iSlot < 0 || !s_listRandomShopIDs || iSlot >= static_cast<int>(s_listRandomShopIDs->size()))
        return false;
    int id = (*s_listRandomShopIDs)[iSlot].m_iID;
    if (!CanAffordGem(iPrice))
    {
        DebugEmpty::LogFormat("PurchaseShopItem({0}) is failed. {1} gems do not pay a price of {2}", iSlot, userGem().Value(), iPrice);
        return false;
    }
    if (id <= SHOP_LIST_GIFT_ID)
    {
        if (!s_openGiftBox || !s_openGiftBox())
            return false;
    }
    else if (id <= SHOP_LIST_DYE_ID)
        userDye().Value(Vireo::IntExtensions::SaturatingAdd(userDye().Value(), 1));
    else
        return false;
    // NOTE: no device save here; the counts reach the device with the next save.
    SpendUserGem(iPrice);
    s_listRandomShopBuySlots.push_back(iSlot);
    if (Reservations().Remove(iSlot))
    {
        SaveReserve();
        if (!onReserveRandomShopItem.IsEmpty())
            onReserveRandomShopItem.Invoke(id);
    }
    if (!onPurchasedRandomShopSlot.IsEmpty())
        onPurchasedRandomShopSlot.Invoke(iSlot);
    return true;
}

} // namespace Plume
