#pragma once
// The library's event toolkit: ordered multicast handler lists (`EventEx::On<...>`,
// `EventEx::Check<...>`), duplicate-refusing add and exact removal, small wrappers around
// one list, and values that notify observers when they change.
//
// Handler identity: a handler is equal to another when both name the same target and the
// same function. Member functions and free functions compare by their pointer, so making
// `EventEx::On<int>(this, &Foo::OnValue)` twice gives two equal handlers. A handler made
// from a lambda or any other callable gets a fresh identity when it is made; copies of that
// handler value share it. So whoever adds a lambda keeps the handler value and removes that
// same value later; a second handler made from the same lambda text is a different handler.
//
// Targets that are engine objects are held through their life record: once the object is
// destroyed its handlers stay in the list but are skipped when the list is raised. Other
// targets are kept as a plain address; their owner removes the handlers before it goes.
#include "platform/engine/Object.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Vireo
{

namespace EventDetail
{

/// The readable (demangled) name of a type, for diagnostics.
std::string TypeName(const std::type_info& type);
/// Reports a handler made for a member function of a null target (the handler is left empty).
void ReportNullTarget(const std::type_info& method);
/// A process-wide unique number for a callable handler's identity.
uint64_t NextCallableId();

template <typename F>
inline constexpr char kFunctionTag = 0;
struct CallableTag
{
};

/// Which target and which function a handler stands for; what handler equality compares.
class HandlerIdentity
{
public:
    enum class TargetKind : uint8_t
    {
        None,
        Plain,
        Engine,
    };

    template <typename C>
    void SetTarget(C* target)
    {
        using Bare = std::remove_cv_t<C>;
        m_plainTarget = static_cast<const void*>(target);
        m_targetType = &typeid(Bare);
        if constexpr (std::is_base_of_v<Engine::Object, Bare>)
        {
            const Engine::Object* object = target;
            m_targetKind = TargetKind::Engine;
            m_life = object->GetLife();
            m_targetId = object->GetInstanceId();
        }
        else
        {
            m_targetKind = TargetKind::Plain;
        }
    }

    template <typename F>
    void SetFunctionPointer(F function)
    {
        static_assert(sizeof(F) <= sizeof(m_functionBytes), "function pointer does not fit the identity");
        m_functionTag = &kFunctionTag<F>;
        m_functionType = &typeid(F);
        std::memcpy(m_functionBytes.data(), &function, sizeof(F));
    }

    template <typename F>
    void SetCallable()
    {
        m_functionTag = &kFunctionTag<CallableTag>;
        m_functionType = &typeid(F);
        uint64_t id = NextCallableId();
        std::memcpy(m_functionBytes.data(), &id, sizeof id);
    }

    void SetMethodName(std::string_view name) { m_methodName = std::string(name); }

    TargetKind GetTargetKind() const { return m_targetKind; }
    /// True when the target is an engine object that has been destroyed.
    bool IsTargetDestroyed() const
    {
        return m_targetKind == TargetKind::Engine && (!m_life || m_life->target == nullptr);
    }
    /// The target as an engine object, or null (no target, a plain target, or destroyed).
    Engine::Object* GetEngineTarget() const
    {
        return m_targetKind == TargetKind::Engine && m_life ? m_life->target : nullptr;
    }
    /// Text of the target for log lines: "null" without one (or once destroyed).
    std::string TargetText() const;
    /// Text of the function for log lines: the given name, else the function's type.
    std::string MethodText() const;

    friend bool operator==(const HandlerIdentity& a, const HandlerIdentity& b)
    {
        if (a.m_targetKind != b.m_targetKind || a.m_functionTag != b.m_functionTag ||
            a.m_functionBytes != b.m_functionBytes)
            return false;
        switch (a.m_targetKind)
        {
        case TargetKind::None:
            return true;
        case TargetKind::Plain:
            return a.m_plainTarget == b.m_plainTarget;
        case TargetKind::Engine:
            return a.m_targetId == b.m_targetId;
        }
        return false;
    }

private:
    TargetKind m_targetKind { TargetKind::None };
    const void* m_plainTarget { nullptr }; // compared for plain targets, never dereferenced
    uint64_t m_targetId { 0 };
    std::shared_ptr<Engine::LifeState> m_life;
    const std::type_info* m_targetType { nullptr };
    const void* m_functionTag { nullptr };
    const std::type_info* m_functionType { nullptr };
    std::array<unsigned char, 16> m_functionBytes {};
    std::string m_methodName;
};

/// An ordered, immutable-on-share list of handlers with result R and arguments A...
/// Copies are cheap; every change makes a new list, so raising a list is never disturbed
/// by handlers that add or remove handlers of the list being raised.
template <typename R, typename... A>
class HandlerList
{
public:
    struct Handler
    {
        HandlerIdentity identity;
        std::function<R(A...)> call;
    };

    HandlerList() = default;
    HandlerList(std::nullptr_t) {}

    /// A handler calling `method` on `target`. A null target gives an empty list (and an error).
    template <typename C, typename M>
        requires std::is_member_function_pointer_v<M> && std::is_invocable_r_v<R, M, C*, A...>
    HandlerList(C* target, M method, std::string_view methodName = {})
    {
        if (!target)
        {
            ReportNullTarget(typeid(M));
            return;
        }
        Handler handler;
        handler.identity.SetTarget(target);
        handler.identity.SetFunctionPointer(method);
        handler.identity.SetMethodName(methodName);
        handler.call = [target, method](A... args) -> R { return std::invoke(method, target, args...); };
        m_handlers = std::make_shared<const std::vector<Handler>>(std::vector<Handler> { std::move(handler) });
    }

    /// A handler calling a free (or static member) function; a null pointer gives an empty list.
    template <typename Fr, typename... P>
        requires std::is_invocable_r_v<R, Fr (*)(P...), A...>
    HandlerList(Fr (*function)(P...), std::string_view methodName = {})
    {
        if (!function)
            return;
        Handler handler;
        handler.identity.SetFunctionPointer(function);
        handler.identity.SetMethodName(methodName);
        handler.call = [function](A... args) -> R { return function(args...); };
        m_handlers = std::make_shared<const std::vector<Handler>>(std::vector<Handler> { std::move(handler) });
    }

    /// A handler calling any callable; it gets a fresh identity (see the file comment).
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, HandlerList> && !std::is_pointer_v<std::decay_t<F>> &&
                 !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_r_v<R, F&, A...>)
    HandlerList(F&& callable, std::string_view methodName = {})
    {
        Handler handler;
        handler.identity.template SetCallable<std::remove_cvref_t<F>>();
        handler.identity.SetMethodName(methodName);
        handler.call = std::forward<F>(callable);
        m_handlers = std::make_shared<const std::vector<Handler>>(std::vector<Handler> { std::move(handler) });
    }

    /// A callable bound to `target`: skipped once an engine-object target is destroyed.
    template <typename C, typename F>
        requires(!std::is_member_function_pointer_v<std::decay_t<F>> && std::is_invocable_r_v<R, F&, A...>)
    HandlerList(C* target, F&& callable, std::string_view methodName = {})
    {
        Handler handler;
        if (target)
            handler.identity.SetTarget(target);
        handler.identity.template SetCallable<std::remove_cvref_t<F>>();
        handler.identity.SetMethodName(methodName);
        handler.call = std::forward<F>(callable);
        m_handlers = std::make_shared<const std::vector<Handler>>(std::vector<Handler> { std::move(handler) });
    }

    bool IsEmpty() const { return !m_handlers || m_handlers->empty(); }
    explicit operator bool() const { return !IsEmpty(); }
    size_t Count() const { return m_handlers ? m_handlers->size() : 0; }

    /// The handlers, one single-handler list each, in order.
    std::vector<HandlerList> GetInvocationList() const
    {
        std::vector<HandlerList> result;
        if (m_handlers)
        {
            result.reserve(m_handlers->size());
            for (const Handler& handler : *m_handlers)
                result.push_back(HandlerList(handler));
        }
        return result;
    }

    /// The identity of the last handler (what a multicast list reports as its target), or null.
    const HandlerIdentity* LastIdentity() const { return IsEmpty() ? nullptr : &m_handlers->back().identity; }
    /// The identity of the first handler, or null.
    const HandlerIdentity* FirstIdentity() const { return IsEmpty() ? nullptr : &m_handlers->front().identity; }

    /// Raises every handler in order (skipping those whose engine target is destroyed) and
    /// gives the last called handler's result; an empty list calls nothing.
    R Invoke(A... args) const
    {
        std::shared_ptr<const std::vector<Handler>> snapshot = m_handlers;
        if constexpr (std::is_void_v<R>)
        {
            if (!snapshot)
                return;
            for (const Handler& handler : *snapshot)
                if (!handler.identity.IsTargetDestroyed())
                    handler.call(args...);
        }
        else
        {
            R result {};
            if (!snapshot)
                return result;
            for (const Handler& handler : *snapshot)
                if (!handler.identity.IsTargetDestroyed())
                    result = handler.call(args...);
            return result;
        }
    }
    R operator()(A... args) const { return Invoke(args...); }

    /// Plain addition: appends all of `other`'s handlers, duplicates included.
    HandlerList& operator+=(const HandlerList& other)
    {
        if (other.IsEmpty())
            return *this;
        if (IsEmpty())
        {
            m_handlers = other.m_handlers;
            return *this;
        }
        auto joined = std::make_shared<std::vector<Handler>>(*m_handlers);
        joined->insert(joined->end(), other.m_handlers->begin(), other.m_handlers->end());
        m_handlers = std::move(joined);
        return *this;
    }
    friend HandlerList operator+(HandlerList a, const HandlerList& b) { return a += b; }

    /// Whether this list is exactly one handler equal to `single`'s only handler.
    bool IsSingleEqualTo(const HandlerList& other) const
    {
        return Count() == 1 && other.Count() == 1 && (*m_handlers)[0].identity == (*other.m_handlers)[0].identity;
    }
    /// Whether some single handler of this list equals `other` taken as a whole.
    bool ContainsAsWhole(const HandlerList& other) const
    {
        if (IsEmpty() || other.Count() != 1)
            return false;
        for (const Handler& handler : *m_handlers)
            if (handler.identity == (*other.m_handlers)[0].identity)
                return true;
        return false;
    }

    /// Removes the last run of handlers equal to `other`'s handlers; nothing when absent.
    void RemoveLastRun(const HandlerList& other)
    {
        if (IsEmpty() || other.IsEmpty() || other.Count() > Count())
            return;
        const auto& mine = *m_handlers;
        const auto& theirs = *other.m_handlers;
        for (size_t start = mine.size() - theirs.size() + 1; start-- > 0;)
        {
            bool match = true;
            for (size_t k = 0; k < theirs.size() && match; ++k)
                match = mine[start + k].identity == theirs[k].identity;
            if (!match)
                continue;
            if (mine.size() == theirs.size())
            {
                m_handlers.reset();
                return;
            }
            auto rest = std::make_shared<std::vector<Handler>>();
            rest->reserve(mine.size() - theirs.size());
            rest->insert(rest->end(), mine.begin(), mine.begin() + std::ptrdiff_t(start));
            rest->insert(rest->end(), mine.begin() + std::ptrdiff_t(start + theirs.size()), mine.end());
            m_handlers = std::move(rest);
            return;
        }
    }

    /// Lists are equal when they hold equal handlers in the same order.
    friend bool operator==(const HandlerList& a, const HandlerList& b)
    {
        if (a.Count() != b.Count())
            return false;
        for (size_t i = 0; i < a.Count(); ++i)
            if (!((*a.m_handlers)[i].identity == (*b.m_handlers)[i].identity))
                return false;
        return true;
    }
    friend bool operator==(const HandlerList& a, std::nullptr_t) { return a.IsEmpty(); }

private:
    explicit HandlerList(const Handler& single)
        : m_handlers(std::make_shared<const std::vector<Handler>>(std::vector<Handler> { single }))
    {
    }

    std::shared_ptr<const std::vector<Handler>> m_handlers;
};

template <typename... A>
std::string TypeNames()
{
    std::string out;
    ((out += (out.empty() ? "" : ", ") + TypeName(typeid(A))), ...);
    return out;
}

} // namespace EventDetail

