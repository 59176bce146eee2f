#pragma once
// The base of every polled asynchronous request of the asset layer (bundle, asset and pooled
// object requests). A routine that awaits one resumes once per frame until it is done.
#include "platform/engine/Routine.h"

#include <string>

namespace Vireo
{

class AsyncRequest : public Engine::Waitable
{
public:
    ~AsyncRequest() override = default;

    /// 0..1.
    virtual float progress() const { return m_progress; }
    virtual void setProgress(float value) { m_progress = value; }
    bool isDone() const { return m_isDone; }
    /// Empty while nothing failed.
    const std::string& error() const { return m_error; }

    bool KeepWaiting() override { return !m_isDone; }

protected:
    /// Ends the request with a failure.
    void End(std::string error)
    {
        m_error = std::move(error);
        m_isDone = true;
    }

    std::string m_error;
    bool m_isDone { false };
    float m_progress { 0 };
};

} // namespace Vireo
