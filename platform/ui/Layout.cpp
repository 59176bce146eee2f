/*
 * Sizes and positions UI children in a grid, one layout group at a time. LayoutAll gathers the
 * groups, sorts them by depth and calls ApplyLayout on those still active, so a nested grid reads
 * a width its ancestors have already settled. ApplyLayout gets the columns from ColumnCount,
 * optionally fits its own rect to them, then writes each child's anchors, size and position.
 */
#include "platform/ui/Layout.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiFields.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
int Depth(const SceneObject* object)
{
    int depth = 0;
    for (const SceneObject* at = object; at; at = at->GetParent())
        ++depth;
    return depth;
}
} // namespace

void LayoutGroup::LayoutAll()
{
    // Kept across frames, so a steady frame allocates nothing here.
    struct Entry
    {
        int depth;
        size_t sequence;
        Weak<LayoutGroup> group;
    };
    // Static, so a layout that called LayoutAll again would clear this list while the loop below
    // walks it.
    static std::vector<Entry> groups;
    groups.clear();
    ForEachComponent<LayoutGroup>([](LayoutGroup& group) {
        groups.push_back({ Depth(group.GetSceneObject()), groups.size(), Weak<LayoutGroup>(&group) });
    });
    // A parent's layout sizes its children before they lay out their own (ties keep world order).
    std::sort(groups.begin(), groups.end(), [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.sequence < b.sequence;
    });
    // An earlier layout may have destroyed or disabled a later group, so both are checked again at
    // its turn.
    for (const Entry& entry : groups)
        if (LayoutGroup* group = entry.group.Get(); group && group->IsActiveAndEnabled())
            group->ApplyLayout();
    groups.clear();
}

void GridLayout::Describe(TypeBuilder<GridLayout>& type)
{
    type.Name("Engine.GridLayout")
        .Field("m_cellSize", &GridLayout::m_cellSize)
        .Field("m_spacing", &GridLayout::m_spacing)
        .Field("m_paddingLeft", &GridLayout::m_paddingLeft)
        .Field("m_paddingRight", &GridLayout::m_paddingRight)
        .Field("m_paddingTop", &GridLayout::m_paddingTop)
        .Field("m_paddingBottom", &GridLayout::m_paddingBottom)
        .Field("m_constraint", &GridLayout::m_constraint)
        .Field("m_constraintCount", &GridLayout::m_constraintCount)
        .Field("m_fitHeight", &GridLayout::m_fitHeight)
        .Field("m_fitWidth", &GridLayout::m_fitWidth);
}

int GridLayout::ColumnCount(int childCount) const
{
    if (m_constraint == GridConstraint::FixedColumnCount)
        return std::max(1, m_constraintCount);
    if (m_constraint == GridConstraint::FixedRowCount)
    {
        // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        int rows = std::max(1, m_constraintCount);
        return std::max(1, (childCount + rows - 1) / rows);
    }
    UIRect* rect = GetComponent<UIRect>();
    float width = rect ? rect->GetSize().x : 0;
    float step = m_cellSize.x + m_spacing.x;
    if (step <= 0)
        return 1;
    // n columns have n - 1 gaps, so one spacing is added to the width: 430 with cells of 100 and
    // spacing 10 gives 440 / 110 = 4. The small addend keeps an exact fit from rounding down.
    int fit = int(std::floor((width - m_paddingLeft - m_paddingRight + m_spacing.x) / step + 1e-4f));
    return std::max(1, fit);
}

void GridLayout::ApplyLayout()
{
    UIRect* own = GetComponent<UIRect>();
    if (!own)
        return;
    std::vector<UIRect*> cells;
    for (SceneObject* child : GetSceneObject()->GetChildren())
        if (child && child->IsActiveSelf())
            if (UIRect* rect = child->GetComponent<UIRect>())
                cells.push_back(rect);
    // Counted before any fitting, so a flexible grid uses the width the rect had on entry.
    int columns = ColumnCount(int(cells.size()));
    int rows = cells.empty() ? 0 : (int(cells.size()) + columns - 1) / columns;
    if (m_fitHeight)
    {
        float height = m_paddingTop + m_paddingBottom + rows * m_cellSize.y + std::max(0, rows - 1) * m_spacing.y;
        Vec2 size = own->GetSize();
        own->SetSize({ size.x, height });
    }
    if (m_fitWidth)
    {
        // Two children in a 5-column grid fit a width of 2 cells, not 5.
        int used = cells.empty() ? 0 : std::min(columns, int(cells.size()));
        float width = m_paddingLeft + m_paddingRight + used * m_cellSize.x + std::max(0, used - 1) * m_spacing.x;
        Vec2 size = own->GetSize();
        own->SetSize({ width, size.y });
    }
    for (size_t i = 0; i < cells.size(); ++i)
    {
        int column = int(i) % columns, row = int(i) / columns;
        UIRect* cell = cells[i];
        // Offsets run from the parent's top-left corner, y negative going down, to the cell's
        // pivot. Child 5 of 4 columns is column 1, row 1: with cells of 100, spacing 10, no
        // padding and a centred pivot it lands at (160, -160).
        cell->m_anchorMin = cell->m_anchorMax = { 0, 1 };
        cell->m_sizeDelta = m_cellSize;
        cell->m_anchoredPosition = {
            m_paddingLeft + column * (m_cellSize.x + m_spacing.x) + cell->m_pivot.x * m_cellSize.x,
            -(m_paddingTop + row * (m_cellSize.y + m_spacing.y) + (1 - cell->m_pivot.y) * m_cellSize.y),
        };
    }
}

} // namespace Engine
