/*
 * Checks how assets are found, loaded, shared and released by a manager that works on top of a
 * bundle manager. Names listed in a table come from bundles, and other names from the built-in
 * resources. A typical test brings both managers up, starts an asynchronous request, steps frames
 * until it ends, and then looks at the object, the error text and the bundles' reference counts.
 * Tests of the table itself feed it JSON directly, without starting a manager. The last fixture
 * runs the same start-up on the application's own streaming content.
 */
#include "tests/lib/assets/AssetsFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Vireo::AssetManager;
using Vireo::BundleManager;
using Vireo::ManagedAsset;

class AssetManagerTest : public PlumeTest::AssetsFixture
{
protected:
    // Gives -1 for a bundle that has no entry, so an unknown bundle differs from a known one with
    // no references left.
    static int Counter(const std::string& bundle)
    {
        auto managed = BundleManager::ManagedBundle::Find(bundle);
        return managed ? managed->referenceCounter() : -1;
    }
    template <typename T>
    bool Finish(const std::shared_ptr<Vireo::AssetRequest<T>>& request)
    {
        // Reports that the request ended, not that it succeeded; callers still have to check its
        // error and asset.
        return StepUntil([&] { return request->isDone(); });
    }
};

TEST_F(AssetManagerTest, StartUpReadsTheAssetTableThenLoadsFromBundlesAndResources)
{
    ASSERT_TRUE(InitAssetLayer());
    ASSERT_TRUE(AssetManager::isInitialized()) << AssetManager::error();
    EXPECT_FLOAT_EQ(AssetManager::downloadingAssetInfoProgress(), 1.0f);
    EXPECT_EQ(Counter(AssetManager::AssetInfo::BUNDLE_NAME), 1) << "the table's bundle reference stays taken";

    // A listed name: asynchronously from its bundle (sync needs the bundle loaded or cached).
    auto request = AssetManager::LoadAssetAsync<Engine::TextAsset>("y/two");
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->error(), "");
    ASSERT_NE(request->asset(), nullptr);
    EXPECT_EQ(request->asset()->GetText(), "y two");
    EXPECT_EQ(Counter("Y"), 1);
    // Nothing asked for X by name: loading from Y takes a reference on it as well.
    EXPECT_EQ(Counter("X"), 1);
    EXPECT_EQ(AssetManager::LoadAsset<Engine::TextAsset>("y/two"), request->asset()) << "the same object again";
    EXPECT_EQ(Counter("Y"), 1) << "a held object is not loaded again";

    // Any other name: from the built-in resources, registered under the full name.
    auto panel = AssetManager::LoadAsset<Engine::TextAsset>("ui/Panel.asset");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetText(), "panel text");
    auto entry = ManagedAsset::Find("ui/Panel.asset");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->type, AssetManager::TYPE::RESOURCE);
    // The entry's key keeps the extension, but the resource is looked up without it:
    // "ui/Panel.asset" becomes "ui/Panel".
    EXPECT_EQ(static_cast<Vireo::ManagedAssetFromResource&>(*entry).resourceName, "ui/Panel");
    // The search accepts a part of a managed name, and no match gives an empty string.
    EXPECT_EQ(ManagedAsset::FindBundleName("deep"), "Y");
    EXPECT_EQ(ManagedAsset::FindBundleName("nothing-like-it"), "");
}

TEST_F(AssetManagerTest, FindBundleNameWalksTheTableInItsOwnOrder)
{
    // Alphabetical order would find "alpha/hat" first; the table lists "zeta/hat" first. A
    // replaced row keeps its place.
    Vireo::ManagedAssetFromBundle::LoadFromJson(R"({
        "r1": {"bundleName": "first", "assetPath": "z/hat", "managedName": "zeta/hat"},
        "r2": {"bundleName": "second", "assetPath": "a/hat", "managedName": "alpha/hat"},
        "r3": {"bundleName": "third", "assetPath": "z/hat", "managedName": "zeta/hat"}})");
    // Row r3 has the same managed name as r1 and replaces it in first place. The walk therefore
    // meets "zeta/hat", now in bundle "third", before "alpha/hat".
    EXPECT_EQ(ManagedAsset::FindBundleName("hat"), "third");
    EXPECT_EQ(ManagedAsset::FindBundleName("alpha"), "second");
    ManagedAsset::ClearManagedAssets();
    EXPECT_EQ(ManagedAsset::FindBundleName("hat"), "");
}

