/*
 * Translates the special shop slot kinds to fixed identifiers and back, and switches a slot's
 * scene object on or off. The two switches mirror each other, so a new kind needs a case in both.
 */
#include "game/state/ShopItem.h"

namespace Plume
{

void ShopItem::ShowObject(bool bShow) const
{
    if (auto* object = m_sceneObject.Get())
        object->SetActive(bShow);
}

// The special identifiers are negative, which lets BuyFromShop skip them by taking only
// identifiers from 0 up.
int ShopItem::GetIdToType(TYPE newType)
{
    switch (newType)
    {
    case TYPE::DYE:
        return -100;
    case TYPE::GIFT:
        return -200;
    case TYPE::EMPTY:
        return -300;
    default:
        return 0;
    }
}

ShopItem::TYPE ShopItem::GetTypeToId(int newID)
{
    switch (newID)
    {
    case -100:
        return TYPE::DYE;
    case -200:
        return TYPE::GIFT;
    case -300:
        return TYPE::EMPTY;
    default:
        return TYPE::NONE;
    }
}

void ShopItem::Describe(Engine::RecordBuilder<ShopItem>& record)
{
    record.Field("m_eType", &ShopItem::m_eType)
        .Field("m_szName", &ShopItem::m_szName)
        .Field("m_iPrice", &ShopItem::m_iPrice)
        .Field("m_sceneObject", &ShopItem::m_sceneObject);
}

} // namespace Plume
