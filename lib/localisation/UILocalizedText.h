#pragma once
// Widgets that follow the language: a text widget showing a text identifier (optionally
// through a format text), an image with one sprite per language, a language-choice button,
// and TextEx, the helper through which code sets a text by identifier.
#include "lib/localisation/StringLocalizer.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

#include <memory>
#include <string>
#include <vector>

namespace Vireo
{

class UILocalizedText : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UILocalizedText>& type);

    std::string m_textID;
    Engine::Weak<Engine::UIText> m_txtLocalized;
    bool m_isStarted { false };
    /// The face that was drawn before any language option chose one.
    std::optional<Engine::Language> m_fontOriginal;
    std::string m_szFormat;
    bool m_bRemoveNewLine { false };
    /// Set once code gave an identifier, so a later creation keeps it instead of the widget's text.
    bool m_bIdentifierSet { false };

    /// Stores the identifier and shows it in the current language (once started).
    void SetTextID(const std::string& szTextID);
    const std::string& GetTextID() const { return m_textID; }
    /// The text as it is shown for the current language.
    std::string LocalizedText() const;

protected:
    void CreationStep() override;
    void EnableStep() override;
    void StartStep() override;
    void DestructionStep() override;

private:
    void OnLanguage(StringLocalizer::LANGUAGE language);
    void Apply();
    void Show();
    EventEx::On<StringLocalizer::LANGUAGE> m_handler;
};

class UILocalizedImage : public Engine::Component
{
public:
    struct LocalImage
    {
        StringLocalizer::LANGUAGE m_eLanguage { StringLocalizer::NONE };
        std::shared_ptr<Engine::Sprite> m_sprite;
        StringLocalizer::LANGUAGE language() const { return m_eLanguage; }
        const std::shared_ptr<Engine::Sprite>& sprite() const { return m_sprite; }
        static void Describe(Engine::RecordBuilder<LocalImage>& record);
    };

    static void Describe(Engine::TypeBuilder<UILocalizedImage>& type);

    std::vector<LocalImage> m_lstLocalImages;
    std::shared_ptr<Engine::Sprite> m_spriteOriginal;
    Engine::Weak<Engine::UIImage> m_imgLocalized;
    bool m_isStarted { false };

protected:
    void CreationStep() override;
    void StartStep() override;
    void DestructionStep() override;

private:
    void OnLanguage(StringLocalizer::LANGUAGE language);
    void Apply();
    EventEx::On<StringLocalizer::LANGUAGE> m_handler;
};

class UIButtonLanguage : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UIButtonLanguage>& type);

    StringLocalizer::LANGUAGE m_language { StringLocalizer::ENGLISH };
    Engine::Weak<Engine::UIText> m_txtLanguage;
    Engine::Weak<Engine::Graphic> m_imgBackground;
    Engine::Color m_colSelected { 0, 0, 1, 1 };
    Engine::Color m_colNormal { 0.5f, 0.5f, 0.5f, 1 };

    void OnClick();

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    void OnLanguage(StringLocalizer::LANGUAGE language);
    void Refresh();
    EventEx::On<StringLocalizer::LANGUAGE> m_handler;
    Engine::EventList::ListenerId m_clickListener { 0 };
    Engine::Weak<Engine::Button> m_button;
};

class TextEx
{
public:
    static void SetLocalizedText(Engine::UIText* compText, const std::string& szTextID);
    static void SetLocalizedTextOneLine(Engine::UIText* compText, const std::string& szTextID);
    static void SetLocalizedTextFormat(Engine::UIText* compText, const std::string& szTextID,
                                       const std::string& szFormat);
    static void ClearText(Engine::UIText* compText);
    static std::string GetTextID(const Engine::UIText* compText);

private:
    static UILocalizedText* Localized(Engine::UIText* compText);
};

/// A two-language text (remote notices): Korean for Korean, English for every other language.
struct TextLanguage
{
    std::string kor;
    std::string eng;

    std::string GetText(int argLanguage) const;
    /// `argText` read as {"kor": ..., "eng": ...}; not such JSON: `argText` itself; a missing
    /// member: none.
    static std::optional<std::string> GetText(int argLang, const std::string& argText);
};

} // namespace Vireo
