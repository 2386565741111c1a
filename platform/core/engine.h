#pragma once
// The engine: owns the clock, the objects, the timed sequences, the scene and template
// registries and the subsystems of other layers, and runs one frame at a time.
//
// One frame:
//   Input hooks → Start → fixed steps (FixedUpdate, FixedStep hooks, physics-step waits) →
//   Start → Update → coroutines → AfterUpdate hooks (tweens) → BeforeLateUpdate hooks
//   (animation) → LateUpdate → AfterLateUpdate hooks (UI events) → Render hooks →
//   end-of-frame waits → destroy queue → pending scene load → EndOfFrame hooks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/coroutine_scheduler.h"
#include "platform/core/scene_registry.h"
#include "platform/core/world.h"

namespace engine {

enum class FramePhase : std::uint8_t {
    Input,
    FixedStep,
    AfterUpdate,
    BeforeLateUpdate,
    AfterLateUpdate,
    Render,
    EndOfFrame,
    Count,
};

using HookId = std::uint32_t;

// Base of the run-long services of other layers (physics world, audio device, ...), owned by
// the engine and reached with Engine::Get<T>().
class Subsystem {
  public:
    virtual ~Subsystem() = default;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run (the most recently made one that is still alive).
    static Engine& Current();
    static bool HasCurrent();

    Clock& clock() { return clock_; }
    World& world() { return *world_; }
    CoroutineScheduler& coroutines() { return *coroutines_; }
    SceneRegistry& scenes() { return scenes_; }
    TemplateRegistry& templates() { return templates_; }

    // Runs one frame that took `realDelta` seconds of real time.
    void Frame(double realDelta);

    // --- scene loading: the switch happens at the end of the frame that asked for it, so the new
    // scene runs from the next frame on. An unknown name is logged and ignored.
    bool LoadScene(std::string_view name);
    bool LoadScene(int index);
    const std::string& activeSceneName() const;
    bool IsSceneLoadPending() const { return !pendingScene_.empty(); }
    // Switches now (used by drivers at start-up, outside of a frame).
    bool LoadSceneNow(std::string_view name);

    // --- hooks of other layers into the frame
    HookId AddHook(FramePhase phase, std::function<void()> hook, int order = 0);
    void RemoveHook(HookId id);

    // --- subsystems
    template <typename T, typename... Args>
    T& Emplace(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *made;
        subsystemOrder_.push_back(std::type_index(typeid(T)));
        subsystems_[std::type_index(typeid(T))] = std::move(made);
        return ref;
    }
    template <typename T>
    T* Get() const {
        auto it = subsystems_.find(std::type_index(typeid(T)));
        return it == subsystems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- application events, sent to every live component
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Hears every pause and focus change sent (a recording keeps them); nothing when empty.
    enum class AppEvent { Pause, Focus };
    std::function<void(AppEvent, bool)> appEventTap;
    void SendApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

  private:
    struct Hook {
        HookId id;
        int order;
        std::function<void()> call;
    };
    void RunHooks(FramePhase phase);
    void SwitchScene(const std::string& name);

    Clock clock_;
    std::unique_ptr<CoroutineScheduler> coroutines_;
    std::unique_ptr<World> world_;
    SceneRegistry scenes_;
    TemplateRegistry templates_;
    std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    HookId nextHookId_ = 1;
    std::unordered_map<std::type_index, std::unique_ptr<Subsystem>> subsystems_;
    std::vector<std::type_index> subsystemOrder_;
    std::string pendingScene_;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

// Static access to the current engine's clock, as game code reads time.
namespace Time {
inline float deltaTime() {
    return Engine::Current().clock().deltaTime();
}
inline float unscaledDeltaTime() {
    return Engine::Current().clock().unscaledDeltaTime();
}
inline float fixedDeltaTime() {
    return Engine::Current().clock().fixedDeltaTime();
}
inline float timeScale() {
    return Engine::Current().clock().timeScale();
}
inline void SetTimeScale(float scale) {
    Engine::Current().clock().SetTimeScale(scale);
}
inline float time() {
    return static_cast<float>(Engine::Current().clock().time());
}
inline float unscaledTime() {
    return static_cast<float>(Engine::Current().clock().unscaledTime());
}
inline float realtimeSinceStartup() {
    return static_cast<float>(Engine::Current().clock().realtimeSinceStartup());
}
inline std::uint64_t frameCount() {
    return Engine::Current().clock().frameCount();
}
}  // namespace Time

}  // namespace engine
