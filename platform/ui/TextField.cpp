/*
 * Keeps one string in step with a touch keyboard session. ActivateInputField opens the session,
 * FrameStep then copies its text into m_text on each step, and once the session is done FrameStep
 * drops it and tells the listeners. A non-null m_keyboard is what marks the field as being edited.
 * Text changes made here reach the text element and the placeholder through Show.
 */
#include "platform/ui/TextField.h"

#include "platform/engine/SceneObject.h"
#include "platform/text/LineBreaker.h"
#include "platform/text/RichText.h"
#include "platform/ui/Graphic.h"

namespace Engine
{

void TextField::Describe(TypeBuilder<TextField>& type)
{
    type.Name("Engine.TextField")
        .Field("m_text", &TextField::m_text)
        .Field("m_textComponent", &TextField::m_textComponent)
        .Field("m_placeholder", &TextField::m_placeholder)
        .Field("m_characterLimit", &TextField::m_characterLimit)
        .Field("m_multiLine", &TextField::m_multiLine)
        .Field("m_password", &TextField::m_password)
        .Field("m_interactable", &TextField::m_interactable)
        .Field("m_onEndEdit", &TextField::m_onEndEdit)
        .Operation("ActivateInputField", &TextField::ActivateInputField);
}

void TextField::SetText(std::string text)
{
    m_text = std::move(text);
    if (m_keyboard)
        m_keyboard->SetText(m_text);
    Show(m_text);
}

void TextField::Show(const std::string& typed, const std::string& composition)
{
    if (UIText* text = m_textComponent.Get())
    {
        // Dots are counted per decoded character, not per byte: "é" takes two bytes in UTF-8 but
        // gives one dot.
        const std::string shown =
            m_password ? [&] {
                std::string dots;
                for (size_t i = 0, n = DecodeUtf8(typed).size(); i < n; ++i)
                    dots += "\u2022";
                return dots;
            }()
                       : typed;
        text->m_text = shown + composition;
        // Cleared on each call, or the range of a finished composition would stay underlined.
        text->m_underlineBegin = text->m_underlineEnd = -1;
        if (!composition.empty())
        {
            // Counted in shown characters: tags in the confirmed text take no place.
            size_t begin = 0;
            if (text->m_richText)
                for (const TextRun& run : RichText::Parse(shown, text->m_color, text->m_bold))
                    begin += run.text.size();
            else
                begin = DecodeUtf8(shown).size();
            // With "abc" confirmed and "de" being composed, the range runs from 3 to 5, the end
            // being one past the last character.
            text->m_underlineBegin = int(begin);
            text->m_underlineEnd = int(begin + DecodeUtf8(composition).size());
        }
    }
    if (Graphic* placeholder = m_placeholder.Get())
        placeholder->SetEnabled(typed.empty() && composition.empty());
}

void TextField::EnableStep() { Show(m_text); }

void TextField::ActivateInputField()
{
    if (!m_interactable || !IsActiveAndEnabled())
        return;
    m_keyboard = TouchKeyboard::Open(m_text, KeyboardType::Default, false, m_multiLine);
    m_keyboard->m_characterLimit = m_characterLimit;
}

void TextField::DeactivateInputField()
{
    // InjectConfirm acts on whichever keyboard is active, so it is sent only if that is this
    // field's own. The session is not dropped here; FrameStep ends it when it reports done.
    if (m_keyboard && TouchKeyboard::GetActive() == m_keyboard)
        TouchKeyboard::InjectConfirm();
}

void TextField::OnPointerClick(PointerEventData&)
{
    if (!m_keyboard)
        ActivateInputField();
}

void TextField::FrameStep()
{
    if (!m_keyboard)
        return;
    m_text = m_keyboard->GetText();
    if (!m_keyboard->IsDone())
    {
        Show(m_text, m_keyboard->GetComposition());
        return;
    }
    // Dropped before the listeners run, so IsEditing() is already false for them and a keyboard
    // they open again is not thrown away afterwards.
    m_keyboard.reset();
    Show(m_text);
    // A listener may destroy this field, so the weak reference is checked before members are
    // touched again.
    Weak<TextField> self(this);
    m_onEndEdit.Raise();
    if (self && m_endEditListener)
        m_endEditListener(m_text);
    if (!self)
        return;
    // Copies, so listeners may add or remove entries, change the text or destroy the field during
    // the loop. One removed by an earlier listener is still called this time.
    auto listeners = m_endEditListeners;
    std::string text = m_text;
    for (const auto& [id, listener] : listeners)
        listener(text);
}

TextField::ListenerId TextField::AddEndEditListener(std::function<void(const std::string&)> listener)
{
    ListenerId id = m_nextListener++;
    m_endEditListeners.emplace_back(id, std::move(listener));
    return id;
}

void TextField::RemoveEndEditListener(ListenerId id)
{
    std::erase_if(m_endEditListeners, [id](const auto& entry) { return entry.first == id; });
}

void TextField::RemoveAllEndEditListeners()
{
    m_endEditListeners.clear();
    m_endEditListener = nullptr;
}

void TextField::DisableStep()
{
    // A disabled field ends its session without telling the end-edit listeners. m_text keeps what
    // the last FrameStep copied.
    if (m_keyboard && TouchKeyboard::GetActive() == m_keyboard)
        TouchKeyboard::CloseActive(KeyboardStatus::Canceled);
    m_keyboard.reset();
}

} // namespace Engine