TEST_F(AssetManagerTest, UnloadReturnsTheBundleReferenceAndTheNextLoadTakesANewOne)
{
    ASSERT_TRUE(InitAssetLayer());
    auto request = AssetManager::LoadAssetAsync<Engine::TextAsset>("b/main");
    ASSERT_TRUE(Finish(request));
    auto first = request->asset();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Counter("bundle"), 1);
    AssetManager::Unload("b/main");
    // Zero and not -1: the bundle's entry stays known after its last reference is returned.
    EXPECT_EQ(Counter("bundle"), 0);
    // The reference on X, taken along with the bundle, is returned by the same Unload.
    EXPECT_EQ(Counter("X"), 0);
    EXPECT_EQ(first->GetText(), "bundle main") << "callers keep what they hold";
    // Now cached: the synchronous path works and takes a new reference.
    auto again = AssetManager::LoadAsset<Engine::TextAsset>("b/main");
    ASSERT_NE(again, nullptr);
    // The first object is still held here, so a new one cannot have the same address, and the
    // difference proves a fresh load.
    EXPECT_NE(again, first);
    EXPECT_EQ(Counter("bundle"), 1);

    Engine::LogCapture capture;
    AssetManager::Unload("never/loaded.thing");
    EXPECT_NE(ManagedAsset::Find("never/loaded.thing"), nullptr) << "registers a resource entry, nothing else";
    EXPECT_FALSE(capture.Contains("failed", Engine::LogLevel::Error));
}

TEST_F(AssetManagerTest, TwoAsyncRequestsInOneFrameShareOneLoad)
{
    ASSERT_TRUE(InitAssetLayer());
    auto a = AssetManager::LoadAssetAsync<Engine::TextAsset>("big/payload");
    auto b = AssetManager::LoadAssetAsync<Engine::TextAsset>("big/payload");
    EXPECT_FALSE(a->isDone());
    EXPECT_EQ(Counter("big"), 1) << "one load per entry";
    EXPECT_EQ(Vireo::ManagedAssetFromBundle::PendingCount(), 1u);
    // Waiting for either request stops at the first frame in which one ends. The next check then
    // proves that the other ended in that same frame; waiting for both would hide a delay.
    ASSERT_TRUE(StepUntil([&] { return a->isDone() || b->isDone(); }));
    EXPECT_TRUE(a->isDone() && b->isDone()) << "both complete in the same frame";
    ASSERT_NE(a->asset(), nullptr) << a->error();
    EXPECT_EQ(a->asset(), b->asset());
    EXPECT_FLOAT_EQ(a->progress(), 1.0f);
    EXPECT_EQ(m_server->CountRequests(BundlePath("big")), 1u);
}

