#pragma once
// Text-field helpers the screens share.
#include "platform/ui/TextField.h"

#include <functional>
#include <string>

namespace Vireo
{

class InputFiendEx
{
public:
    /// Submits the field's text to `submitEvent` when an edit ends with the Return key (ending
    /// it any other way submits nothing). With `bRemoveOtherListeners`, the field's other code
    /// end-edit listeners go first; the scene's calls stay.
    static void AddListnerOnEnter(Engine::TextField* input, std::function<void(const std::string&)> submitEvent,
                                  bool bRemoveOtherListeners = true);
};

} // namespace Vireo
