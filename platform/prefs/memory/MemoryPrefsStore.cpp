/*
 * Treats every save as an instant success, marking all changes durable.
 */
#include "platform/prefs/memory/MemoryPrefsStore.h"

namespace Engine
{

bool MemoryPrefsStore::Save()
{
    m_dirty = false;
    m_durable = m_changes;
    ++m_saveCount;
    return true;
}

} // namespace Engine
