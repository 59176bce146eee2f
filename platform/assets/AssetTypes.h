#pragma once
// Assets are engine objects made from stored files. Each asset type has one loader in the asset
// registry (AssetRegistry.h); bundles and the built-in resource store load "a name as a T"
// through it, so they need to know nothing about sprites, templates or text.
#include "platform/engine/Object.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>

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
