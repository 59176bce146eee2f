#pragma once
// A preference store that keeps everything in memory; Save() keeps nothing (tests, tools).
#include "platform/prefs/MapPrefsStore.h"

namespace Engine
{

class MemoryPrefsStore final : public MapPrefsStore
{
public:
    bool Save() override;

    size_t GetSaveCount() const { return m_saveCount; }
    uint64_t DurableChangeCount() const override { return m_durable; }

private:
    uint64_t m_durable { 0 };
    size_t m_saveCount { 0 };
};

} // namespace Engine
