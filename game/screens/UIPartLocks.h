#pragma once
// The locks of "surprise me": every part the surprise dresses, by its tab icon, each locked or
// freed with one tap (a locked part keeps what it wears). The bag's tabs show the locks too.
#include "game/screens/ScreenLinks.h"
#include "game/state/PartData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

#include <vector>

namespace Plume
{

class UIInventory;
class UIColorPicker;

class UIPartLocks : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UIPartLocks>& type);

    Engine::Weak<Engine::SceneObject> m_objPanel;
    /// One cell per lockable part (template: a button with "Icon", "On" (its "Icon") and "Badge").
    UIChildList m_childParts;
    /// The bag whose tabs give the parts and their order.
    Engine::Weak<UIInventory> m_inventory;
    /// The free colour picker over the same sheet: it closes (its colour unkept) as the locks open.
    Engine::Weak<UIColorPicker> m_colorPicker;

    void OnToggle();
    void Open();
    void Close();
    bool isOpen() const;
    /// Locks or frees the part of cell `index`.
    void OnClickPart(int index);
    /// The parts listed, in the cells' order.
    const std::vector<PartDataPtr>& parts() const { return m_parts; }

protected:
    void DisableStep() override { Close(); }

private:
    void ShowCell(size_t index);

    std::vector<PartDataPtr> m_parts;
};

} // namespace Plume