/// The event toolkit; used as `EventEx::On<int>`, `EventEx::Combine(list, handler)`.
struct EventEx
{
    EventEx() = delete;

    /// A multicast event with up to four arguments and no result.
    template <typename... A>
        requires(sizeof...(A) <= 4)
    using On = EventDetail::HandlerList<void, A...>;

    /// A multicast event with a result (bool unless given) and up to two arguments;
    /// raising several handlers gives the last one's result.
    template <typename TResult = bool, typename... A>
        requires(sizeof...(A) <= 2 && !std::is_void_v<TResult>)
    using Check = EventDetail::HandlerList<TResult, A...>;

    /// True when some element of the array equals `newCallback`; false for an absent array.
    template <typename R, typename... A>
    static bool isAlreadyAdded(const std::vector<EventDetail::HandlerList<R, A...>>* arrayCallbacks,
                               const EventDetail::HandlerList<R, A...>& newCallback)
    {
        if (!arrayCallbacks)
            return false;
        for (const auto& element : *arrayCallbacks)
            if (element == newCallback)
                return true;
        return false;
    }

    /// False for an empty list; true for an absent `newCallback`; else whether a handler of
    /// the list equals it (a multi-handler `newCallback` is never found).
    template <typename R, typename... A>
    static bool isAlreadyAdded(const EventDetail::HandlerList<R, A...>& callbackList,
                               const EventDetail::HandlerList<R, A...>& newCallback)
    {
        if (callbackList.IsEmpty())
            return false;
        if (newCallback.IsEmpty())
            return true;
        return callbackList.ContainsAsWhole(newCallback);
    }

