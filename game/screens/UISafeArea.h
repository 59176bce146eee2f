#pragma once
// Keeps its rectangle on the screen's safe area, so the panels stay clear of notches and
// rounded corners on screens of any aspect.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace Plume
{

/// Keeps its rectangle on the screen's safe area (anchors follow the area as fractions).
class UISafeArea : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UISafeArea>& type);

protected:
    void EnableStep() override { Apply(); }
    void LateStep() override { Apply(); }

private:
    void Apply();
};

} // namespace Plume
