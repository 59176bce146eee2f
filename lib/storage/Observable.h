#pragma once
// The observer list of an observable value. U is the concrete observable class, so an
// observer receives the observable itself and can read its current and previous value.
#include "lib/core/DebugEmpty.h"
#include "lib/core/EventEx.h"

#include <exception>
#include <memory>
#include <vector>

namespace Vireo
{

template <typename U>
class Observable
{
public:
    using Callback = EventEx::On<U&>;

    Observable() = default;
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;
    virtual ~Observable() = default;

    /// Adds an observer unless an equal one is there; with `callbackNow` calls it first and
    /// adds it only when that call succeeded.
    void AddObserver(const Callback& callbackFunc, bool callbackNow = false)
    {
        if (EventEx::isAlreadyAdded(arrayCallbacks.get(), callbackFunc))
        {
            DebugEmpty::LogWarningFormat("AddObserver is Failed!! already added. Target = '{0}', Method = '{1}'",
                                         TargetText(callbackFunc), MethodText(callbackFunc));
            return;
        }
        if (callbackNow && !TryCallback(callbackFunc))
        {
            DebugEmpty::LogWarningFormat("Failed add to observer list. Target = '{0}', Method = '{1}'",
                                         TargetText(callbackFunc), MethodText(callbackFunc));
            return;
        }
        onChanged += callbackFunc;
        RebuildArray();
    }

    /// Removes an observer; an absent one changes nothing.
    void DelObserver(const Callback& callbackFunc)
    {
        EventEx::Remove(onChanged, callbackFunc);
        RebuildArray();
    }

    /// Notifies every observer now, dropping those whose target is destroyed or whose call throws.
    void OnChanged()
    {
        if (!arrayCallbacks)
            return;
        bool removedAny = false;
        // The array is read again after each call: observers added or removed by a callback
        // change the rest of the walk. The array stays alive through the shared pointer.
        for (size_t i = 0;; ++i)
        {
            std::shared_ptr<const std::vector<Callback>> current = arrayCallbacks;
            if (!current || i >= current->size())
                break;
            Callback callback = (*current)[i];
            if (TryCallback(callback))
                continue;
            EventEx::Remove(onChanged, callback);
            removedAny = true;
            DebugEmpty::LogWarningFormat("Removed from observer list. Target = '{0}', Method = '{1}'",
                                         TargetText(callback), MethodText(callback));
        }
        if (removedAny)
            RebuildArray();
    }

    /// The observers.
    Callback onChanged;
    /// The observers in the order they were added (equal to `onChanged`'s list), null when none.
    std::shared_ptr<const std::vector<Callback>> arrayCallbacks;

protected:
    /// Whether the observer is still valid: calls it unless it is empty or its target is destroyed.
    bool TryCallback(const Callback& callback)
    {
        const EventDetail::HandlerIdentity* identity = callback.FirstIdentity();
        if (!identity || identity->IsTargetDestroyed())
            return false;
        try
        {
            callback(static_cast<U&>(*this));
        }
        catch (const std::exception& exception)
        {
            DebugEmpty::LogError(exception.what());
            return false;
        }
        catch (...)
        {
            DebugEmpty::LogError("An observer threw an exception that is not a std::exception.");
            return false;
        }
        return true;
    }

private:
    void RebuildArray()
    {
        if (onChanged.IsEmpty())
            arrayCallbacks.reset();
        else
            arrayCallbacks = std::make_shared<const std::vector<Callback>>(onChanged.GetInvocationList());
    }
    static std::string TargetText(const Callback& callback)
    {
        const EventDetail::HandlerIdentity* identity = callback.LastIdentity();
        return identity ? identity->TargetText() : "null";
    }
    static std::string MethodText(const Callback& callback)
    {
        const EventDetail::HandlerIdentity* identity = callback.LastIdentity();
        return identity ? identity->MethodText() : "null";
    }
};

} // namespace Vireo
