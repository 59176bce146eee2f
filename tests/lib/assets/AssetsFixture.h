#pragma once
// Fixture for the asset layer: a fresh engine, content built by the content build into a
// temporary content folder, a test HTTP server on 127.0.0.1 serving its streaming folder,
// and the application folders pointed at it.
#include "lib/assets/AssetManager.h"
#include "lib/assets/BundleManager.h"
#include "lib/assets/ResourceStore.h"
#include "platform/system/AppFolders.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/bundle/BundleCache.h"
#include "platform/bundle/RuntimePlatform.h"
#include "platform/net/WebRequest.h"
#include "support/EngineFixture.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/TestHttpServer.h"

#include <chrono>
#include <fstream>
#include <functional>

namespace PlumeTest
{

class AssetsFixture : public EngineFixture
{
protected:
    static constexpr const char* PLATFORM_PATH = "/Vireo/AssetBundles/Standalones/";

    void SetUp() override
    {
        EngineFixture::SetUp();
        WriteStandardContent(m_content);
        m_content.Write("bundles.txt", ReadContent("bundles.txt") + "bundle tpl\n  tpl/Box.template.json\n");
        m_content.Write("tpl/Box.template.json", R"({ "objects": [ { "name": "Box", "children": [ { "name": "Lid" } ] } ] })");
        auto result = m_content.Build();
        ASSERT_TRUE(result.ok) << result.error;
        std::filesystem::create_directories(m_content.Root() / "resources" / "ui");
        WriteResource("ui/Panel.txt", "panel text");
        m_server = std::make_unique<TestHttpServer>(m_content.StreamingDir());
        ASSERT_TRUE(m_server->IsRunning());
        UseServer();
        PointFolders();
    }
    // The engine goes down first, while the folders and the server it may still be using exist.
    // The other settings live outside the fixture, so they are put back here, including the
    // platform name that a test may override.
    void TearDown() override
    {
        EngineFixture::TearDown();
        Engine::AppFolders::Reset();
        Engine::BundleCache::SetRoot({});
        Engine::SetRuntimePlatformNameOverride({});
        m_server.reset();
    }

    /// Points the application folders at the fixture (again after an engine reset).
    void PointFolders()
    {
        Engine::AppFolders::SetContentPath(m_content.Root());
        Engine::AppFolders::SetPersistentDataPath(m_content.Root() / "data");
        Engine::BundleCache::SetRoot({});
        Engine::UseBuiltInResources();
    }
    // Needs a running server, because the base URL is taken from it. The raw strings meet inside
    // the quoted URL value, and the manager adds the platform folder to that URL itself.
    void UseServer()
    {
        WriteResource("Vireo.BundleSettings.json",
                      R"({ "downloadBaseUrl": ")" + m_server->BaseUrl() +
                          R"(/Vireo/AssetBundles", "preDownloadCapacity": 2, "loadFromStreamingAssets": false })");
    }
    // Overwrites the settings file that UseServer() wrote, so the later of the two calls wins.
    void UseStreamingAssets()
    {
        WriteResource("Vireo.BundleSettings.json",
                      R"({ "downloadBaseUrl": "", "preDownloadCapacity": 2, "loadFromStreamingAssets": true })");
    }
    void WriteResource(const std::string& relative, const std::string& text)
    {
        auto path = m_content.Root() / "resources" / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the caller goes on.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string ReadContent(const std::string& relative)
    {
        auto bytes = Engine::ReadFileBytes(m_content.ContentDir() / relative);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    std::string BundlePath(const std::string& bundle) const { return std::string(PLATFORM_PATH) + bundle; }
    // The bundle must have been built: the read result is dereferenced unchecked, whereas
    // ReadContent() turns a failed read into an empty string.
    std::vector<uint8_t> BundleBytes(const std::string& bundle) const
    {
        return *Engine::ReadFileBytes(m_content.PlatformDir() / bundle);
    }

    /// Steps frames until `done` holds (waiting for network activity between frames);
    /// bounded by a frame count and wall time. Answers whether `done` held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < end; ++i)
        {
            if (done())
                return true;
            Engine::Step();
            // Asking again avoids a wait once the condition holds. With no request running there
            // is nothing to wait for, and the next frame follows at once.
            if (!done() && Engine::WebRequest::RunningCount() > 0)
                Engine::WebRequest::WaitForActivity(5);
        }
        // The last step may have met the condition just as a bound ran out.
        return done();
    }
    // True means that start-up ended, also when it ended in the error state; false means that it
    // timed out. Callers that need a working manager must check isInitialized() as well.
    // InitAssetLayer() answers in the same way.
    bool InitBundles()
    {
        Vireo::BundleManager::InitManager(false);
        return StepUntil([] { return Vireo::BundleManager::isInitialized() || Vireo::BundleManager::isError(); });
    }
    /// The whole asset layer, as the start-up component runs it.
    bool InitAssetLayer()
    {
        auto* host = Engine::SceneObject::Create("Host")->AddComponent<Host>();
        (void)host->StartRoutine(Vireo::AssetManager::CoInitializeAssetLayer());
        return StepUntil([] { return Vireo::AssetManager::isInitialized() || Vireo::AssetManager::isError(); });
    }

public:
    class Host : public Engine::Component
    {
    };

protected:
    ContentFolder m_content { "assets" };
    // Declared after m_content, so it is destroyed before the folder it serves.
    std::unique_ptr<TestHttpServer> m_server;
};

} // namespace PlumeTest
