// Every text fits the widget that shows it, in each language, on the reference screen: laid out
// at the widget's width and size in the home scene, it takes no more lines than the widget has
// room for and no line runs past its sides. Widgets with a fixed identifier are checked with it;
// widgets that code fills (popup messages, cell names, the wardrobe's titles) with every text
// that can go there.
#include "game/screens/UIHome.h"
#include "lib/localisation/StringLocalizer.h"
#include "lib/localisation/UILocalizedText.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

#include "support/DemoAppFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <string_view>

namespace fs = std::filesystem;

namespace
{

// Puts texts into live widgets and compares the size each one asks for with the size of its
// rectangle, once per language. The texts come from the scene's localised widgets, from popup
// calls found by scanning the C++ sources, from the scene and catalogue JSON, and from a few keys
// written out in the test. Keys are localised only after the app has started in the chosen
// language. The test then opens the bag, the shop and the wardrobe in turn, each before measuring
// the widgets inside it. Minimum counts keep an empty search from passing unnoticed.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Changes the first occurrence only and returns the text as it was when `from` is absent, so a
// translation without the placeholder is measured unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    if (auto at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

/// The message identifiers code passes to a popup of `popup` ("Okay", "YesNo"), read from the
/// game's sources so a new message is checked without touching this test.
std::set<std::string> PopupMessagesInCode(const std::string& popup)
{
    // A call: NAME ( "popup" , args... ; and the upper-case literals among its arguments.
    auto skipSpace = [](const std::string& code, size_t at) {
        // The cast matters: isspace is undefined for negative values, which a plain char can hold
        // for bytes of non-ASCII text in the sources.
        while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at])))
            ++at;
        return at;
    };
    auto upperLiterals = [](std::string_view args, std::set<std::string>& keys) {
        for (size_t open = args.find('"'); open != std::string_view::npos; open = args.find('"', open + 1))
        {
            size_t close = args.find('"', open + 1);
            if (close == std::string_view::npos)
                return;
            std::string_view text = args.substr(open + 1, close - open - 1);
            // Capitals, digits and underscores with a capital first make a key: "SAVE_FAILED" is
            // kept, while "Okay", "2X" and an empty literal are not.
            bool key = !text.empty() && text[0] >= 'A' && text[0] <= 'Z' &&
                       std::all_of(text.begin(), text.end(),
                                   [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
            if (key)
                keys.emplace(text);
            // Resuming from the closing quote keeps the quotes paired; otherwise the code between
            // two literals would be read as a literal itself.
            open = close;
        }
    };
    std::set<std::string> keys;
    const std::string quoted = "\"" + popup + "\"";
    for (const char* folder : { "game", "lib" })
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(PLUME_SOURCE_DIR) / folder))
        {
            if (entry.path().extension() != ".cpp")
                continue;
            std::string code = ReadText(entry.path());
            for (const char* name : { "ShowOkay", "ShowYesNo", "ShowItemQuestion", "ShowPopup", "s_showGlobalPopup" })
                for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1))
                {
                    // The name must be followed by an opening bracket, so a longer identifier that
                    // merely begins with it is dropped here. White space is skipped between
                    // tokens, which lets a call broken over several lines match too.
                    size_t p = skipSpace(code, at + std::strlen(name));
                    if (p >= code.size() || code[p] != '(')
                        continue;
                    p = skipSpace(code, p + 1);
                    // Comparing at the very end of the file is allowed and simply finds no match,
                    // so p needs no range check here.
                    if (code.compare(p, quoted.size(), quoted) != 0)
                        continue;
                    p = skipSpace(code, p + quoted.size());
                    if (p >= code.size() || code[p] != ',')
                        continue;
                    // Reading on to the semicolon takes in nested expressions: an argument such as
                    // ok ? "SAVED" : "FAILED" yields both keys. Without a semicolon the rest of
                    // the file is scanned.
                    size_t end = code.find(';', p);
                    upperLiterals(std::string_view(code).substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1),
                                  keys);
                }
        }
    return keys;
}

struct Language
{
    const char* code;
};

// GoogleTest prints the parameter through this operator, so a failure names the language code
// instead of showing raw bytes.
std::ostream& operator<<(std::ostream& out, const Language& language) { return out << language.code; }

