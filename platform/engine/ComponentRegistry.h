#pragma once
// Per-type registry of components: name, factory, scene-set fields and named operations.
// A component type describes itself in one small function next to it:
//
//     void UIHome::Describe(Engine::TypeBuilder<UIHome>& type)
//     {
//         type.Name("Plume.UIHome")
//             .Field("m_fSpeed", &UIHome::m_fSpeed)
//             .Field("m_hnd", &UIHome::m_hnd)          // a record, a list, a Weak<> ...
//             .Operation("OnClickHome", &UIHome::OnClickHome);
//     }
//
// Templates copy components through these fields (references inside the copied tree are
// remapped) and the scene-file loader reads them from JSON. Describe is declared in the
// header and defined in the .cpp.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Engine
{

class Component;
class SceneObject;

/// What a field reader may ask of the loader that runs it (the scene-file loader).
class FieldReadContext
{
public:
    virtual ~FieldReadContext() = default;
    /// Reports that the value at hand cannot be read; the loader adds file, object path, field.
    virtual void Fail(std::string reason) = 0;
    /// Resolves a reference by path once the whole tree exists. `assign` answers false when
    /// the target is not of the wanted kind (the loader reports it).
    virtual void DeferReference(std::string path, std::function<bool(Object* target)> assign) = 0;
};

namespace Detail
{
/// The T at a resolved reference target: the object itself, or its component of type T.
/// Defined in SceneObject.h.
template <typename T>
T* ResolveReferenceTarget(Object* target);
} // namespace Detail

/// Original → copy, for the objects and components of one template copy.
class CloneMap
{
public:
    void Add(const Object* original, Object* copy) { m_map[original] = copy; }
    /// The copy of `original` when it is inside the copied tree, else `original` itself.
    Object* Map(Object* original) const
    {
        auto it = m_map.find(original);
        return it == m_map.end() ? original : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> m_map;
};

/// The argument an operation bound by name may take.
using OperationArg = std::variant<std::monostate, bool, int, float, std::string>;

/// One scene-set field, type-erased. `copy` is always set; `read` when the field's type can
/// be read from a scene file (through FieldRead<V> below; platform/ui/UiFields.h and
/// platform/scene/EventList.h add the UI value types and event lists).
struct FieldInfo
{
    std::string name;
    std::function<void(const Component& source, Component& target, const CloneMap& map)> copy;
    std::function<void(Component& target, const nlohmann::json& json, FieldReadContext& context)> read;
};

struct OperationInfo
{
    std::string name;
    std::function<void(Component&, const OperationArg&)> call;
};

class ComponentType
{
public:
    const std::string& Name() const { return m_name; }
    std::type_index TypeIndex() const { return m_typeIndex; }
    const std::vector<FieldInfo>& Fields() const { return m_fields; }
    const FieldInfo* FindField(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;
    /// Makes a detached component of this type; null when the type has no default constructor.
    std::unique_ptr<Component> Create() const { return m_factory ? m_factory() : nullptr; }
    bool CanCreate() const { return bool(m_factory); }
    /// Whether `component` is of this type or of a type derived from it.
    bool IsInstance(const Component& component) const { return m_isInstance && m_isInstance(component); }

private:
    template <typename T>
    friend class TypeBuilder;
    friend class ComponentRegistry;

    explicit ComponentType(std::type_index index) : m_typeIndex(index) {}

    std::string m_name;
    std::type_index m_typeIndex;
    std::function<std::unique_ptr<Component>()> m_factory;
    std::function<bool(const Component&)> m_isInstance;
    std::vector<FieldInfo> m_fields;
    std::vector<OperationInfo> m_operations;
};

/// How a field's value is copied into a template copy. Plain values are assigned; Weak<>
/// handles are remapped (the FieldCopy specialisations below: Weak<>, lists, described records).
template <typename V, typename = void>
struct FieldCopy
{
    static void Copy(V& target, const V& source, const CloneMap&) { target = source; }
};

template <typename T>
struct FieldCopy<Weak<T>>
{
    static void Copy(Weak<T>& target, const Weak<T>& source, const CloneMap& map)
    {
        T* original = source.Get();
        target = original ? Weak<T>(static_cast<T*>(map.Map(original))) : Weak<T>();
    }
};

template <typename E>
struct FieldCopy<std::vector<E>>
{
    static void Copy(std::vector<E>& target, const std::vector<E>& source, const CloneMap& map)
    {
        target.resize(source.size());
        for (size_t i = 0; i < source.size(); ++i)
            FieldCopy<E>::Copy(target[i], source[i], map);
    }
};

template <typename R>
class RecordBuilder;

/// A plain record with fields of its own (a screen's widget handles, a dye set, ...): it
/// describes its fields with `static void Describe(Engine::RecordBuilder<R>&)`.
template <typename R>
concept DescribedRecord = requires(RecordBuilder<R>& builder) { R::Describe(builder); };

template <typename R>
struct RecordFields
{
    struct Entry
    {
        std::string name;
        std::function<void(R& target, const R& source, const CloneMap& map)> copy;
        std::function<void(R& target, const nlohmann::json& json, FieldReadContext& context)> read;
    };
    std::vector<Entry> entries;

    static const RecordFields& Get()
    {
        static const RecordFields fields = [] {
            RecordFields made;
            RecordBuilder<R> builder(made);
            R::Describe(builder);
            return made;
        }();
        return fields;
    }
};

template <DescribedRecord R>
struct FieldCopy<R>
{
    static void Copy(R& target, const R& source, const CloneMap& map)
    {
        for (const auto& entry : RecordFields<R>::Get().entries)
            entry.copy(target, source, map);
    }
};

/// How a field's value is read from a scene file. Plain numbers, bools, strings and enums
/// (as their number) read directly; Weak<> is a path inside the file's tree; a list is an
/// array; a described record is an object of its fields. Other types specialise this.
template <typename V, typename = void>
struct FieldRead
{
    static void Read(V& target, const nlohmann::json& json, FieldReadContext& context)
    {
        if constexpr (std::is_same_v<V, bool>)
        {
            if (!json.is_boolean())
                return context.Fail("expected true or false");
            target = json.get<bool>();
        }
        else if constexpr (std::is_enum_v<V>)
        {
            if (!json.is_number_integer())
                return context.Fail("expected an integer (enumeration value)");
            target = static_cast<V>(json.get<std::underlying_type_t<V>>());
        }
        else if constexpr (std::is_integral_v<V>)
        {
            if (!json.is_number_integer())
                return context.Fail("expected an integer");
            target = json.get<V>();
        }
        else if constexpr (std::is_floating_point_v<V>)
        {
            if (!json.is_number())
                return context.Fail("expected a number");
            target = json.get<V>();
        }
        else if constexpr (std::is_same_v<V, std::string>)
        {
            if (!json.is_string())
                return context.Fail("expected a string");
            target = json.get<std::string>();
        }
        else
        {
            static_assert(sizeof(V) == 0, "no scene-file reader for this field type: specialise Engine::FieldRead");
        }
    }
};

template <typename T>
struct FieldRead<Weak<T>>
{
    static void Read(Weak<T>& target, const nlohmann::json& json, FieldReadContext& context)
    {
        if (json.is_null())
        {
            target.Reset();
            return;
        }
        if (!json.is_string())
            return context.Fail("expected a reference path (string) or null");
        Weak<T>* slot = &target;
        context.DeferReference(json.get<std::string>(), [slot](Object* found) {
            T* typed = Detail::ResolveReferenceTarget<T>(found);
            *slot = Weak<T>(typed);
            return typed != nullptr;
        });
    }
};

namespace Detail
{
/// Loads the asset `name` of `type` through the application's asset registry (defined there).
std::shared_ptr<void> LoadAssetForField(std::type_index type, const std::string& name, std::string& reason);
} // namespace Detail

/// An asset reference (a sprite, a font, a template, ...) is the asset's name, loaded through
/// the asset registry; null clears it.
template <typename T>
struct FieldRead<std::shared_ptr<T>>
{
    static void Read(std::shared_ptr<T>& target, const nlohmann::json& json, FieldReadContext& context)
    {
        if (json.is_null())
        {
            target.reset();
            return;
        }
        if (!json.is_string())
            return context.Fail("expected an asset name (string) or null");
        std::string reason;
        auto loaded = Detail::LoadAssetForField(std::type_index(typeid(T)), json.get<std::string>(), reason);
        if (!loaded)
            return context.Fail("asset '" + json.get<std::string>() + "' cannot be loaded: " + reason);
        target = std::static_pointer_cast<T>(loaded);
    }
};

template <typename E>
struct FieldRead<std::vector<E>>
{
    static void Read(std::vector<E>& target, const nlohmann::json& json, FieldReadContext& context)
    {
        if (!json.is_array())
            return context.Fail("expected an array");
        // Sized once up front: deferred references point into the elements.
        target.clear();
        target.resize(json.size());
        for (size_t i = 0; i < json.size(); ++i)
            FieldRead<E>::Read(target[i], json[i], context);
    }
};

template <typename R>
class RecordBuilder
{
public:
    explicit RecordBuilder(RecordFields<R>& fields) : m_fields(fields) {}

    template <typename V>
    RecordBuilder& Field(std::string name, V R::*member)
    {
        typename RecordFields<R>::Entry entry;
        entry.name = std::move(name);
        entry.copy = [member](R& target, const R& source, const CloneMap& map) {
            FieldCopy<V>::Copy(target.*member, source.*member, map);
        };
        entry.read = MakeReader<V>(member);
        m_fields.entries.push_back(std::move(entry));
        return *this;
    }

private:
    template <typename V>
    static std::function<void(R&, const nlohmann::json&, FieldReadContext&)> MakeReader(V R::*member);

    RecordFields<R>& m_fields;
};

template <typename T>
class TypeBuilder
{
public:
    explicit TypeBuilder(ComponentType& type) : m_type(type) {}

    TypeBuilder& Name(std::string name)
    {
        m_type.m_name = std::move(name);
        return *this;
    }
    /// Takes over the fields and operations a base class describes.
    template <typename Base>
    TypeBuilder& Base();

    template <typename V, typename Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Field(std::string name, V Owner::*member)
    {
        FieldInfo info;
        info.name = std::move(name);
        info.copy = [member](const Component& source, Component& target, const CloneMap& map) {
            FieldCopy<V>::Copy(static_cast<T&>(target).*member, static_cast<const T&>(source).*member, map);
        };
        info.read = MakeReader<V>(member);
        m_type.m_fields.push_back(std::move(info));
        return *this;
    }

    template <typename Owner>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Operation(std::string name, void (Owner::*method)())
    {
        m_type.m_operations.push_back(
            { std::move(name), [method](Component& c, const OperationArg&) { (static_cast<T&>(c).*method)(); } });
        return *this;
    }
    template <typename Owner, typename Arg>
        requires std::is_base_of_v<Owner, T>
    TypeBuilder& Operation(std::string name, void (Owner::*method)(Arg))
    {
        using Plain = std::remove_cvref_t<Arg>;
        m_type.m_operations.push_back({ std::move(name), [method](Component& c, const OperationArg& arg) {
                                           Plain value {};
                                           if (auto* held = std::get_if<Plain>(&arg))
                                               value = *held;
                                           else if constexpr (std::is_floating_point_v<Plain>)
                                           {
                                               // Files write 2 for 2.0; a float operation takes it.
                                               if (auto* whole = std::get_if<int>(&arg))
                                                   value = Plain(*whole);
                                           }
                                           (static_cast<T&>(c).*method)(value);
                                       } });
        return *this;
    }

private:
    template <typename V, typename Owner>
    static std::function<void(Component&, const nlohmann::json&, FieldReadContext&)> MakeReader(V Owner::*member);

    ComponentType& m_type;
};

namespace Detail
{
template <typename T>
concept DescribedComponent = requires(TypeBuilder<T>& builder) { T::Describe(builder); };
std::string DemangledName(const std::type_info& info);
} // namespace Detail

class ComponentRegistry
{
public:
    /// The type record of T, made (and described) on first use.
    template <typename T>
    static const ComponentType& TypeOf()
    {
        static const ComponentType* type = Make<T>();
        return *type;
    }
    /// Makes sure T can be found by name (scene files name types).
    template <typename T>
    static void Register()
    {
        (void)TypeOf<T>();
    }
    /// The type registered under `name`, or null.
    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();

private:
    template <typename T>
    static const ComponentType* Make()
    {
        auto type = std::unique_ptr<ComponentType>(new ComponentType(std::type_index(typeid(T))));
        type->m_name = Detail::DemangledName(typeid(T));
        if constexpr (std::is_default_constructible_v<T>)
            type->m_factory = [] { return std::unique_ptr<Component>(new T()); };
        type->m_isInstance = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
        if constexpr (Detail::DescribedComponent<T>)
        {
            TypeBuilder<T> builder(*type);
            T::Describe(builder);
        }
        return Add(std::move(type));
    }
    static const ComponentType* Add(std::unique_ptr<ComponentType> type);
};

template <typename T>
template <typename Base>
TypeBuilder<T>& TypeBuilder<T>::Base()
{
    const ComponentType& base = ComponentRegistry::TypeOf<Base>();
    for (const auto& field : base.Fields())
        m_type.m_fields.push_back(field);
    for (const auto& op : base.m_operations)
        m_type.m_operations.push_back(op);
    return *this;
}

template <DescribedRecord R>
struct FieldRead<R>
{
    static void Read(R& target, const nlohmann::json& json, FieldReadContext& context)
    {
        if (!json.is_object())
            return context.Fail("expected an object");
        const auto& entries = RecordFields<R>::Get().entries;
        for (auto it = json.begin(); it != json.end(); ++it)
        {
            bool known = false;
            for (const auto& entry : entries)
                if (entry.name == it.key())
                {
                    entry.read(target, it.value(), context);
                    known = true;
                    break;
                }
            if (!known)
                context.Fail("unknown record field '" + it.key() + "'");
        }
    }
};

template <typename R>
template <typename V>
std::function<void(R&, const nlohmann::json&, FieldReadContext&)> RecordBuilder<R>::MakeReader(V R::*member)
{
    return [member](R& target, const nlohmann::json& json, FieldReadContext& context) {
        FieldRead<V>::Read(target.*member, json, context);
    };
}

template <typename T>
template <typename V, typename Owner>
std::function<void(Component&, const nlohmann::json&, FieldReadContext&)> TypeBuilder<T>::MakeReader(V Owner::*member)
{
    return [member](Component& target, const nlohmann::json& json, FieldReadContext& context) {
        FieldRead<V>::Read(static_cast<T&>(target).*member, json, context);
    };
}

} // namespace Engine
