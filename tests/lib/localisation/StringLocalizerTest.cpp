#include "lib/localisation/StringLocalizer.h"
#include "lib/localisation/UILocalizedText.h"

#include "support/LocalisationFixture.h"

#include <gtest/gtest.h>

using Vireo::StringLocalizer;
using Vireo::TextEx;
using Vireo::UILocalizedText;

namespace
{

class StringLocalizerTest : public PlumeTest::LocalisationFixture
{
};

} // namespace

TEST_F(StringLocalizerTest, FirstStartFollowsTheDeviceAndStoresTheResult)
{
    struct Case
    {
        const char* deviceLocale;
        StringLocalizer::LANGUAGE expected;
    };
    const Case cases[] {
        { "zh_TW.UTF-8", StringLocalizer::CHINESE_TRADITIONAL }, { "zh_CN.UTF-8", StringLocalizer::CHINESE_SIMPLIFIED },
        { "zh", StringLocalizer::ENGLISH },                      { "ja_JP.UTF-8", StringLocalizer::JAPANESE },
        { "ko_KR.UTF-8", StringLocalizer::KOREAN },              { "de_DE.UTF-8", StringLocalizer::ENGLISH },
    };
    for (const auto& c : cases)
    {
        Engine::Prefs::Store().DeleteAll();
        Engine::SetDeviceLocaleOverride(c.deviceLocale);
        EXPECT_EQ(StringLocalizer::currentLanguage(), c.expected);
        EXPECT_EQ(Engine::Prefs::Store().GetInt("PREFS_KEY_LANGUAGE", -1), int(c.expected));
        // Consulted only on the first read.
        Engine::SetDeviceLocaleOverride("ko_KR.UTF-8");
        EXPECT_EQ(StringLocalizer::currentLanguage(), c.expected);
    }
}

TEST_F(StringLocalizerTest, TraditionalChineseDeviceReadsItsColumn)
{
    Engine::SetDeviceLocaleOverride("zh_TW.UTF-8");
    MakeLocalizer(Table());
    EXPECT_EQ(StringLocalizer::GetLocalizedString("OK"), "確定");
    EXPECT_EQ(StringLocalizer::ColName(3), "TEXT_CHI_BUN");
}

TEST_F(StringLocalizerTest, LookupRules)
{
    MakeLocalizer(Table());
    EXPECT_EQ(StringLocalizer::GetLocalizedString("HELLO"), "Hello"); // first row of a key wins
    // A row without text in the current language shows its identifier, the same result as for a
    // row that does not exist.
    EXPECT_EQ(StringLocalizer::GetLocalizedString("EMPTY_EN"), "EMPTY_EN");
    // The identifier holds a backslash and an n as two characters; the result has a real line
    // break.
    EXPECT_EQ(StringLocalizer::GetLocalizedString("LINE\\nBREAK"), "LINE\nBREAK");
    EXPECT_EQ(StringLocalizer::GetLocalizedString("NO_SUCH_ROW"), "NO_SUCH_ROW");
}

TEST_F(StringLocalizerTest, NamesAndColumnsOutsideTheRange)
{
    // Out of range, a language name is empty, but a column name falls back to English so that a
    // lookup still has a column to read.
    EXPECT_EQ(StringLocalizer::GetLanguageName(5), "");
    EXPECT_EQ(StringLocalizer::GetLanguageName(-1), "");
    EXPECT_EQ(StringLocalizer::GetLanguageName(4), "日本語");
    EXPECT_EQ(StringLocalizer::ColName(-1), "TEXT_ENG");
    EXPECT_EQ(StringLocalizer::ColName(9), "TEXT_ENG");
}