    /// Appends `newDelegate` unless it is already in `list`; whether it was appended.
    template <typename R, typename... A>
    static bool Combine(EventDetail::HandlerList<R, A...>& list, const EventDetail::HandlerList<R, A...>& newDelegate)
    {
        if (isAlreadyAdded(list, newDelegate))
            return false;
        list += newDelegate;
        return true;
    }

    /// Removes the last occurrence of `newDelegate` from `list`; nothing when it is not there.
    template <typename R, typename... A>
    static void Remove(EventDetail::HandlerList<R, A...>& list, const EventDetail::HandlerList<R, A...>& newDelegate)
    {
        list.RemoveLastRun(newDelegate);
    }

    /// `Combine(targetList, newDelegate)`.
    template <typename R, typename... A>
    static bool AddTo(const EventDetail::HandlerList<R, A...>& newDelegate, EventDetail::HandlerList<R, A...>& targetList)
    {
        return Combine(targetList, newDelegate);
    }

    /// `Remove(targetList, newDelegate)`.
    template <typename R, typename... A>
    static void DelFrom(const EventDetail::HandlerList<R, A...>& newDelegate,
                        EventDetail::HandlerList<R, A...>& targetList)
    {
        Remove(targetList, newDelegate);
    }

    /// Raises `call` once for each element of `targets`, in order; nothing for an empty call.
    template <typename Range, typename T>
    static void BroadcastCall(const Range& targets, const On<T>& call)
    {
        if (call.IsEmpty())
            return;
        for (const auto& target : targets)
            call(target);
    }
    /// The same for an absent (null) sequence, which does nothing.
    template <typename Range, typename T>
    static void BroadcastCall(const Range* targets, const On<T>& call)
    {
        if (targets)
            BroadcastCall(*targets, call);
    }

