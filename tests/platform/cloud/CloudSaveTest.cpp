#include "platform/cloud/CloudSave.h"
#include "platform/cloud/none/NoCloudSave.h"
#include "platform/cloud/scripted/ScriptedCloudSave.h"

#include <gtest/gtest.h>

namespace
{

TEST(CloudSaveTest, NoCloudServiceNeverSignsInAndFailsTransfers)
{
    Engine::NoCloudSave cloud;
    std::vector<std::string> events;
    cloud.AddInitializeComplete([&] { events.push_back("initialized"); });
    cloud.AddLoadComplete([&](bool ok) { events.push_back(ok ? "loaded" : "load failed"); });
    cloud.AddSaveComplete([&](bool ok) { events.push_back(ok ? "saved" : "save failed"); });
    auto text = cloud.DeclareString("userData", Engine::CloudMergeRule::Latest, "");
    EXPECT_EQ(text, cloud.DeclareString("userData", Engine::CloudMergeRule::Latest, "")) << "declared once";
    cloud.Initialize(true, true, true);
    cloud.Upload();
    cloud.Download();
    EXPECT_FALSE(cloud.IsSignedIn());
    EXPECT_EQ((std::vector<std::string> { "initialized", "save failed", "load failed" }), events);
}

TEST(CloudSaveTest, CurrenciesRefuseNegativeValuesUnlessAllowed)
{
    Engine::NoCloudSave cloud;
    cloud.DeclareCurrency("cloudGem", 0, false);
    cloud.DeclareCurrency("debt", 0, true);
    cloud.SetCurrency("cloudGem", -5);
    cloud.SetCurrency("debt", -5);
    EXPECT_EQ(0, cloud.GetCurrency("cloudGem"));
    EXPECT_EQ(-5, cloud.GetCurrency("debt"));
    EXPECT_EQ(0, cloud.GetCurrency("undeclared"));
}

TEST(CloudSaveTest, AHandlerMayDetachItselfWhileRaised)
{
    Engine::ScriptedCloudSave cloud;
    int first = 0, second = 0;
    Engine::CloudHandlerId id = 0;
    id = cloud.AddInitializeComplete([&] {
        ++first;
        cloud.RemoveHandler(id);
    });
    cloud.AddInitializeComplete([&] { ++second; });
    cloud.Initialize(true, false, true);
    cloud.Initialize(true, false, true);
    EXPECT_EQ(1, first);
    EXPECT_EQ(2, second);
    EXPECT_FALSE(cloud.initializeArgs[1]);
}

TEST(CloudSaveTest, ScriptedLoadAndUploadMoveValuesBetweenTheSides)
{
    Engine::ScriptedCloudSave cloud;
    auto slot = cloud.DeclareString("saveData000", Engine::CloudMergeRule::Latest, "");
    auto check = cloud.DeclareInt("cloudPopupCheckNo", Engine::CloudMergeRule::Highest, 0);
    cloud.DeclareCurrency("cloudGem", 0, false);
    cloud.cloudStrings["saveData000"] = "cloud text";
    cloud.cloudInts["cloudPopupCheckNo"] = 4;
    cloud.cloudInts["cloudGem"] = 30;
    cloud.CompleteLoad(false);
    EXPECT_EQ("", slot->value()) << "a failed load changes nothing";
    cloud.CompleteLoad(true);
    EXPECT_EQ("cloud text", slot->value());
    EXPECT_EQ(4, check->value());
    EXPECT_EQ(30, cloud.GetCurrency("cloudGem"));
    slot->SetValue("device text");
    cloud.SetCurrency("cloudGem", 12);
    cloud.CompleteUpload(true);
    EXPECT_EQ("device text", cloud.cloudStrings["saveData000"]);
    EXPECT_EQ(12, cloud.cloudInts["cloudGem"]);
}

TEST(CloudSaveTest, TheDefaultServiceIsNoCloudService)
{
    Engine::CloudSave::SetService(nullptr);
    EXPECT_NE(nullptr, dynamic_cast<Engine::NoCloudSave*>(&Engine::CloudSave::Get()));
}

} // namespace