TEST_F(StringLocalizerTest, SwitchingStoresRaisesOnceAndRelabelsEveryLiveText)
{
    MakeLocalizer(Table());
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* a = PlumeTest::MakeRect("A", canvas, {}, { 100, 40 })->AddComponent<Engine::UIText>();
    a->SetText("OK"); // a design-time identifier
    // Added after the text is set, so the component can take "OK" as its identifier; the Korean
    // check further down shows that it did.
    a->GetSceneObject()->AddComponent<UILocalizedText>();
    auto* b = PlumeTest::MakeRect("B", canvas, {}, { 100, 40 })->AddComponent<Engine::UIText>();
    // The format is a table row too and changes with the language: the same greeting is wrapped in
    // angle brackets, corner brackets or square brackets.
    TextEx::SetLocalizedTextFormat(b, "HELLO", "FORMAT");
    auto* hidden = PlumeTest::MakeRect("Hidden", canvas, {}, { 100, 40 });
    auto* c = hidden->AddComponent<Engine::UIText>();
    TextEx::SetLocalizedText(c, "OK");
    // Lets the new components run a frame while they are all active, before one of them is hidden.
    StepFrames(1);
    hidden->SetActive(false); // a disabled text still hears the switch
    EXPECT_EQ(a->GetText(), "OK");
    EXPECT_EQ(b->GetText(), "<Hello>");

    int raised = 0;
    // Held in a named variable because the same handler is needed again to remove it.
    Vireo::EventEx::On<StringLocalizer::LANGUAGE> counter([&raised](StringLocalizer::LANGUAGE) { ++raised; });
    StringLocalizer::onLanguage.Add(counter);
    StringLocalizer::currentLanguage(StringLocalizer::JAPANESE);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(a->GetText(), "OK");
    EXPECT_EQ(b->GetText(), "「こんにちは」");
    EXPECT_EQ(Engine::Prefs::Store().GetInt("PREFS_KEY_LANGUAGE"), StringLocalizer::JAPANESE);
    StringLocalizer::currentLanguage(StringLocalizer::KOREAN);
    EXPECT_EQ(a->GetText(), "확인");
    EXPECT_EQ(b->GetText(), "[안녕]");
    EXPECT_EQ(c->GetText(), "확인");
    // The same language again: nothing happens.
    StringLocalizer::currentLanguage(StringLocalizer::KOREAN);
    // One for Japanese and one for Korean; setting Korean a second time adds nothing.
    EXPECT_EQ(raised, 2);
    // The event is static and outlives the test, while the handler refers to a local counter, so
    // it has to be removed before the function returns.
    StringLocalizer::onLanguage.Delete(counter);
}

TEST_F(StringLocalizerTest, TextExKeepsFormatAndOneLineAcrossCalls)
{
    MakeLocalizer(Table());
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* text = PlumeTest::MakeRect("T", canvas, {}, { 100, 40 })->AddComponent<Engine::UIText>();
    TextEx::SetLocalizedTextOneLine(text, "LINE\\nBREAK");
    StepFrames(1);
    EXPECT_EQ(text->GetText(), "LINEBREAK");
    // The one-line setting from the earlier call stays with the widget, so a plain call still
    // drops the break. The identifier is kept in its raw form.
    TextEx::SetLocalizedText(text, "LINE\\nBREAK");
    EXPECT_EQ(text->GetText(), "LINEBREAK");
    EXPECT_EQ(TextEx::GetTextID(text), "LINE\\nBREAK");
    TextEx::ClearText(text);
    EXPECT_EQ(text->GetText(), "");
    EXPECT_EQ(TextEx::GetTextID(text), "");
    // Without a localised text component the widget is simply emptied.
    auto* plain = PlumeTest::MakeRect("P", canvas, {}, { 100, 40 })->AddComponent<Engine::UIText>();
    plain->SetText("x");
    TextEx::ClearText(plain);
    EXPECT_EQ(plain->GetText(), "");
    EXPECT_EQ(TextEx::GetTextID(plain), "");
}

TEST_F(StringLocalizerTest, FailedTableKeepsIdentifiersAndTheStoredChoice)
{
    StringLocalizer* localizer = MakeLocalizer(Table());
    // An empty table fails to parse, so the switch to Japanese cannot complete and the stored
    // language stays English.
    localizer->m_textAsset = std::make_shared<Engine::TextAsset>("");
    StringLocalizer::currentLanguage(StringLocalizer::JAPANESE);
    EXPECT_EQ(Engine::Prefs::Store().GetInt("PREFS_KEY_LANGUAGE"), StringLocalizer::ENGLISH);
    EXPECT_EQ(StringLocalizer::GetLocalizedString("OK"), "OK");
}