TEST_F(AssetManagerTest, ProgressIsSevenTenthsBundleThenThreeTenthsAsset)
{
    ASSERT_TRUE(InitAssetLayer());
    // The stall keeps the download from finishing, so that the bundle stage can be observed at a
    // steady value.
    m_server->SetStalled(BundlePath("big"));
    auto request = AssetManager::LoadAssetAsync<Engine::TextAsset>("big/payload");
    EXPECT_FLOAT_EQ(request->progress(), 0.0f) << "nothing fetched yet";
    auto bundle = BundleManager::ManagedBundle::Find("big");
    // Every frame of the bundle stage shows 0.7 of the bundle's own progress.
    std::vector<float> seen;
    ASSERT_TRUE(StepUntil([&] {
        // The 0.7 relation is checked only while the bundle is loading, because afterwards the
        // asset stage adds its own share.
        if (!bundle->isLoadComplete())
        {
            EXPECT_FLOAT_EQ(request->progress(), 0.7f * bundle->downloadProgress());
            seen.push_back(request->progress());
        }
        return bundle->downloadProgress() > 0.4f;
    }));
    // The wait may stop anywhere above 0.4; one more frame brings the download to the half at
    // which it is held.
    Engine::Step();
    const float half = bundle->downloadProgress();
    EXPECT_NEAR(half, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(request->progress(), 0.7f * half); // about 0.35
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    m_server->ReleaseStalled();
    ASSERT_TRUE(StepUntil([&] {
        // Values are appended to those of the first wait, so the order check below also covers the
        // step from the bundle stage to the asset stage.
        seen.push_back(request->progress());
        EXPECT_LE(request->progress(), 1.0f);
        return request->isDone();
    }));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress never moves back";
    EXPECT_FLOAT_EQ(request->progress(), 1.0f) << "0.7 for the bundle plus 0.3 for the finished asset";
    EXPECT_EQ(request->error(), "");
    ASSERT_NE(request->asset(), nullptr);

    // A second request for the loaded asset shares the entry: a full share at once.
    auto again = AssetManager::LoadAssetAsync<Engine::TextAsset>("big/payload");
    EXPECT_FLOAT_EQ(again->progress(), 1.0f) << "the entry holds the object already";
}

/// An asset load that ends only when the test says so, reporting the progress it is given.
class HeldLoad final : public Engine::AssetLoadOperation
{
public:
    float share { 0 };
    bool done { false };
    int polls { 0 };
    std::shared_ptr<Engine::Object> object;

    bool IsDone() override
    {
        // Counted here because asking whether the load is done is how the manager polls it.
        ++polls;
        return done;
    }
    float GetProgress() override { return done ? 1.0f : share; }
    // The object stays hidden until done is set, so done with a null object plays a load that
    // failed.
    std::shared_ptr<Engine::Object> GetAsset() override { return done ? object : nullptr; }
    const std::string& GetError() const override { return m_error; }

private:
    // Stays empty in every case, so the failure tested below is recognised by the missing object
    // and not by an error text.
    std::string m_error;
};

TEST_F(AssetManagerTest, AnAssetStageOfSeveralFramesAddsItsShareOfThreeTenths)
{
    ASSERT_TRUE(InitAssetLayer());
    std::vector<std::shared_ptr<HeldLoad>> loads;
    Vireo::ManagedAssetFromBundle::SetAssetLoadStarter(
        [&](const std::shared_ptr<Engine::Bundle>& bundle, const Engine::AssetTypeId& type, const std::string& path) {
            // The bundle makes the object; the held load only decides when it is handed over.
            auto load = std::make_shared<HeldLoad>();
            std::string error;
            load->object = bundle->LoadAssetErased(type, path, error);
            loads.push_back(load);
            return load;
        });
    // The starter is static and its lambda refers to the local list of loads. The destructor
    // removes it even when an ASSERT leaves the test early, and because this object is declared
    // after the list, it does so before the list is destroyed.
    struct Restore
    {
        ~Restore() { Vireo::ManagedAssetFromBundle::SetAssetLoadStarter(nullptr); }
    } restore;

    auto request = AssetManager::LoadAssetAsync<Engine::TextAsset>("y/two");
    // The starter needs a loaded bundle, so the first entry in the list marks the start of the
    // asset stage.
    ASSERT_TRUE(StepUntil([&] { return !loads.empty(); }));
    EXPECT_FLOAT_EQ(request->progress(), 0.7f) << "the bundle stage is whole, the asset stage has not moved";
    for (float share : { 0.0f, 0.25f, 0.5f, 0.9f })
    {
        loads[0]->share = share;
        Engine::Step();
        EXPECT_FALSE(request->isDone()) << share;
        // For a share of 0.25 this is 0.7 + 0.075 = 0.775, and for 0.9 it is 0.97.
        EXPECT_FLOAT_EQ(request->progress(), 0.7f + 0.3f * share);
    }
    loads[0]->done = true;
    ASSERT_TRUE(Finish(request));
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
    EXPECT_EQ(request->error(), "");
    ASSERT_NE(request->asset(), nullptr);
    EXPECT_EQ(request->asset()->GetText(), "y two");
    // Four frames in the loop plus the poll that finds the load done make five.
    EXPECT_GE(loads[0]->polls, 5) << "polled once a frame while it ran";
    EXPECT_EQ(loads.size(), 1u) << "one load for the request";

    // A load that ends without an object fails the request, naming the bundle and the path.
    auto failing = AssetManager::LoadAssetAsync<Engine::TextAsset>("b/main");
    ASSERT_TRUE(StepUntil([&] { return loads.size() == 2; }));
    // One more frame shows that the request keeps waiting as long as the load is held.
    Engine::Step();
    EXPECT_FALSE(failing->isDone());
    loads[1]->object = nullptr;
    loads[1]->done = true;
    ASSERT_TRUE(Finish(failing));
    EXPECT_EQ(failing->asset(), nullptr);
    EXPECT_NE(failing->error().find("asset is null. bundleName = 'bundle', assetPath = 'b/main'"), std::string::npos)
        << failing->error();
}

TEST_F(AssetManagerTest, RequestsBeforeInitialisationWaitAndSyncLoadsAreRefused)
{
    AssetManager::InitManager(); // the bundle manager is not up: the table cannot come yet
    Engine::LogCapture capture;
    // A synchronous load cannot wait for the table, so it gives null and logs the manager's
    // current state.
    EXPECT_EQ(AssetManager::LoadAsset<Engine::TextAsset>("y/two"), nullptr);
    EXPECT_TRUE(capture.Contains("AssetManager is not initialized : current status is DOWNLOAD_ASSET_INFO.",
                                 Engine::LogLevel::Error));
    auto early = AssetManager::LoadAssetAsync<Engine::TextAsset>("y/two");
    EXPECT_FALSE(early->isDone());
    // Until the table is read it is unknown whether the name belongs to a bundle or a resource, so
    // the request has no entry yet.
    EXPECT_EQ(early->managedAsset, nullptr);
    // Bringing the bundle manager up lets the table arrive, and the waiting request then finishes
    // without being issued again.
    BundleManager::InitManager(false);
    ASSERT_TRUE(Finish(early));
    EXPECT_EQ(early->error(), "");
    ASSERT_NE(early->asset(), nullptr);
    EXPECT_EQ(early->asset()->GetText(), "y two");
}

TEST_F(AssetManagerTest, FailedInitialisationEndsWaitingRequests)
{
    // Set before either manager starts, so that the very first fetch of the table's bundle fails.
    m_server->SetStatus(BundlePath(AssetManager::AssetInfo::BUNDLE_NAME), 404);
    BundleManager::InitManager(false);
    AssetManager::InitManager();
    auto early = AssetManager::LoadAssetAsync<Engine::TextAsset>("y/two");
    ASSERT_TRUE(StepUntil([] { return AssetManager::isError(); }));
    EXPECT_NE(AssetManager::error().find("404"), std::string::npos) << AssetManager::error();
    ASSERT_TRUE(Finish(early));
    // The prefix shows when the request failed: this one was waiting and fails in its first
    // update, while the later one below is already finished when it is created.
    EXPECT_EQ(early->error(), "first Update() is failed. reqAssetName = 'y/two', " + AssetManager::error());
    auto late = AssetManager::LoadAssetAsync<Engine::TextAsset>("y/two");
    EXPECT_TRUE(late->isDone());
    EXPECT_EQ(late->error(), "new AssetRequest() is failed. reqAssetName = 'y/two', " + AssetManager::error());

    // Leaving the error takes a clear and a new start; the failed bundle keeps its error (its
    // reference was never returned) until the bundle manager is cleared too.
    m_server->ClearOverrides();
    AssetManager::ClearManager();
    EXPECT_EQ(AssetManager::currentStatus(), AssetManager::STATUS::NONE);
    AssetManager::InitManager();
    // Waits for either outcome, so that the expected error ends the wait as well as a success
    // would.
    ASSERT_TRUE(StepUntil([] { return AssetManager::isInitialized() || AssetManager::isError(); }));
    EXPECT_TRUE(AssetManager::isError());
    AssetManager::ClearManager();
    // With the bundle manager cleared too, the failed table bundle is forgotten and can be fetched
    // anew.
    BundleManager::ClearManager();
    BundleManager::InitManager(false);
    AssetManager::InitManager();
    ASSERT_TRUE(StepUntil([] { return AssetManager::isInitialized() || AssetManager::isError(); }));
    EXPECT_TRUE(AssetManager::isInitialized()) << AssetManager::error();
}

TEST_F(AssetManagerTest, WrongTypesAndMissingNames)
{
    ASSERT_TRUE(InitAssetLayer());
    // A resource asked for as another type: null, and the entry remembers why.
    EXPECT_EQ(AssetManager::LoadAsset<Engine::Template>("ui/Panel"), nullptr);
    auto entry = ManagedAsset::Find("ui/Panel");
    ASSERT_NE(entry, nullptr);
    // A wrong type is reported with the same "is not exist resource" wording as a missing name;
    // the type in the prefix tells what was asked for.
    EXPECT_EQ(entry->m_error, "Caching<Engine.Template>() is failed. 'ui/Panel' is not exist resource.");
    // The resource entry keeps its error: later async requests end with it even though a sync load works.
    ASSERT_NE(AssetManager::LoadAsset<Engine::TextAsset>("ui/Panel"), nullptr);
    auto request = AssetManager::LoadAssetAsync<Engine::TextAsset>("ui/Panel");
    EXPECT_TRUE(request->isDone());
    EXPECT_NE(request->error().find("Caching<Engine.Template>() is failed."), std::string::npos) << request->error();

    // A name outside the table is treated as a resource, and here the failure shows only after
    // frames have been stepped.
    auto missing = AssetManager::LoadAssetAsync<Engine::TextAsset>("no/such");
    ASSERT_TRUE(Finish(missing));
    EXPECT_EQ(missing->error(), "Update() is failed. reqAssetName = 'no/such', UpdateRequests() is failed. 'no/such' is not exist resource.");

    // A bundle asset of another type: the bundle's load ends without object.
    auto wrong = AssetManager::LoadAssetAsync<Engine::Template>("x/one");
    ASSERT_TRUE(Finish(wrong));
    EXPECT_EQ(wrong->error(), "Update() is failed. reqAssetName = 'x/one', UpdateBundleRequest() - asset is null. bundleName = 'X', assetPath = 'x/one'");
    EXPECT_EQ(wrong->asset(), nullptr);

    // Capturing starts only here, so the message checked below must come from these two calls and
    // not from the failures above.
    Engine::LogCapture capture;
    EXPECT_EQ(AssetManager::LoadAsset<Engine::TextAsset>(""), nullptr);
    EXPECT_EQ(AssetManager::LoadAsset<Engine::TextAsset>("../outside"), nullptr);
    EXPECT_TRUE(capture.Contains("leaves the resources folder", Engine::LogLevel::Error));
}

TEST_F(AssetManagerTest, CreateInstanceCopiesTemplatesOnly)
{
    ASSERT_TRUE(InitAssetLayer());
    // CreateInstance works synchronously, so the template has to be loaded from its bundle first.
    auto request = AssetManager::LoadAssetAsync<Engine::Template>("tpl/Box");
    ASSERT_TRUE(Finish(request));
    ASSERT_NE(request->asset(), nullptr) << request->error();
    auto* box = AssetManager::CreateInstance("tpl/Box");
    ASSERT_NE(box, nullptr);
    // The copy is called "Box", without the folder part of the asset name.
    EXPECT_EQ(box->GetName(), "Box");
    EXPECT_NE(box->Find("Lid"), nullptr);

    // The null result alone would not show a stray object left in the scene, so the number of root
    // objects is compared too.
    size_t roots = Engine::GetRootObjects().size();
    // This resource exists but is a text asset, so there is no template to copy.
    EXPECT_EQ(AssetManager::CreateInstance("ui/Panel"), nullptr);
    EXPECT_EQ(Engine::GetRootObjects().size(), roots) << "nothing created";
}

TEST_F(AssetManagerTest, AssetTableRowsAreCheckedAndTheLastOfANameWins)
{
    Engine::LogCapture capture;
    // Rows a and b share a name. Row c has a bundle name that climbs out of its folder, d an
    // absolute asset path, e no managed name, and f is not an object at all.
    Vireo::ManagedAssetFromBundle::LoadFromJson(R"({
        "a": { "bundleName": "X", "assetPath": "x/one", "managedName": "dup" },
        "b": { "bundleName": "Y", "assetPath": "y/two", "managedName": "dup" },
        "c": { "bundleName": "../X", "assetPath": "x/one", "managedName": "bad1" },
        "d": { "bundleName": "X", "assetPath": "/etc/passwd", "managedName": "bad2" },
        "e": { "bundleName": "X", "assetPath": "x/one" },
        "f": 7
    })");
    // The single line comes from the repeated name; the rejected rows log nothing at this level.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Log), 1u);
    EXPECT_TRUE(capture.Contains("dup is already exist asset name.", Engine::LogLevel::Log));
    auto dup = std::static_pointer_cast<Vireo::ManagedAssetFromBundle>(ManagedAsset::Find("dup"));
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->bundleName, "Y");
    EXPECT_EQ(ManagedAsset::Find("bad1"), nullptr);
    EXPECT_EQ(ManagedAsset::Find("bad2"), nullptr);
    // Of the six rows one entry is left: b in the place of a, with the other four dropped.
    EXPECT_EQ(ManagedAsset::Count(), 1u);
    Vireo::ManagedAssetFromBundle::LoadFromJson("not json");
    // Text that cannot be parsed leaves the existing entries as they were.
    EXPECT_EQ(ManagedAsset::Count(), 1u);
}

