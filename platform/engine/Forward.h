#pragma once
// Forward declarations of the engine core's classes.
#include <cstdint>

namespace Engine
{
class Object;
template <typename T>
class Weak;
class SceneObject;
class Component;
class Template;
class Routine;
class Waitable;
class Clock;
class Random;
class TimeSource;
class ComponentType;
class ComponentRegistry;
class CloneMap;
struct RoutineHandle;
} // namespace Engine
