#pragma once
// A text field: tapping it opens the touch keyboard; the text (and the IME composition in
// progress) shows in its text element while editing, and end-edit listeners hear when the
// keyboard is done.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/scene/EventList.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerEvents.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class Graphic;
class UIText;

class TextField : public Component, public PointerClickHandler
{
public:
    static void Describe(TypeBuilder<TextField>& type);

    std::string m_text;
    Weak<UIText> m_textComponent;
    /// Shown while the text is empty.
    Weak<Graphic> m_placeholder;
    int m_characterLimit { 0 };
    bool m_multiLine { false };
    /// Shows a dot for each character typed (a password).
    bool m_password { false };
    bool m_interactable { true };
    /// Scene calls raised when editing ends (confirmed or dismissed).
    EventList m_onEndEdit;
    /// Code listener told the final text when editing ends (runs before the added ones).
    std::function<void(const std::string&)> m_endEditListener;

    using ListenerId = uint64_t;
    /// More code listeners told the final text, in the order added.
    ListenerId AddEndEditListener(std::function<void(const std::string&)> listener);
    void RemoveEndEditListener(ListenerId id);
    /// Drops every code listener (m_endEditListener included); the scene's calls stay.
    void RemoveAllEndEditListeners();
    size_t GetEndEditListenerCount() const { return m_endEditListeners.size() + (m_endEditListener ? 1 : 0); }

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    bool IsEditing() const { return m_keyboard != nullptr; }
    /// Opens the keyboard on the current text.
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;

protected:
    void EnableStep() override;
    void FrameStep() override;
    void DisableStep() override;

private:
    /// Shows `shown`; `composition` (what the IME is composing) follows it, underlined.
    void Show(const std::string& shown, const std::string& composition = {});
    std::shared_ptr<TouchKeyboard> m_keyboard;
    std::vector<std::pair<ListenerId, std::function<void(const std::string&)>>> m_endEditListeners;
    ListenerId m_nextListener { 1 };
};

} // namespace Engine
