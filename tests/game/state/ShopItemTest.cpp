/*
 * Checks that the shop's special item types and their identifiers translate into each other in
 * both directions, and that showing an item switches the active flag of the scene object it refers
 * to. The item holds that object weakly, so the cases with no object and with a destroyed one must
 * pass quietly.
 */
#include "game/state/ShopItem.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{

TEST(ShopItemTest, IdentifiersAndTypes)
{
    using T = Plume::ShopItem::TYPE;
    const std::pair<T, int> table[] = { { T::DYE, -100 }, { T::GIFT, -200 }, { T::EMPTY, -300 }, { T::NONE, 0 } };
    for (auto [type, id] : table)
    {
        EXPECT_EQ(id, Plume::ShopItem::GetIdToType(type));
        EXPECT_EQ(type, Plume::ShopItem::GetTypeToId(id));
    }
    // NONE is also the answer for a negative value between two special ones and for an ordinary
    // positive identifier, so it does not imply identifier 0.
    EXPECT_EQ(T::NONE, Plume::ShopItem::GetTypeToId(-150));
    EXPECT_EQ(T::NONE, Plume::ShopItem::GetTypeToId(7));
    Plume::ShopItem item { T::GIFT, "gift", 3, {} };
    EXPECT_EQ(-200, item.id());
    item.ShowObject(true); // without a scene object: nothing
}

class ShopItemObjectTest : public PlumeTest::EngineFixture
{
};

TEST_F(ShopItemObjectTest, ShowObjectSetsTheObjectsActiveFlag)
{
    Engine::SceneObject* shown = Engine::SceneObject::Create("Gift");
    Plume::ShopItem item { Plume::ShopItem::TYPE::GIFT, "gift", 3, Engine::Weak<Engine::SceneObject>(shown) };
    item.ShowObject(false);
    EXPECT_FALSE(shown->IsActiveSelf());
    item.ShowObject(true);
    EXPECT_TRUE(shown->IsActiveSelf());
    Engine::Destroy(shown);
    item.ShowObject(false); // the object is gone: nothing, no crash
}

} // namespace