TEST_F(StringLocalizerTest, BannedWordsAreMaskedInAnyCaseAndInsideWords)
{
    // Each column lists the words of one language, and empty cells are skipped. The English column
    // also holds "***", which does not end up in the word list.
    MakeLocalizer(Table(), "TEXT_KOR,TEXT_ENG,TEXT_CHI_CAN,TEXT_CHI_BUN,TEXT_JAP\r\n바보,bad,笨蛋,笨蛋,ばか\r\n,***,,,\r\n");
    EXPECT_EQ(StringLocalizer::s_lstBannedWords, std::vector<std::string> { "bad" });
    // The mask is as long as the word it replaces, so "badge" keeps its last two letters.
    EXPECT_EQ(StringLocalizer::FilterBannedWord("Bad badge BAD"), "*** ***ge ***");
    EXPECT_EQ(StringLocalizer::FilterBannedWord("fine"), "fine");
    StringLocalizer::currentLanguage(StringLocalizer::KOREAN);
    // The switch has replaced the word list with the Korean column. The length counts characters
    // and not bytes: two syllables give two asterisks, although they take six bytes in UTF-8.
    EXPECT_EQ(StringLocalizer::FilterBannedWord("너 바보야"), "너 **야");
}

TEST(TextLanguageTest, PicksKoreanOrEnglish)
{
    // Text that is not JSON is taken as the message itself and returned unchanged for any
    // language.
    EXPECT_EQ(Vireo::TextLanguage::GetText(StringLocalizer::KOREAN, "not json"), "not json");
    EXPECT_EQ(Vireo::TextLanguage::GetText(StringLocalizer::KOREAN, R"({"kor":"공지","eng":"Notice"})"), "공지");
    EXPECT_EQ(Vireo::TextLanguage::GetText(StringLocalizer::JAPANESE, R"({"kor":"공지","eng":"Notice"})"), "Notice");
    // Only Korean reads the Korean member; others read the English one, and if that is absent
    // there is no value instead of a fallback to Korean.
    EXPECT_FALSE(Vireo::TextLanguage::GetText(StringLocalizer::ENGLISH, R"({"kor":"공지"})").has_value());
    Vireo::TextLanguage record { "가", "A" };
    EXPECT_EQ(record.GetText(StringLocalizer::CHINESE_SIMPLIFIED), "A");
}

TEST(DeviceLanguageTest, LocaleValues)
{
    using Engine::Language;
    const std::pair<const char*, std::optional<Language>> cases[] {
        { "zh_TW.UTF-8", Language::ChineseTraditional }, { "zh-Hant-HK", Language::ChineseTraditional },
        { "zh_CN.UTF-8", Language::ChineseSimplified },  { "zh", std::nullopt },
        { "ko_KR.UTF-8", Language::Korean },             { "ja_JP", Language::Japanese },
        { "de_DE.UTF-8", std::nullopt },                 { "C", std::nullopt },
        { "en_GB", Language::English },                  { "", std::nullopt },
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(Engine::LanguageOfLocale(locale), expected) << locale;
}

TEST(DeviceLanguageTest, TheTableGivesColumnsNamesAndFaces)
{
    // Every LANGUAGE value reads its own column, shows its own name and draws with its own face.
    for (int language = StringLocalizer::KOREAN; language <= StringLocalizer::JAPANESE; ++language)
    {
        const auto& info = Engine::kLanguages[size_t(language)];
        EXPECT_EQ(StringLocalizer::ColName(language), info.column);
        EXPECT_EQ(StringLocalizer::GetLanguageName(language), info.nativeName);
        EXPECT_EQ(Vireo::FontFor(StringLocalizer::LANGUAGE(language)), info.language);
        EXPECT_EQ(Engine::CanonicalLanguageCode(info.code), info.code);
    }
    EXPECT_EQ(StringLocalizer::ColName(7), "TEXT_ENG");
    EXPECT_EQ(StringLocalizer::GetLanguageName(-1), "");
    EXPECT_EQ(Vireo::FontFor(StringLocalizer::NONE), Engine::Language::English);
}
