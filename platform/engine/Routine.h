#pragma once
// Routines: C++20 coroutines that a component runs across frames. A function returning
// Routine is named Co...; the type is [[nodiscard]], so a routine nobody starts warns.
//
//     Engine::Routine CoBlink(float seconds)
//     {
//         co_await Engine::WaitSeconds { seconds };   // game time
//         co_await Engine::WaitFrame {};              // next frame
//         co_await CoOther();                         // runs a nested routine to its end;
//                                                     // what it throws is thrown here
//         co_await request;                           // any Waitable, polled once per frame
//     }
//
// NOTE: a routine's frame lives in the heap until it ends or is stopped; references held in
// it must be Weak<> when their target can die meanwhile.
#include "platform/engine/Object.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine
{

/// Something a routine can wait on. The scheduler asks once per frame; true keeps waiting.
/// Polled requests put their advance step into KeepWaiting().
class Waitable
{
public:
    virtual ~Waitable() = default;
    virtual bool KeepWaiting() = 0;
};

struct WaitFrame
{
};
/// Waits until this many seconds of game time have passed (at least one frame).
struct WaitSeconds
{
    float seconds { 0 };
};
/// Waits until this many seconds of real time have passed (at least one frame).
struct WaitRealSeconds
{
    float seconds { 0 };
};
/// Resumes after this frame was drawn.
struct WaitEndOfFrame
{
};
/// Resumes on the first check where the predicate holds (checked at once, then per frame).
/// The predicate must be a small trivially copyable callable: capture by reference (the
/// routine's locals live in its frame), pointers or plain values.
/// NOTE: g++ 12 may destroy a temporary with a destructor twice when it stands in a co_await
/// expression (seen with callables owning heap memory), so nothing awaited may own resources.
class WaitUntil
{
public:
    static constexpr size_t kStorage = 48;

    WaitUntil() = default;
    template <typename F>
        requires(std::is_trivially_copyable_v<F> && std::is_invocable_r_v<bool, const F&> && sizeof(F) <= kStorage &&
                 alignof(F) <= alignof(std::max_align_t))
    WaitUntil(F predicate)
    {
        ::new (static_cast<void*>(m_storage)) F(predicate);
        m_call = [](const void* storage) { return (*static_cast<const F*>(storage))(); };
    }
    /// True when there is no predicate.
    bool operator()() const { return m_call ? m_call(m_storage) : true; }
    explicit operator bool() const { return m_call != nullptr; }

private:
    alignas(std::max_align_t) unsigned char m_storage[kStorage] {};
    bool (*m_call)(const void*) { nullptr };
};
static_assert(std::is_trivially_copyable_v<WaitUntil> && std::is_trivially_destructible_v<WaitUntil>);

namespace Detail
{

enum class WaitKind
{
    None,
    Frame,
    GameTime,
    RealTime,
    EndOfFrame,
    Until,
    Waitable,
};

struct WaitState
{
    WaitKind kind { WaitKind::None };
    int frame { 0 };
    double until { 0 };
    WaitUntil predicate;
    std::shared_ptr<Waitable> shared;
    Weak<Object> objectWaitable; // a Waitable that is an engine object
    Waitable* plain { nullptr };  // a Waitable living in the routine's own frame
};

/// Shared by a root routine and the nested routines it awaits.
struct RoutineRun
{
    std::coroutine_handle<> resumePoint;
    WaitState wait;
    bool done { false };
};

int CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();
void ReportRoutineException();

} // namespace Detail

class [[nodiscard]] Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle handle) noexcept
        {
            auto& promise = handle.promise();
            if (promise.continuation)
                return promise.continuation;
            if (promise.run)
                promise.run->done = true;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    // NOTE: the awaiter is kept trivial on purpose. What a routine waits for is written into
    // its run when the wait is made, not carried in the awaiter: g++ 12 mishandles awaiters
    // with non-trivial members in nested routines (the sanitizer shows frees of frame memory).
    struct WaitAwaiter
    {
        promise_type* promise;
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(Handle handle) noexcept
        {
            if (promise->run)
            {
                promise->run->resumePoint = handle;
                promise->run->wait.frame = Detail::CurrentFrame();
            }
        }
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter;

    struct promise_type
    {
        Detail::RoutineRun* run { nullptr };
        std::coroutine_handle<> continuation;
        /// What a nested routine threw; the awaiting routine rethrows it at its co_await.
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // A nested routine hands its exception to the one awaiting it; a top-level routine
        // has nobody to tell, so it is logged and the routine ends.
        void unhandled_exception() noexcept
        {
            if (continuation)
                exception = std::current_exception();
            else
                Detail::ReportRoutineException();
        }

        auto await_transform(WaitFrame)
        {
            Detail::WaitState state;
            state.kind = Detail::WaitKind::Frame;
            return MakeWait(std::move(state), false);
        }
        auto await_transform(WaitSeconds wait)
        {
            Detail::WaitState state;
            state.kind = Detail::WaitKind::GameTime;
            state.until = Detail::CurrentGameTime() + wait.seconds;
            return MakeWait(std::move(state), false);
        }
        auto await_transform(WaitRealSeconds wait)
        {
            Detail::WaitState state;
            state.kind = Detail::WaitKind::RealTime;
            state.until = Detail::CurrentRealTime() + wait.seconds;
            return MakeWait(std::move(state), false);
        }
        auto await_transform(WaitEndOfFrame)
        {
            Detail::WaitState state;
            state.kind = Detail::WaitKind::EndOfFrame;
            return MakeWait(std::move(state), false);
        }
        auto await_transform(WaitUntil wait)
        {
            bool now = wait();
            Detail::WaitState state;
            state.kind = Detail::WaitKind::Until;
            state.predicate = wait;
            return MakeWait(std::move(state), now);
        }
        template <typename W>
            requires std::is_base_of_v<Waitable, W>
        auto await_transform(const std::shared_ptr<W>& waitable)
        {
            bool now = !waitable || !waitable->KeepWaiting();
            Detail::WaitState state;
            state.kind = Detail::WaitKind::Waitable;
            state.shared = waitable;
            return MakeWait(std::move(state), now);
        }
        /// A Waitable by reference: an engine object is held weakly (a destroyed one ends the
        /// wait); any other must live in the awaiting routine's frame.
        template <typename W>
            requires std::is_base_of_v<Waitable, W>
        auto await_transform(W& waitable)
        {
            bool now = !waitable.KeepWaiting();
            Detail::WaitState state;
            state.kind = Detail::WaitKind::Waitable;
            if constexpr (std::is_base_of_v<Object, W>)
                state.objectWaitable = Weak<Object>(static_cast<Object*>(&waitable));
            else
                state.plain = &waitable;
            return MakeWait(std::move(state), now);
        }
        NestedAwaiter await_transform(Routine&& nested);

    private:
        WaitAwaiter MakeWait(Detail::WaitState state, bool ready)
        {
            if (!ready && run)
                run->wait = std::move(state);
            return WaitAwaiter { this, ready };
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept
        : m_handle(std::exchange(other.m_handle, {})), m_run(std::move(other.m_run))
    {
    }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Destroy();
            m_handle = std::exchange(other.m_handle, {});
            m_run = std::move(other.m_run);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    /// Whether there is a coroutine at all (a default-made Routine has none).
    bool IsValid() const { return bool(m_handle); }
    /// Whether the routine ran to its end (or there is none).
    bool IsDone() const { return !m_handle || (m_run && m_run->done) || m_handle.done(); }

    /// Runs the routine up to its next wait, whatever it waits for. False once it has ended.
    /// The scheduler uses this after the wait is over; a caller may also step by hand.
    bool Step();

    /// What the routine waits for now (the scheduler reads it).
    const Detail::WaitState* CurrentWait() const { return m_run ? &m_run->wait : nullptr; }
    Detail::WaitState* CurrentWait() { return m_run ? &m_run->wait : nullptr; }

private:
    friend struct NestedAwaiter;
    explicit Routine(Handle handle) : m_handle(handle) {}
    void Destroy()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }

    Handle m_handle;
    std::unique_ptr<Detail::RoutineRun> m_run;
};

struct Routine::NestedAwaiter
{
    Routine inner;
    promise_type* outer;
    bool await_ready() const noexcept { return !inner.m_handle || inner.m_handle.done(); }
    std::coroutine_handle<> await_suspend(Routine::Handle handle) noexcept
    {
        auto& innerPromise = inner.m_handle.promise();
        innerPromise.run = outer->run;
        innerPromise.continuation = handle;
        if (outer->run)
            outer->run->resumePoint = inner.m_handle;
        return inner.m_handle;
    }
    void await_resume()
    {
        // The outer frame runs again: it is where a manual step resumes next.
        if (outer->run)
            outer->run->resumePoint = Routine::Handle::from_promise(*outer);
        if (inner.m_handle && inner.m_handle.promise().exception)
            std::rethrow_exception(std::exchange(inner.m_handle.promise().exception, nullptr));
    }
};

inline Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested)
{
    return NestedAwaiter { std::move(nested), this };
}

/// Identifies a running routine; stays harmless after the routine ended.
struct RoutineHandle
{
    uint64_t id { 0 };
    bool IsValid() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

} // namespace Engine
