/*
 * Builds by hand the nodes that an item list needs, wires them into a handle, and later reads back
 * what the list made from them. A test calls MakeItemList while its scene is being built, then
 * gives the handle to a screen or fills it directly. The readers walk the list root's children
 * anew on each call and tell the cells apart by their component, so results follow every refill,
 * and cell pointers from an earlier call should not be expected to match the current list.
 */
#pragma once
// Small widget trees for the inventory and shop tests: a tab row, an item list with its
// model cell, reset cell and special cell templates.
#include "game/screens/UIInventory.h"
#include "game/screens/UIShop.h"
#include "support/ScreenFixture.h"

namespace PlumeTest
{

// Here root is the same node as handle.m_rootItems.m_root. Copies of the handle keep that pointer,
// so they all lead to one list.
struct ItemListWidgets
{
    Engine::SceneObject* root {};
    Plume::UIHandleInventoryItems handle;

    /// The model cells made so far (the reset and special cells excluded).
    std::vector<Plume::UIInventoryPartItem*> Cells() const
    {
        std::vector<Plume::UIInventoryPartItem*> cells;
        for (Engine::SceneObject* child : handle.m_rootItems.Items())
            if (auto* cell = child->GetComponent<Plume::UIInventoryPartItem>())
                cells.push_back(cell);
        return cells;
    }
    std::vector<Plume::UIInventoryShopItem*> SpecialCells() const
    {
        std::vector<Plume::UIInventoryShopItem*> cells;
        for (Engine::SceneObject* child : handle.m_rootItems.Items())
            if (auto* cell = child->GetComponent<Plume::UIInventoryShopItem>())
                cells.push_back(cell);
        return cells;
    }
    // Reads the guid stored in each cell, in child order, so a cell counts even when it has no
    // icon or name.
    std::vector<std::string> CellGuids() const
    {
        std::vector<std::string> guids;
        for (auto* cell : Cells())
            guids.push_back(cell->m_modelGUID);
        return guids;
    }
    /// The first child: the reset cell's button in a bag list.
    Engine::Button* ResetButton() const
    {
        auto items = handle.m_rootItems.Items();
        // Null means that the list has no reset cell: it is either empty or starts with a model
        // cell.
        if (items.empty() || items.front()->GetComponent<Plume::UIInventoryPartItem>())
            return nullptr;
        return items.front()->GetComponentInChildren<Engine::Button>();
    }
};

inline ItemListWidgets MakeItemList(const std::string& name, Engine::SceneObject* parent)
{
    ItemListWidgets w;
    w.root = ScreenFixture::Node(name, parent);
    // Templates live beside the list: the list's root holds only what it made.
    auto* templates = ScreenFixture::Node(name + "Templates", parent, false);

    auto* cell = ScreenFixture::Node("Cell", templates);
    auto* item = cell->AddComponent<Plume::UIInventoryPartItem>();
    item->m_uiHandle.m_toggle = ScreenFixture::MakeToggle("Toggle", cell);
    item->m_uiHandle.m_image = ScreenFixture::Node("Preview", cell)->AddComponent<Engine::UIImage>();
    item->m_uiHandle.m_text = ScreenFixture::MakeText("Name", cell);
    auto* price = ScreenFixture::Node("Price", cell);
    item->m_uiHandle.m_objPrice = price;
    item->m_uiHandle.m_textPrice = ScreenFixture::MakeText("Value", price);
    item->m_uiHandle.m_transModel = ScreenFixture::Node("Model", cell);
    item->m_uiHandle.m_objDisable = ScreenFixture::Node("Disable", cell);
    item->m_uiHandle.m_objReserve = ScreenFixture::Node("Reserve", cell);

    // The reset template carries a button and no UIInventoryPartItem. ResetButton relies on that
    // difference, and Cells skips it for the same reason.
    auto* reset = ScreenFixture::Node("Reset", templates);
    reset->AddComponent<Engine::UIImage>();
    reset->AddComponent<Engine::Button>();

    auto* etc = ScreenFixture::Node("Etc", templates);
    auto* special = etc->AddComponent<Plume::UIInventoryShopItem>();
    special->m_toggle = ScreenFixture::MakeToggle("Toggle", etc);
    special->m_objDisable = ScreenFixture::Node("Disable", etc);
    special->m_objReserve = ScreenFixture::Node("Reserve", etc);
    special->m_txtPrice = ScreenFixture::MakeText("Price", etc);
    auto* dyeLook = ScreenFixture::Node("DyeLook", etc);
    auto* giftLook = ScreenFixture::Node("GiftLook", etc);
    // One template serves both special items: each entry ties an item type to its own look node
    // below the cell.
    special->m_arrItems = { { Plume::ShopItem::TYPE::DYE, "SHOP_DYE_ITEM", 3, dyeLook },
                            { Plume::ShopItem::TYPE::GIFT, "SHOP_GIFT_BOX", 9, giftLook } };

    w.handle.m_rootItems.m_root = w.root;
    w.handle.m_rootItems.m_template = cell;
    w.handle.m_templatePartInitButton = reset;
    w.handle.m_templateEtcItem = etc;
    return w;
}

} // namespace PlumeTest