class TextFitTest : public PlumeTest::DemoAppFixture, public ::testing::WithParamInterface<Language>
{
protected:
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_app->Frame();
    }
    // Raises the button's click event directly, with no pointer involved, then runs 20 frames so
    // the screen can react before the next lookup. A failed assertion here ends only this helper,
    // not the calling test.
    void Click(const std::string& path)
    {
        Engine::SceneObject* object = Engine::FindObject(path);
        ASSERT_TRUE(object) << path;
        Engine::Button* button = object->GetComponent<Engine::Button>();
        ASSERT_TRUE(button) << path;
        button->m_onClick.Raise();
        Frames(20);
    }
    static std::string Localize(const std::string& key) { return Vireo::StringLocalizer::GetLocalizedString(key); }

    /// Lays `text` out in `widget` and records a failure when it does not fit.
    void ExpectFits(Engine::UIText* widget, const std::string& text, const std::string& where)
    {
        Engine::UIRect* rect = widget->GetRect();
        ASSERT_TRUE(rect) << where;
        // The widget's own text is put back right after measuring, with no frame in between, so a
        // trial text is never drawn and later steps find the scene as it was.
        std::string shown = widget->GetText();
        widget->SetText(text);
        Engine::Vec2 need = widget->GetPreferredSize();
        widget->SetText(shown);
        Engine::Vec2 room = rect->GetSize();
        ++m_checked;
        // Half a unit of slack for rounding to whole pixels.
        EXPECT_LE(need.y, room.y + 0.5f) << where << ": \"" << text << "\" needs " << need.y << " units of height, the widget has "
                                         << room.y << " (" << widget->m_fontSize << " pt text)";
        EXPECT_LE(need.x, room.x + 0.5f) << where << ": \"" << text << "\" needs " << need.x << " units of width, the widget has "
                                         << room.x;
    }
    // A single widget stands for all places that show these texts. It must exist when this is
    // called, so the panel that holds it is opened first.
    void ExpectFitsAt(const std::string& path, const std::vector<std::string>& texts)
    {
        Engine::SceneObject* object = Engine::FindObject(path);
        ASSERT_TRUE(object) << path;
        Engine::UIText* widget = object->GetComponent<Engine::UIText>();
        ASSERT_TRUE(widget) << path;
        for (const auto& text : texts)
            ExpectFits(widget, text, path);
    }

    /// Every widget with a localised identifier, shown or not, with the text of that identifier.
    void CheckLocalisedWidgets(Engine::SceneObject* object, const std::string& path)
    {
        std::string here = path.empty() ? object->GetName() : path + "/" + object->GetName();
        Engine::UIText* widget = object->GetComponent<Engine::UIText>();
        auto* localised = object->GetComponent<Vireo::UILocalizedText>();
        if (widget && localised)
        {
            // With no identifier set, the widget's current text is taken as the key. Whatever the
            // key's source, one missing from the string table is skipped, so a plain "12" typed
            // into the scene is not checked.
            std::string id = localised->GetTextID().empty() ? widget->GetText() : localised->GetTextID();
            if (Vireo::StringLocalizer::s_dicLocalStrings.contains(id))
                ExpectFits(widget, localised->GetTextID().empty() ? Localize(id) : localised->LocalizedText(), here);
        }
        for (Engine::SceneObject* child : object->GetChildren())
            CheckLocalisedWidgets(child, here);
    }

    // The names are localised as they are read, so this must run after the app has started in the
    // language under test.
    std::vector<std::string> ModelNames() const
    {
        auto catalogue = nlohmann::json::parse(
            ReadText(fs::path(PLUME_SOURCE_DIR) / "content/resources/catalogue/CharacterParts.json"));
        std::vector<std::string> names;
        for (const auto& model : catalogue["models"])
            names.push_back(Localize(model["name"].get<std::string>()));
        return names;
    }

    int m_checked { 0 };
};

