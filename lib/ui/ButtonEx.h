#pragma once
// Button helpers the screens share.
#include "platform/render/Math2D.h"
#include "platform/ui/Widgets.h"

namespace Vireo
{

class ButtonEx
{
public:
    /// The button's normal, pressed, highlighted and disabled colours all become `c`.
    static void SetColor(Engine::Button* button, Engine::Color c);
};

} // namespace Vireo
