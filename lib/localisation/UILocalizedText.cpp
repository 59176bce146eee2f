/*
 * Ties widgets to the current language by storing text identifiers, not finished texts, and
 * looking them up again at each redraw. TextEx finds or adds the UILocalizedText for a widget,
 * sets its options and then its identifier, which draws the text at once. On start, the three
 * widget components draw themselves first and then join StringLocalizer::onLanguage, whose calls
 * make them redraw; on destruction they leave it. A language button passes its own language to
 * StringLocalizer when clicked. TextLanguage stands apart and picks Korean or English from a text
 * that carries both.
 */
#include "lib/localisation/UILocalizedText.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiFields.h"

#include <nlohmann/json.hpp>

namespace Vireo
{

namespace
{

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with)
{
    // The search resumes after the inserted text, so a replacement that itself contains the
    // searched text is not expanded again and the loop ends.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

// ---- UILocalizedText

void UILocalizedText::Describe(Engine::TypeBuilder<UILocalizedText>& type)
{
    type.Name("Vireo.UILocalizedText")
        .Field("m_textID", &UILocalizedText::m_textID)
        .Field("m_txtLocalized", &UILocalizedText::m_txtLocalized)
        .Field("m_szFormat", &UILocalizedText::m_szFormat)
        .Field("m_bRemoveNewLine", &UILocalizedText::m_bRemoveNewLine);
}

// Without an assigned widget, the component takes the UIText of its own object. The widget's text
// becomes the identifier only if there is none yet and code has not set one, not even an empty
// one.
void UILocalizedText::CreationStep()
{
    if (!m_txtLocalized)
        m_txtLocalized = GetSceneObject()->GetComponent<Engine::UIText>();
    // A widget's design-time text is its identifier.
    if (m_textID.empty() && !m_bIdentifierSet)
        if (Engine::UIText* text = m_txtLocalized.Get())
            m_textID = text->GetText();
}

// A text turned on during a frame's steps starts only in the next frame, after this frame has
// drawn it: shown now, it never draws its identifier.
void UILocalizedText::EnableStep()
{
    if (!m_isStarted)
        Show();
}

void UILocalizedText::StartStep()
{
    // Must come before Apply, which draws nothing until this flag is set.
    m_isStarted = true;
    if (Engine::UISystem* ui = Engine::UISystem::Get(); ui && ui->GetFonts())
        m_fontOriginal = ui->GetFonts()->GetLanguage();
    Apply();
    m_handler = EventEx::On<StringLocalizer::LANGUAGE>(this, &UILocalizedText::OnLanguage, "OnLanguage");
    StringLocalizer::onLanguage.Add(m_handler);
}

void UILocalizedText::DestructionStep() { StringLocalizer::onLanguage.Delete(m_handler); }

void UILocalizedText::OnLanguage(StringLocalizer::LANGUAGE) { Apply(); }

void UILocalizedText::SetTextID(const std::string& szTextID)
{
    m_textID = szTextID;
    m_bIdentifierSet = true;
    // Shown at once even before the text starts (a popup filled while still hidden): whoever
    // set it may measure the widget in the same step, as a card fitted to its message does.
    Show();
}

// The format is an identifier too, looked up in the same language as the text. If it gives "Stage
// {0}" and the text is "Forest", the result is "Stage Forest".
std::string UILocalizedText::LocalizedText() const
{
    std::string text = StringLocalizer::GetLocalizedString(m_textID);
    if (!m_szFormat.empty())
        text = ReplaceAll(StringLocalizer::GetLocalizedString(m_szFormat), "{0}", text);
    // Done after the format is filled in, so line breaks from both parts go. No space takes their
    // place: "A", a line break and "B" become "AB".
    if (m_bRemoveNewLine)
        std::erase(text, '\n');
    return text;
}

void UILocalizedText::Apply()
{
    if (m_isStarted)
        Show();
}

// Draws whether or not the component has started; Apply adds that condition. With no widget
// nothing is drawn, but the identifier stays stored for a later call.
void UILocalizedText::Show()
{
    Engine::UIText* widget = m_txtLocalized.Get();
    if (!widget)
        return;
    widget->SetText(LocalizedText());
    // Faces are one per language for the whole UI (the text library draws every widget in
    // the current face), so the font step is the localiser's; nothing to restore per widget.
}

// ---- UILocalizedImage

void UILocalizedImage::LocalImage::Describe(Engine::RecordBuilder<LocalImage>& record)
{
    record.Field("m_eLanguage", &LocalImage::m_eLanguage).Field("m_sprite", &LocalImage::m_sprite);
}

void UILocalizedImage::Describe(Engine::TypeBuilder<UILocalizedImage>& type)
{
    type.Name("Vireo.UILocalizedImage")
        .Field("m_lstLocalImages", &UILocalizedImage::m_lstLocalImages)
        .Field("m_imgLocalized", &UILocalizedImage::m_imgLocalized);
}

void UILocalizedImage::CreationStep()
{
    if (!m_imgLocalized)
        m_imgLocalized = GetSceneObject()->GetComponent<Engine::UIImage>();
    // Kept before Apply replaces the sprite, as it is the picture for languages without one of
    // their own.
    if (Engine::UIImage* image = m_imgLocalized.Get())
        m_spriteOriginal = image->m_sprite;
}

void UILocalizedImage::StartStep()
{
    m_isStarted = true;
    Apply();
    m_handler = EventEx::On<StringLocalizer::LANGUAGE>(this, &UILocalizedImage::OnLanguage, "OnLanguage");
    StringLocalizer::onLanguage.Add(m_handler);
}

void UILocalizedImage::DestructionStep() { StringLocalizer::onLanguage.Delete(m_handler); }

void UILocalizedImage::OnLanguage(StringLocalizer::LANGUAGE) { Apply(); }

// Starts from the original sprite each time, not from the one now shown. Going from a language
// with its own sprite to one without therefore brings the original back.
void UILocalizedImage::Apply()
{
    Engine::UIImage* image = m_imgLocalized.Get();
    if (!m_isStarted || !image)
        return;
    StringLocalizer::LANGUAGE language = StringLocalizer::currentLanguage();
    std::shared_ptr<Engine::Sprite> sprite = m_spriteOriginal;
    for (const LocalImage& entry : m_lstLocalImages)
        if (entry.m_eLanguage == language)
        {
            // An entry without a sprite keeps the original. It still ends the search, so a second
            // entry for the same language is not looked at.
            if (entry.m_sprite)
                sprite = entry.m_sprite;
            break;
        }
    image->m_sprite = sprite;
}

// ---- UIButtonLanguage

void UIButtonLanguage::Describe(Engine::TypeBuilder<UIButtonLanguage>& type)
{
    type.Name("Vireo.UIButtonLanguage")
        .Field("m_language", &UIButtonLanguage::m_language)
        .Field("m_txtLanguage", &UIButtonLanguage::m_txtLanguage)
        .Field("m_imgBackground", &UIButtonLanguage::m_imgBackground)
        .Field("m_colSelected", &UIButtonLanguage::m_colSelected)
        .Field("m_colNormal", &UIButtonLanguage::m_colNormal)
        .Operation("OnClick", &UIButtonLanguage::OnClick);
}

void UIButtonLanguage::StartStep()
{
    // The label names the button's own language, so it is set once and does not change with the
    // current one.
    if (Engine::UIText* label = m_txtLanguage.Get())
        label->SetText(StringLocalizer::GetLanguageName(m_language));
    Refresh();
    m_handler = EventEx::On<StringLocalizer::LANGUAGE>(this, &UIButtonLanguage::OnLanguage, "OnLanguage");
    StringLocalizer::onLanguage.Add(m_handler);
    if (Engine::Button* button = GetSceneObject()->GetComponent<Engine::Button>())
    {
        m_button = button;
        // The listener holds a weak reference, so a click that arrives after this component is
        // gone does nothing.
        Engine::Weak<UIButtonLanguage> self(this);
        m_clickListener = button->m_onClick.AddListener([self] {
            if (UIButtonLanguage* target = self.Get())
                target->OnClick();
        });
    }
}

void UIButtonLanguage::DestructionStep()
{
    StringLocalizer::onLanguage.Delete(m_handler);
    if (Engine::Button* button = m_button.Get())
        button->m_onClick.RemoveListener(m_clickListener);
}

void UIButtonLanguage::OnLanguage(StringLocalizer::LANGUAGE) { Refresh(); }

// Runs on start and on each language event, so the button that loses the selection returns to its
// normal colour as well.
void UIButtonLanguage::Refresh()
{
    if (Engine::Graphic* background = m_imgBackground.Get())
        background->m_color = m_language == StringLocalizer::currentLanguage() ? m_colSelected : m_colNormal;
}

// Does not recolour the button; that happens in Refresh when the language event arrives.
void UIButtonLanguage::OnClick() { StringLocalizer::currentLanguage(m_language); }

// ---- TextEx

UILocalizedText* TextEx::Localized(Engine::UIText* compText)
{
    if (!compText)
        return nullptr;
    Engine::SceneObject* object = compText->GetSceneObject();
    // A component with no widget assigned also counts as this text's, because CreationStep would
    // give it the UIText of the same object. This avoids adding a second component to the object.
    for (UILocalizedText* existing : object->GetComponents<UILocalizedText>())
        if (existing->m_txtLocalized.Get() == compText || !existing->m_txtLocalized)
            return existing;
    UILocalizedText* added = object->AddComponent<UILocalizedText>();
    added->m_txtLocalized = compText;
    // A text set from code has no design-time identifier.
    added->m_textID.clear();
    added->m_bIdentifierSet = true;
    return added;
}

void TextEx::SetLocalizedText(Engine::UIText* compText, const std::string& szTextID)
{
    if (UILocalizedText* localized = Localized(compText))
        localized->SetTextID(szTextID);
}

void TextEx::SetLocalizedTextOneLine(Engine::UIText* compText, const std::string& szTextID)
{
    if (UILocalizedText* localized = Localized(compText))
    {
        // Set before SetTextID, which draws at once and would otherwise show the line breaks.
        localized->m_bRemoveNewLine = true;
        localized->SetTextID(szTextID);
    }
}

void TextEx::SetLocalizedTextFormat(Engine::UIText* compText, const std::string& szTextID, const std::string& szFormat)
{
    if (UILocalizedText* localized = Localized(compText))
    {
        // Set before the identifier for the same reason. The format stays on the component and
        // also applies to identifiers set later through SetLocalizedText.
        localized->m_szFormat = szFormat;
        localized->SetTextID(szTextID);
    }
}

void TextEx::ClearText(Engine::UIText* compText)
{
    if (!compText)
        return;
    // Clearing goes through the component if there is one. Emptying only the widget would let the
    // next language event write the old identifier's text back.
    for (UILocalizedText* existing : compText->GetSceneObject()->GetComponents<UILocalizedText>())
        if (existing->m_txtLocalized.Get() == compText || !existing->m_txtLocalized)
        {
            existing->SetTextID("");
            return;
        }
    compText->SetText("");
}

// Gives an empty string for a null widget and for one that no UILocalizedText serves, so plain
// text set directly on a widget is not returned.
std::string TextEx::GetTextID(const Engine::UIText* compText)
{
    if (!compText)
        return {};
    for (UILocalizedText* existing : compText->GetSceneObject()->GetComponents<UILocalizedText>())
        if (existing->m_txtLocalized.Get() == compText || !existing->m_txtLocalized)
            return existing->m_textID;
    return {};
}

// ---- TextLanguage

std::string TextLanguage::GetText(int argLanguage) const { return argLanguage == StringLocalizer::KOREAN ? kor : eng; }

std::optional<std::string> TextLanguage::GetText(int argLang, const std::string& argText)
{
    // With exceptions turned off, a parse failure gives a discarded value. Plain text such as
    // Hello is returned unchanged, and so is valid JSON that is not an object, such as 42.
    nlohmann::json json = nlohmann::json::parse(argText, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return argText;
    const char* member = argLang == StringLocalizer::KOREAN ? "kor" : "eng";
    auto it = json.find(member);
    // For English, an object holding only "kor" gives no value rather than the Korean text. A
    // member that is not a string counts as missing.
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

} // namespace Vireo
