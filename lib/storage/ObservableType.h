#pragma once
// Value holders of the observable family: `ObservableType<T, U>` keeps the value plainly,
// `ObservableType<T, V, U>` keeps it in the tamper-resistant type V. U is the concrete class.
#include "lib/storage/IObservableType.h"
#include "lib/storage/Observable.h"

#include <mutex>

namespace Vireo
{

template <typename T, typename... Rest>
class ObservableType;

template <typename T, typename U>
class ObservableType<T, U> : public Observable<U>, public IObservableType<T>
{
public:
    /// The current value; takes no lock.
    T Value() const override { return curValue; }
    /// Changes the value and notifies the observers (under the object's re-entrant lock).
    void Value(T value) override
    {
        std::lock_guard lock(thisLock);
        if (Equals(value))
            return;
        preValue = curValue;
        curValue = value;
        this->OnChanged();
    }
    /// The value before the last change (zero until the first change).
    T PreValue() const override { return preValue; }
    void ResetPrevalue() override { preValue = curValue; }
    operator T() const { return Value(); }

    /// Called after the value was filled from stored data: observers see the restored value.
    virtual void OnAfterDeserialize() { this->OnChanged(); }
    virtual void OnBeforeSerialize() {}

protected:
    explicit ObservableType(T initValue) : curValue(initValue) {}
    /// Exact equality with the current value (floating point without tolerance).
    virtual bool Equals(const T& newValue) const { return newValue == curValue; }

    T preValue {};
    T curValue {};

private:
    std::recursive_mutex thisLock;
};

template <typename T, typename V, typename U>
class ObservableType<T, V, U> : public Observable<U>, public IObservableType<T>
{
public:
    T Value() const override { return curValue.Get(); }
    void Value(T value) override
    {
        std::lock_guard lock(thisLock);
        if (Equals(value))
            return;
        preValue = curValue.Get();
        curValue.Set(value);
        this->OnChanged();
    }
    T PreValue() const override { return preValue; }
    void ResetPrevalue() override { preValue = curValue.Get(); }
    operator T() const { return Value(); }

    virtual void OnAfterDeserialize() { this->OnChanged(); }
    virtual void OnBeforeSerialize() {}

    /// The protected store, for code that checks or tests the protection.
    const V& Stored() const { return curValue; }

protected:
    explicit ObservableType(T initValue) : curValue(initValue) {}
    /// Compares against the decoded current value.
    virtual bool Equals(const T& newValue) const { return newValue == curValue.Get(); }

    T preValue {};
    V curValue {};

private:
    std::recursive_mutex thisLock;
};

} // namespace Vireo
