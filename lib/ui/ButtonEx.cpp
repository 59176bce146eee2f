/*
 * Paints a button one flat colour, whatever state it is in; null is ignored.
 */
#include "lib/ui/ButtonEx.h"

namespace Vireo
{

void ButtonEx::SetColor(Engine::Button* button, Engine::Color c)
{
    if (!button)
        return;
    button->m_normalColor = c;
    button->m_pressedColor = c;
    button->m_highlightedColor = c;
    button->m_disabledColor = c;
}

} // namespace Vireo
