/*
 * Numbers objects from an atomic counter starting at 1 and clears their life record on
 * destruction.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace Engine
{

namespace
{
std::atomic<uint64_t> s_nextInstanceId { 1 };
}

Object::Object() : m_life(std::make_shared<LifeState>()), m_instanceId(s_nextInstanceId++) { m_life->target = this; }

Object::~Object() { MarkDestroyed(); }

} // namespace Engine