TEST_P(TextFitTest, EveryTextFitsItsWidget)
{
    // Set before StartDemo, which is where the run options are needed; the texts measured below
    // depend on this language.
    m_configure = [](Engine::RunOptions& options) { options.language = GetParam().code; };
    ASSERT_TRUE(StartDemo("", 720, 1280, "home"));
    Frames(150); // the title fades, the first notice shows

    for (Engine::SceneObject* root : Engine::GetRootObjects())
        CheckLocalisedWidgets(root, "");
    // Read before the popup checks add to the same counter, so the minimum applies to the
    // localised widgets alone.
    EXPECT_GT(m_checked, 20) << "the home scene's localised widgets were not found";

    // Popups that code fills.
    const std::string popups = "Global/GlobalPopups/";
    std::vector<std::string> okay, yesNo;
    for (const auto& key : PopupMessagesInCode("Okay"))
        okay.push_back(Localize(key));
    for (const auto& key : PopupMessagesInCode("YesNo"))
        yesNo.push_back(Localize(key));
    // If the source scan stopped matching, both lists would be empty and the popup checks would
    // pass without measuring anything.
    EXPECT_GE(okay.size(), 5u);
    EXPECT_GE(yesNo.size(), 2u);
    ExpectFitsAt(popups + "Okay/Popup/Panel/Message", okay);
    ExpectFitsAt(popups + "YesNo/Popup/Panel/Message", yesNo);

    // The one-time notices, as the scene lists them.
    auto scene = nlohmann::json::parse(ReadText(fs::path(PLUME_SOURCE_DIR) / "content/resources/home.scene.json"));
    std::vector<std::string> titles, messages;
    // A std::function because the lambda calls itself, which it could not do through an auto
    // variable. It visits the whole JSON tree, so notices are found at whatever depth they are
    // nested.
    std::function<void(const nlohmann::json&)> notices = [&](const nlohmann::json& node) {
        if (node.is_object())
        {
            if (node.contains("m_szTitle") && node.contains("m_szMessage"))
            {
                titles.push_back(Localize(node["m_szTitle"].get<std::string>()));
                messages.push_back(Localize(node["m_szMessage"].get<std::string>()));
            }
            for (const auto& [key, value] : node.items())
                notices(value);
        }
        else if (node.is_array())
            for (const auto& value : node)
                notices(value);
    };
    notices(scene);
    EXPECT_GE(titles.size(), 3u);
    ExpectFitsAt(popups + "Disposable/Popup/Panel/Title", titles);
    ExpectFitsAt(popups + "Disposable/Popup/Panel/Message", messages);
    // The same Ok button is raised three times, with the 20 frames of Click after each, before the
    // bag is opened.
    for (int i = 0; i < 3; ++i)
        Click(popups + "Disposable/Popup/Panel/Ok");

    // Every model's name in a bag cell and in a shop cell, and the purchase question with it.
    const std::vector<std::string> models = ModelNames();
    Click("UI/SafeArea/Home/Panel/Dock/Bag");
    ExpectFitsAt("UI/SafeArea/Bag/Panel/Drawer/Sheet/Grid/Content/CellBag/Name", models);
    Click("UI/SafeArea/Bag/Panel/Home");
    Click("UI/SafeArea/Home/Panel/Dock/Shop");
    std::vector<std::string> shopNames = models, questions;
    for (const char* key : { "SHOP_ITEM_DYE", "SHOP_ITEM_GIFT", "SHOP_ITEM_EMPTY" })
        shopNames.push_back(Localize(key));
    // Each name is put into the translated question before measuring, since word order and line
    // breaks depend on the whole sentence: "Buy {0}?" becomes "Buy Kite?".
    for (const auto& name : models)
        questions.push_back(Replace(Localize("CONFIRM_PURCHASE_ITEM_A0"), "{0}", name));
    ExpectFitsAt("UI/SafeArea/Shop/Panel/Sheet/Grid/Content/CellShop/Name", shopNames);
    ExpectFitsAt("UI/SafeArea/Shop/Panel/Confirm/Card/Message", questions);
    Click("UI/SafeArea/Shop/Panel/Home");

    // The wardrobe's title and its Recovered button, in both of their states.
    Click("UI/SafeArea/Home/Panel/Dock/Wardrobe");
    ExpectFitsAt("UI/SafeArea/Wardrobe/Panel/Sheet/Title",
                 { Localize("WARDROBE_TITLE"), Localize("WARDROBE_RECOVERED_TITLE") });
    // Both lookups are conditions rather than assertions, so a scene without this label skips its
    // two checks.
    if (Engine::SceneObject* recovered = Engine::FindObject("UI/SafeArea/Wardrobe/Panel/Sheet/Recovered/Label"))
        if (Engine::UIText* widget = recovered->GetComponent<Engine::UIText>())
        {
            ExpectFits(widget, Replace(Localize("WARDROBE_RECOVERED"), "{0}", "98"), "Recovered");
            ExpectFits(widget, Localize("WARDROBE_BACK_TO_SLOTS"), "Recovered");
        }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest,
                         ::testing::Values(Language { "ko" }, Language { "en" }, Language { "zh-Hans" },
                                           Language { "zh-Hant" }, Language { "ja" }),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "zh-Hans" becomes "zhHans"; the five names stay
                             // distinct.
                             std::string name = info.param.code;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
