#pragma once
// The asset manager: turns a logical asset name into a loaded asset, from a bundle (names
// listed in "AssetInfo.txt" of the bundle "vireo_assetinfo") or from the built-in resources
// (every other name). One registry entry per name keeps the loaded object until Unload, so
// repeated loads give the same object without going back to the source.
// Owns the asset table and the registry entries (and through them the bundles they hold). Main
// thread; requests are polled once a frame. A name that no source has, or a bundle that fails,
// gives none with a diagnostic (a request ends with the reason in `error()`); nothing throws.
#include "lib/assets/AsyncRequest.h"
#include "lib/assets/BundleManager.h"
#include "lib/assets/MemoryScope.h"
#include "lib/lifetime/SingletonComponent.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/Template.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Vireo
{

class ManagedAsset;
template <typename T>
class AssetRequest;

class AssetManager : public SingletonComponent<AssetManager>
{
public:
    enum class STATUS
    {
        NONE = 0,
        INITIALIZE_STARTED = 1,
        DOWNLOAD_ASSET_INFO = 2,
        LOAD_ASSET_INFO = 3,
        INITIALIZED = 4,
        ERROR = 5,
    };
    static const char* ToString(STATUS status);

    enum class TYPE
    {
        RESOURCE = 0,
        BUNDLE = 1,
    };

    /// One row of the asset-information table.
    struct AssetInfo
    {
        static constexpr const char* FILE_NAME = "AssetInfo.txt";
        static constexpr const char* BUNDLE_NAME = "vireo_assetinfo";
        std::string bundleName;
        std::string assetPath;
        std::string managedName;
    };

    static void Describe(Engine::TypeBuilder<AssetManager>& type);

    static void InitManager();
    void Initialize();
    static void ClearManager();
    void Clear();

    /// Loads `name` as a T now; null when it does not load or is not a T.
    template <typename T>
    static std::shared_ptr<T> LoadAsset(const std::string& name)
    {
        return std::dynamic_pointer_cast<T>(LoadAssetErased(Engine::AssetTypeId::Of<T>(), name));
    }
    static std::shared_ptr<Engine::Object> LoadAssetErased(const Engine::AssetTypeId& type, const std::string& name);
    template <typename T>
    static std::shared_ptr<AssetRequest<T>> LoadAssetAsync(const std::string& name);
    /// Loads a template and makes a copy of it (a new root); null when the template does not load.
    static Engine::SceneObject* CreateInstance(const std::string& name, Engine::SceneObject* parent = nullptr);
    static void Unload(const std::string& name);

    /// The start-up of the asset layer, run by the scene's start-up component: brings up the
    /// bundle manager, then the asset manager, waiting a frame at a time for each.
    static Engine::Routine CoInitializeAssetLayer();

    static STATUS currentStatus() { return s_currentStatus; }
    static const std::string& error() { return s_error; }
    static float downloadingAssetInfoProgress() { return s_downloadingAssetInfoProgress; }
    static bool isInitialized() { return s_currentStatus == STATUS::INITIALIZED; }
    static bool isError() { return s_currentStatus == STATUS::ERROR; }

protected:
    void OnCreated() override;
    void StartStep() override { Initialize(); }
    void FrameStep() override;

private:
    Engine::Routine CoInitialize();
    static void EnsureResetHook();

    static inline STATUS s_currentStatus { STATUS::NONE };
    static inline std::string s_error;
    static inline float s_downloadingAssetInfoProgress { 0 };
};

/// A registry entry: one logical name and the object loaded for it.
class ManagedAsset : public MemObject
{
public:
    ManagedAsset(AssetManager::TYPE type, std::string name) : type(type), name(std::move(name)) {}

    const AssetManager::TYPE type;
    const std::string name;
    std::string m_error;
    float m_progress { 0 };

    /// The held object (reading it counts as a use for the memory scopes).
    const std::shared_ptr<Engine::Object>& asset() { return memoryObject(); }
    /// Starts this entry's asynchronous load as `type` unless one runs or an object is held.
    virtual void LoadAsync(const Engine::AssetTypeId& type) = 0;
    /// Loads synchronously as `type`.
    virtual void Caching(const Engine::AssetTypeId& type) = 0;
    /// The held object, loading it first as `type` when none is held.
    std::shared_ptr<Engine::Object> Load(const Engine::AssetTypeId& type);

    static std::shared_ptr<ManagedAsset> GetManagedAsset(const std::string& name);
    static std::string FindBundleName(const std::string& szKeyword);
    static void UpdateManagedAssets();
    static void ClearManagedAssets();
    static size_t Count() { return s_dicManagedAsset.size(); }
    static std::shared_ptr<ManagedAsset> Find(const std::string& name);

protected:
    friend class AssetManager;
    friend class ManagedAssetFromBundle;
    friend class ManagedAssetFromResource;
    static inline std::map<std::string, std::shared_ptr<ManagedAsset>> s_dicManagedAsset;
    /// Registered names in the order they were first registered (the table's row order):
    /// lookups that walk the registry walk it in this order.
    static inline std::vector<std::string> s_listManagedAssetOrder;
    static void Register(const std::string& name, std::shared_ptr<ManagedAsset> entry);
};

class ManagedAssetFromBundle final : public ManagedAsset
{
public:
    ManagedAssetFromBundle(std::string managedName, std::string bundleName, std::string assetPath);

    const std::string bundleName;
    const std::string assetPath;
    Engine::AssetTypeId assetType;

    void LoadAsync(const Engine::AssetTypeId& type) override;
    void Caching(const Engine::AssetTypeId& type) override;
    /// Registers the rows of the asset-information table (the last row of a name wins).
    static void LoadFromJson(const std::string& json);
    static void UpdateRequests();
    static void ClearRequests();
    static size_t PendingCount() { return s_dictBundleRequests.size() + s_dictAssetRequests.size(); }

    /// How the asset stage starts once the bundle is loaded: by default the bundle's own
    /// asynchronous load. Tests put in loads that take several frames; null puts the default back.
    using AssetLoadStarter = std::function<std::shared_ptr<Engine::AssetLoadOperation>(
        const std::shared_ptr<Engine::Bundle>& bundle, const Engine::AssetTypeId& type, const std::string& assetPath)>;
    static void SetAssetLoadStarter(AssetLoadStarter starter) { s_assetLoadStarter = std::move(starter); }

protected:
    void Release() override;
    std::string ClassName() const override { return "Vireo.AssetManager.ManagedAssetFromBundle"; }

private:
    bool UpdateBundleRequest(const std::shared_ptr<AsyncBundleRequest>& bundleRequest);
    bool UpdateAssetRequest(const std::shared_ptr<Engine::AssetLoadOperation>& assetRequest);
    void StartAssetLoad(const std::shared_ptr<Engine::Bundle>& bundle);

    using Self = std::shared_ptr<ManagedAssetFromBundle>;
    static inline std::vector<std::pair<Self, std::shared_ptr<AsyncBundleRequest>>> s_dictBundleRequests;
    static inline std::vector<std::pair<Self, std::shared_ptr<Engine::AssetLoadOperation>>> s_dictAssetRequests;
    static inline std::vector<Self> s_listRemoveRequests;
    static inline AssetLoadStarter s_assetLoadStarter;
    static std::shared_ptr<Engine::AssetLoadOperation> StartLoad(const std::shared_ptr<Engine::Bundle>& bundle,
                                                                 const Engine::AssetTypeId& type,
                                                                 const std::string& assetPath);
};

class ManagedAssetFromResource final : public ManagedAsset
{
public:
    ManagedAssetFromResource(std::string managedName, std::string resourceName);

    const std::string resourceName;

    void LoadAsync(const Engine::AssetTypeId& type) override;
    void Caching(const Engine::AssetTypeId& type) override;
    /// Registers a resource entry; null when the name is empty, unsafe or already registered.
    static std::shared_ptr<ManagedAsset> AddManagedResource(const std::string& resourceName,
                                                            const std::string& managedName = {});
    static void UpdateRequests();
    static void ClearRequests();

protected:
    void Release() override;
    std::string ClassName() const override { return "Vireo.AssetManager.ManagedAssetFromResource"; }

private:
    /// The type the held object was loaded as (the store keys its cache by it).
    Engine::AssetTypeId m_loadedType;
    using Self = std::shared_ptr<ManagedAssetFromResource>;
    static inline std::vector<std::pair<Self, std::shared_ptr<Engine::AssetLoadOperation>>> s_dictResourceRequests;
    static inline std::vector<Self> s_listRemoveRequests;
};

/// A request for an asset, advanced by the asset manager's frame step.
class AsyncAssetRequest : public AsyncRequest
{
public:
    static void UpdateRequests();
    static void ClearRequests() { s_listAssetRequests.clear(); }
    static size_t QueueSize() { return s_listAssetRequests.size(); }

protected:
    virtual void Update() { End("Update() is failed. no asset"); }
    static void Enqueue(std::shared_ptr<AsyncAssetRequest> request) { s_listAssetRequests.push_back(std::move(request)); }

private:
    static inline std::vector<std::shared_ptr<AsyncAssetRequest>> s_listAssetRequests;
};

/// One caller's asynchronous load of one asset as a T.
template <typename T>
class AssetRequest final : public AsyncAssetRequest
{
public:
    static std::shared_ptr<AssetRequest> Create(std::string assetName)
    {
        auto request = std::shared_ptr<AssetRequest>(new AssetRequest(std::move(assetName)));
        if (AssetManager::isInitialized())
            request->Update();
        else if (AssetManager::isError())
            request->End(Engine::Format("new AssetRequest() is failed. reqAssetName = '{0}', {1}",
                                        request->reqAssetName, AssetManager::error()));
        if (!request->m_isDone)
            Enqueue(request);
        return request;
    }

    const std::string reqAssetName;
    std::shared_ptr<ManagedAsset> managedAsset;

    /// The entry's object as a T; null when there is none or it is not a T.
    std::shared_ptr<T> asset() const
    {
        return managedAsset ? std::dynamic_pointer_cast<T>(managedAsset->asset()) : nullptr;
    }
    float progress() const override { return managedAsset ? managedAsset->m_progress : 0.0f; }

protected:
    void Update() override
    {
        if (!m_updated)
        {
            m_updated = true;
            if (AssetManager::isError())
            {
                End(Engine::Format("first Update() is failed. reqAssetName = '{0}', {1}", reqAssetName,
                                   AssetManager::error()));
                return;
            }
            managedAsset = ManagedAsset::GetManagedAsset(reqAssetName);
            if (!managedAsset)
            {
                End(Engine::Format("first Update() is failed. reqAssetName = '{0}'", reqAssetName));
                return;
            }
            managedAsset->LoadAsync(Engine::AssetTypeId::Of<T>());
        }
        if (!managedAsset)
            return;
        if (!managedAsset->m_error.empty())
            End(Engine::Format("Update() is failed. reqAssetName = '{0}', {1}", reqAssetName, managedAsset->m_error));
        else if (managedAsset->HasMemoryObject())
            m_isDone = true;
    }

private:
    explicit AssetRequest(std::string assetName) : reqAssetName(std::move(assetName)) {}
    bool m_updated { false };
};

template <typename T>
std::shared_ptr<AssetRequest<T>> AssetManager::LoadAssetAsync(const std::string& name)
{
    return AssetRequest<T>::Create(name);
}

} // namespace Vireo
