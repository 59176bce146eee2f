#pragma once
// A fresh world with an in-memory preference store, a chosen device language and, on request,
// a string localiser over a small table.
#include "lib/localisation/StringLocalizer.h"
#include "platform/system/Language.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "support/UiTestSupport.h"

#include <memory>
#include <string>

namespace PlumeTest
{

class LocalisationFixture : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        m_previousStore = Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefsStore>());
        Engine::SetDeviceLocaleOverride("en_GB.UTF-8");
    }
    void TearDown() override
    {
        UiFixture::TearDown();
        Engine::SetDeviceLocaleOverride({});
        Engine::Prefs::SetStore(std::move(m_previousStore));
    }

    /// A localiser object holding `table` (and `banned`), created (and so loaded) at once.
    Vireo::StringLocalizer* MakeLocalizer(const std::string& table, const std::string& banned = {})
    {
        auto* object = Engine::SceneObject::Create("StringLocalizer");
        object->SetActive(false);
        auto* localizer = object->AddComponent<Vireo::StringLocalizer>();
        localizer->m_textAsset = std::make_shared<Engine::TextAsset>(table);
        if (!banned.empty())
            localizer->m_textBannedWord = std::make_shared<Engine::TextAsset>(banned);
        object->SetActive(true);
        return localizer;
    }

    static std::string Table()
    {
        return "KEY_TEXT,TEXT_KOR,TEXT_ENG,TEXT_CHI_CAN,TEXT_CHI_BUN,TEXT_JAP\r\n"
               "OK,확인,OK,确定,確定,OK\r\n"
               "HELLO,안녕,Hello,你好,你好,こんにちは\r\n"
               "EMPTY_EN,비어,,空,空,空\r\n"
               "LINE\\nBREAK,,,,,\r\n"
               "HELLO,두번째,Second,第二,第二,二番目\r\n"
               "FORMAT,[{0}],<{0}>,({0}),({0}),「{0}」\r\n";
    }

    std::unique_ptr<Engine::PrefsStore> m_previousStore;
};

} // namespace PlumeTest
