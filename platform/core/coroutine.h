#pragma once
// Timed sequences as C++20 coroutines.
//
//   Routine Blink(Light& light) {
//       for (;;) { light.Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
//   host.StartCoroutine(Blink(light));
//
// A routine runs at once up to its first wait, then is resumed by the frame loop. It belongs to
// the component that started it. Awaitables: WaitForSeconds (game time), WaitForSecondsRealtime,
// WaitUntil / WaitWhile, NextFrame, WaitForEndOfFrame, WaitForFixedUpdate, another Routine
// (runs it as a child and waits for it), and a CoroutineHandle (waits until that one ends).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Behaviour;

struct CoroutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: none
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    Seconds,
    RealSeconds,
    Until,
    While,
    EndOfFrame,
    FixedStep,
    Child,
};

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    std::uint64_t sinceFrame = 0;
    std::uint64_t sinceFixedStep = 0;
    const std::function<bool()>* predicate = nullptr;
    CoroutineHandle child{};
};

class Routine {
  public:
    struct promise_type {
        WaitState wait;
        Behaviour* host = nullptr;
        CoroutineHandle self{};

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a Routine runs it as a child of the awaiting routine's host.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

namespace detail {
// Records the wait in the suspended routine's promise.
void BeginWait(Routine::Handle h, WaitKind kind, double duration,
               const std::function<bool()>* predicate = nullptr);
bool IsCoroutineLive(CoroutineHandle handle);
}  // namespace detail

// Waits `seconds` of game time (stands still while the time scale is 0).
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h, WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time (goes on while the game is paused).
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h, WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame's coroutine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

// Waits until the end of the current frame (after rendering).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

// Waits for the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::FixedStep, 0); }
    void await_resume() const noexcept {}
};

// Checked once a frame from the next frame on; resumes when the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h, WaitKind::Until, 0, &condition);
    }
    void await_resume() const noexcept {}
};

// Checked once a frame from the next frame on; resumes when the condition no longer holds.
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h, WaitKind::While, 0, &condition);
    }
    void await_resume() const noexcept {}
};

// Waits until another running routine ends (or at once if it already has).
struct WaitForRoutine {
    CoroutineHandle target;
    bool await_ready() const noexcept { return !detail::IsCoroutineLive(target); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
