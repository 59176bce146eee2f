#pragma once

namespace Vireo
{

/// A value that remembers the value before its last change.
template <typename T>
class IObservableType
{
public:
    virtual ~IObservableType() = default;
    virtual T Value() const = 0;
    virtual void Value(T value) = 0;
    virtual T PreValue() const = 0;
    virtual void ResetPrevalue() = 0;
};

} // namespace Vireo
