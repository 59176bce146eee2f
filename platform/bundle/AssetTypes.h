#pragma once
// Assets are engine objects made from stored bytes. Each asset type registers once how its
// objects are made (a loader); bundles and the built-in resource store load "a name as a T"
// through these loaders, so they need to know nothing about sprites, templates or text.
#include "platform/engine/Object.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine
{

/// Text or raw data shipped as an asset (tables, settings, the asset-information table).
class TextAsset : public Object
{
public:
    explicit TextAsset(std::string text) : m_text(std::move(text)) {}
    const std::string& GetText() const { return m_text; }
    std::span<const uint8_t> GetBytes() const
    {
        return { reinterpret_cast<const uint8_t*>(m_text.data()), m_text.size() };
    }

private:
    std::string m_text;
};

/// An asset type as type-erased code passes it around: its id and how to see a loaded object
/// of it as an engine object.
struct AssetTypeId
{
    std::type_index type { typeid(void) };
    std::shared_ptr<Object> (*toObject)(const std::shared_ptr<void>&) { nullptr };

    template <typename T>
    static AssetTypeId Of()
    {
        static_assert(std::is_base_of_v<Object, T>, "assets are engine objects");
        return { std::type_index(typeid(T)),
                 [](const std::shared_ptr<void>& made) -> std::shared_ptr<Object> {
                     return std::static_pointer_cast<T>(made);
                 } };
    }
    friend bool operator==(const AssetTypeId& a, const AssetTypeId& b) { return a.type == b.type; }
};

class AssetTypes
{
public:
    /// Makes an object from the bytes of the asset `name`; null with `error` set on failure.
    using Loader = std::function<std::shared_ptr<Object>(const std::string& name, std::span<const uint8_t> bytes,
                                                         std::string& error)>;

    /// Registers (or replaces) the loader of T under a display name such as "Engine.Sprite".
    template <typename T>
    static void Register(std::string typeName,
                         std::function<std::shared_ptr<T>(const std::string&, std::span<const uint8_t>, std::string&)>
                             loader)
    {
        RegisterErased(typeid(T), std::move(typeName),
                       [loader = std::move(loader)](const std::string& name, std::span<const uint8_t> bytes,
                                                    std::string& error) -> std::shared_ptr<Object> {
                           return loader(name, bytes, error);
                       });
    }

    /// The registered display name of T, or the compiler's name when T has no loader.
    template <typename T>
    static std::string NameOf()
    {
        return NameOf(typeid(T));
    }
    static std::string NameOf(std::type_index type);

    template <typename T>
    static bool IsRegistered()
    {
        return IsRegistered(typeid(T));
    }
    static bool IsRegistered(std::type_index type);

    /// Loads `bytes` as a T; null with `error` set when T has no loader or the loader fails.
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& name, std::span<const uint8_t> bytes, std::string& error)
    {
        return std::dynamic_pointer_cast<T>(LoadErased(typeid(T), name, bytes, error));
    }
    static std::shared_ptr<Object> LoadErased(std::type_index type, const std::string& name,
                                              std::span<const uint8_t> bytes, std::string& error);

private:
    static void RegisterErased(std::type_index type, std::string typeName, Loader loader);
};

/// One asynchronous load of an asset. Polled once per frame by its user until done.
class AssetLoadOperation
{
public:
    virtual ~AssetLoadOperation() = default;
    virtual bool IsDone() = 0;
    /// 0..1; 1 once done.
    virtual float GetProgress() = 0;
    /// The loaded object once done; null while running or when the load failed.
    virtual std::shared_ptr<Object> GetAsset() = 0;
    virtual const std::string& GetError() const = 0;
};

/// An operation that does its work the first time it is polled (assets held in memory
/// decode within the frame that first asks for them).
class DeferredAssetLoad final : public AssetLoadOperation
{
public:
    using Job = std::function<std::shared_ptr<Object>(std::string& error)>;
    explicit DeferredAssetLoad(Job job) : m_job(std::move(job)) {}

    bool IsDone() override
    {
        Run();
        return true;
    }
    float GetProgress() override
    {
        Run();
        return 1.0f;
    }
    std::shared_ptr<Object> GetAsset() override
    {
        Run();
        return m_asset;
    }
    const std::string& GetError() const override { return m_error; }

private:
    void Run()
    {
        if (!m_job)
            return;
        auto job = std::move(m_job);
        m_job = nullptr;
        m_asset = job(m_error);
    }

    Job m_job;
    std::shared_ptr<Object> m_asset;
    std::string m_error;
};

} // namespace Engine
