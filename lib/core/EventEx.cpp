/*
 * Supplies the non-template parts of handler identity: unique ids for callables, and readable
 * target and method text for log lines. The text methods turn stored type information into names
 * through TypeName.
 */
#include "lib/core/EventEx.h"

#include "lib/core/DebugEmpty.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Vireo::EventDetail
{

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The raw type name stands in when demangling fails.
    std::string result = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is released here after the copy; free
    // ignores null.
    std::free(demangled);
    return result;
}

void ReportNullTarget(const std::type_info& method)
{
    DebugEmpty::LogErrorFormat("EventEx: a handler for '{0}' was made with a null target; it is left empty.",
                               TypeName(method));
}

uint64_t NextCallableId()
{
    static std::atomic<uint64_t> s_next { 1 };
    // Relaxed order is enough, as only the uniqueness of the number matters.
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

std::string HandlerIdentity::TargetText() const
{
    switch (m_targetKind)
    {
    case TargetKind::None:
        return "null";
    case TargetKind::Plain:
        return m_targetType ? TypeName(*m_targetType) : "null";
    case TargetKind::Engine:
        // The object is looked up through its life record, so a destroyed target falls through to
        // "null".
        if (Engine::Object* object = GetEngineTarget())
            return object->GetName() + " (" + TypeName(typeid(*object)) + ")";
        return "null";
    }
    return "null";
}

std::string HandlerIdentity::MethodText() const
{
    if (!m_methodName.empty())
        return m_methodName;
    return m_functionType ? TypeName(*m_functionType) : "null";
}

} // namespace Vireo::EventDetail