    /// One line for diagnostic logs: the list's (last) target and method, or "null".
    template <typename... A>
    static std::string ToLogString(const On<A...>& source)
    {
        const EventDetail::HandlerIdentity* identity = source.LastIdentity();
        if (!identity)
            return "null";
        std::string types = EventDetail::TypeNames<A...>();
        std::string out = "'EventOn";
        if (!types.empty())
            out += "<" + types + ">";
        out += " : Target = [" + identity->TargetText() + "], Method = [" + identity->MethodText() + "]'";
        return out;
    }

    /// A value type wrapping one `On<A...>` list.
    template <typename... A>
        requires(sizeof...(A) <= 4)
    class Type
    {
    public:
        Type() = default;
        /// Only the one-argument wrapper starts from a given list.
        explicit Type(On<A...> initial)
            requires(sizeof...(A) == 1)
            : m_delegate(std::move(initial))
        {
        }

        bool isEmpty() const { return m_delegate.IsEmpty(); }
        On<A...> Get() const { return m_delegate; }
        void Set(On<A...> newDelegate) { m_delegate = std::move(newDelegate); }
        void DeleteAll() { m_delegate = nullptr; }
        bool Add(const On<A...>& newDelegate) { return Combine(m_delegate, newDelegate); }
        void Delete(const On<A...>& newDelegate) { Remove(m_delegate, newDelegate); }
        /// False when empty; otherwise raises the list and gives true.
        bool Call(A... args) const
        {
            if (m_delegate.IsEmpty())
                return false;
            m_delegate.Invoke(args...);
            return true;
        }

