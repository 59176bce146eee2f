#pragma once
// How a special shop slot (dye item, gift box, empty) looks and what it costs; the shop
// screen holds one per kind.
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

#include <string>

namespace Plume
{

struct ShopItem
{
    enum class TYPE : int
    {
        NONE = -1,
        DYE = 0,
        GIFT = 1,
        EMPTY = 2,
    };

    TYPE m_eType { TYPE::NONE };
    std::string m_szName;
    int m_iPrice { 0 };
    Engine::Weak<Engine::SceneObject> m_sceneObject;

    TYPE type() const { return m_eType; }
    const std::string& name() const { return m_szName; }
    int price() const { return m_iPrice; }
    int id() const { return GetIdToType(m_eType); }
    /// Sets the scene object's active flag when it exists.
    void ShowObject(bool bShow) const;

    /// DYE -100, GIFT -200, EMPTY -300, anything else 0.
    static int GetIdToType(TYPE newType);
    /// -100 DYE, -200 GIFT, -300 EMPTY, anything else NONE.
    static TYPE GetTypeToId(int newID);

    static void Describe(Engine::RecordBuilder<ShopItem>& record);
};

} // namespace Plume