TEST_F(AssetManagerTest, ResourceEntriesRefuseDuplicateAndEmptyNames)
{
    Engine::LogCapture capture;
    EXPECT_EQ(Vireo::ManagedAssetFromResource::AddManagedResource(""), nullptr);
    // Without a second argument the resource name also serves as the key.
    auto entry = Vireo::ManagedAssetFromResource::AddManagedResource("ui/Panel");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "ui/Panel");
    // The clash is on the key in the second argument; the resource name "other" is itself new.
    EXPECT_EQ(Vireo::ManagedAssetFromResource::AddManagedResource("other", "ui/Panel"), nullptr);
    EXPECT_TRUE(capture.Contains("ManagedAssetFromResource.AddManagedResource('other') is failed. the key 'ui/Panel' is already exist.",
                                 Engine::LogLevel::Error));
}

TEST_F(AssetManagerTest, OfflineStartFromStreamingAssets)
{
    UseStreamingAssets();
    // With the server gone, whatever loads below can come only from the streaming assets.
    m_server.reset();
    ASSERT_TRUE(InitAssetLayer());
    ASSERT_TRUE(AssetManager::isInitialized()) << AssetManager::error();
    auto request = AssetManager::LoadAssetAsync<Engine::TextAsset>("x/one");
    ASSERT_TRUE(Finish(request));
    ASSERT_NE(request->asset(), nullptr) << request->error();
    EXPECT_EQ(request->asset()->GetText(), "x one");
}

} // namespace

