/*
 * Wraps a submit callback in an end-edit listener that filters on the Return key.
 */
#include "lib/ui/InputFiendEx.h"

#include "platform/ui/Input.h"

namespace Vireo
{

void InputFiendEx::AddListnerOnEnter(Engine::TextField* input, std::function<void(const std::string&)> submitEvent,
                                     bool bRemoveOtherListeners)
{
    if (!input)
        return;
    if (bRemoveOtherListeners)
        input->RemoveAllEndEditListeners();
    input->AddEndEditListener([submitEvent = std::move(submitEvent)](const std::string& text) {
        // The emptiness test matters because invoking an empty std::function throws.
        if (submitEvent && Engine::ReturnKey::WasPressedThisFrame())
            submitEvent(text);
    });
}

} // namespace Vireo
