/*
 * Keeps the process-wide list of component types behind one mutex and answers lookups by name. Add
 * takes ownership of a finished type record and nothing removes one afterwards, so the raw
 * pointers that Add, Find and All hand out stay valid once the lock is released. DemangledName
 * supplies the name a type carries until its description sets another.
 */
#include "platform/engine/ComponentRegistry.h"

#include <cxxabi.h>
#include <mutex>

namespace Engine
{

namespace
{
struct Registry
{
    std::mutex mutex;
    std::vector<std::unique_ptr<ComponentType>> types;
};
// The function-local static is built on the first call, so types may register during static
// initialisation of other translation units.
Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}
} // namespace

const FieldInfo* ComponentType::FindField(std::string_view name) const
{
    for (const auto& field : m_fields)
        if (field.name == name)
            return &field;
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view name) const
{
    // Later entries win, so a derived type's operation replaces its base's of the same name.
    for (auto it = m_operations.rbegin(); it != m_operations.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

const ComponentType* ComponentRegistry::Add(std::unique_ptr<ComponentType> type)
{
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    registry.types.push_back(std::move(type));
    return registry.types.back().get();
}

// A linear search; when two types share a name, the one added first is returned.
const ComponentType* ComponentRegistry::Find(std::string_view name)
{
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    for (const auto& type : registry.types)
        if (type->Name() == name)
            return type.get();
    return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::All()
{
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<const ComponentType*> all;
    for (const auto& type : registry.types)
        all.push_back(type.get());
    return all;
}

namespace Detail
{
std::string DemangledName(const std::type_info& info)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.name();
    // __cxa_demangle allocates its result with malloc, so free releases it; after a failure the
    // pointer is null and free does nothing.
    std::free(demangled);
    // "Vireo::AssetManager" reads as "Vireo.AssetManager", the form type names take elsewhere.
    std::string dotted;
    for (size_t i = 0; i < name.size(); ++i)
    {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
        {
            dotted.push_back('.');
            ++i;
        }
        else
            dotted.push_back(name[i]);
    }
    return dotted;
}
} // namespace Detail

} // namespace Engine