namespace
{

class ShippedContentTest : public PlumeTest::EngineFixture
{
protected:
    void TearDown() override
    {
        // The engine is torn down while the folders still point to the temporary one; only then
        // are the paths reset.
        EngineFixture::TearDown();
        Engine::AppFolders::Reset();
    }
    // Must be declared before m_data, which is initialised from its path.
    PlumeTest::TempFolder m_folder { "plume-shipped" };
    std::filesystem::path m_data { m_folder.Path() };
};

TEST_F(ShippedContentTest, TheBuiltStreamingAssetsBringTheAssetLayerUpOffline)
{
    // The application's own content folder and the bundles the build packed from it.
    Engine::AppFolders::Reset();
    // Persistent data goes to the temporary folder, so a run leaves nothing in the user's real
    // one.
    Engine::AppFolders::SetPersistentDataPath(m_data);
    Engine::UseBuiltInResources();
    // Stops at once and prints the path if the build has not packed the bundles, which would
    // otherwise show only as a failed start.
    ASSERT_TRUE(std::filesystem::exists(Engine::AppFolders::StreamingAssetsPath() / "Vireo" / "AssetBundles" /
                                        "Standalones" / "Standalones"))
        << Engine::AppFolders::StreamingAssetsPath();
    // The start-up is a coroutine and needs a component in the scene to run on.
    auto* host = Engine::SceneObject::Create("Host")->AddComponent<PlumeTest::AssetsFixture::Host>();
    (void)host->StartRoutine(AssetManager::CoInitializeAssetLayer());
    // The limit of 500 steps makes a start that hangs fail the test instead of blocking it, and a
    // bundle error ends the loop early.
    for (int i = 0; i < 500 && !AssetManager::isInitialized() && !BundleManager::isError(); ++i)
    {
        Engine::Step();
        // Requests take real time, so waiting for their activity keeps the steps from running out
        // before data arrives.
        if (Engine::WebRequest::RunningCount() > 0)
            Engine::WebRequest::WaitForActivity(5);
    }
    // Either manager may be the one that failed, so both error texts are printed.
    EXPECT_TRUE(AssetManager::isInitialized()) << BundleManager::error() << AssetManager::error();
    EXPECT_TRUE(BundleManager::Instance()->settings().loadFromStreamingAssets);
}

} // namespace