        On<A...> m_delegate;
    };

    /// A value type wrapping one `Check<TResult, A...>` list.
    template <typename TResult = bool, typename... A>
        requires(sizeof...(A) <= 2 && !std::is_void_v<TResult>)
    class TypeCheck
    {
    public:
        bool isEmpty() const { return m_delegate.IsEmpty(); }
        Check<TResult, A...> Get() const { return m_delegate; }
        void Set(Check<TResult, A...> newDelegate) { m_delegate = std::move(newDelegate); }
        void DeleteAll() { m_delegate = nullptr; }
        bool Add(const Check<TResult, A...>& newDelegate) { return Combine(m_delegate, newDelegate); }
        void Delete(const Check<TResult, A...>& newDelegate) { Remove(m_delegate, newDelegate); }
        /// The type's default when empty, else the result of the list's last handler.
        TResult Call(A... args) const
        {
            if (m_delegate.IsEmpty())
                return TResult {};
            return m_delegate.Invoke(args...);
        }

        Check<TResult, A...> m_delegate;
    };

    /// A value that calls an updater hook and then its observers whenever it changes.
    template <typename T>
    class Value
    {
    public:
        Value() = default;
        explicit Value(T initValue) : m_value(std::move(initValue)) {}

        const T& value() const { return m_value; }
        /// Stores `newValue` and notifies, unless it equals the current value.
        void value(const T& newValue)
        {
            if (newValue == m_value)
                return;
            m_value = newValue;
            m_updater.Call();
            m_callback.Call(m_value);
        }

        /// Adds an observer (not twice); with `bCallbackNow` calls it alone at once.
        void AddObserver(const On<T>& callback, bool bCallbackNow = false)
        {
            if (callback.IsEmpty())
                return;
            m_callback.Add(callback);
            if (bCallbackNow)
                callback(m_value);
        }
        void DelObserver(const On<T>& callback) { m_callback.Delete(callback); }
        /// Replaces the updater hook; with `bUpdateNow` calls it at once.
        void SetUpdater(const On<>& newUpdater, bool bUpdateNow = false)
        {
            m_updater.Set(newUpdater);
            if (bUpdateNow)
                m_updater.Call();
        }
        void DelUpdater() { m_updater.DeleteAll(); }

        T m_value {};
        Type<> m_updater;
        Type<T> m_callback;
    };

    /// A value written from any thread and published to its observers on the main thread
    /// by `Update()`. The thread-written copy is atomic (a plain store from another thread
    /// would be a data race).
    template <typename T>
    class ValueThreadSafe
    {
        static_assert(std::is_trivially_copyable_v<T>, "ValueThreadSafe needs a trivially copyable value");

    public:
        ValueThreadSafe() : ValueThreadSafe(T {}) {}
        explicit ValueThreadSafe(T initValue) : m_valueThread(initValue), m_value(initValue) {}
        ValueThreadSafe(const ValueThreadSafe& other) : m_valueThread(other.value()), m_value(other.m_value) {}
        ValueThreadSafe& operator=(const ValueThreadSafe& other)
        {
            m_valueThread.store(other.value(), std::memory_order_release);
            m_value = other.m_value;
            return *this;
        }

        /// The value as last written, from any thread.
        T value() const { return m_valueThread.load(std::memory_order_acquire); }
        /// Any thread: stores the value; observers are not called here.
        void value(T newValue)
        {
            if (!(m_valueThread.load(std::memory_order_acquire) == newValue))
                m_valueThread.store(newValue, std::memory_order_release);
        }
        /// The value as last published on the main thread.
        const T& valueSync() const { return m_value.value(); }

        /// Main thread, once per frame: publishes the written value; observers run here when it changed.
        void Update() { m_value.value(value()); }

        void AddObserver(const On<T>& callback, bool bCallbackNow = false)
        {
            if (callback.IsEmpty())
                return;
            m_value.AddObserver(callback, bCallbackNow);
        }
        void DelObserver(const On<T>& callback) { m_value.DelObserver(callback); }
        void SetUpdater(const On<>& newUpdater, bool bUpdateNow = false) { m_value.SetUpdater(newUpdater, bUpdateNow); }
        void DelUpdater() { m_value.DelUpdater(); }

        std::atomic<T> m_valueThread;
        Value<T> m_value;
    };
};

} // namespace Vireo
