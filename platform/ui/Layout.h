#pragma once
// Grid layout: places the active children of its object in cells, row by row from the top-left.
// Runs in the frame's layout stage, before drawing.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"

namespace Engine
{

class LayoutGroup : public Component
{
public:
    /// Lays out every active layout group (parents before children).
    static void LayoutAll();
    virtual void ApplyLayout() = 0;
};

enum class GridConstraint
{
    Flexible,         ///< as many columns as fit the width
    FixedColumnCount,
    FixedRowCount,
};

class GridLayout final : public LayoutGroup
{
public:
    static void Describe(TypeBuilder<GridLayout>& type);

    Vec2 m_cellSize { 100, 100 };
    Vec2 m_spacing { 0, 0 };
    float m_paddingLeft { 0 };
    float m_paddingRight { 0 };
    float m_paddingTop { 0 };
    float m_paddingBottom { 0 };
    GridConstraint m_constraint { GridConstraint::Flexible };
    int m_constraintCount { 2 };
    /// Grow or shrink the object's own height to the rows (a scroll list's content).
    bool m_fitHeight { false };
    /// Grow or shrink the object's own width to the columns (a sideways scroll list's content).
    bool m_fitWidth { false };

    /// Columns for `childCount` children in the current width.
    int ColumnCount(int childCount) const;
    void ApplyLayout() override;
};

} // namespace Engine
