/*
 * Drives one run of the game: Frame advances the clock, then hands control in a fixed order to the
 * world's components, the waiting coroutines and the hooks of other layers. LoadScene only notes a
 * name in pendingScene_, and SwitchScene carries it out near the end of the frame. Each new engine
 * becomes the current one and remembers its predecessor in previous_.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"

namespace engine {
namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine()
    : coroutines_(std::make_unique<CoroutineScheduler>(clock_)),
      world_(std::make_unique<World>(*this)),
      previous_(currentEngine) {
    currentEngine = this;
}

// Objects go first, while the coroutines and subsystems they may use still exist. Subsystems then
// go in reverse order of creation, so a later one can still reach the earlier ones it was built
// on.
Engine::~Engine() {
    world_->DestroyEverything();
    coroutines_->StopEverything();
    for (auto it = subsystemOrder_.rbegin(); it != subsystemOrder_.rend(); ++it) {
        subsystems_.erase(*it);
    }
    world_.reset();
    coroutines_.reset();
    if (currentEngine == this) currentEngine = previous_;
}

Engine& Engine::Current() {
    assert(currentEngine != nullptr && "no engine is alive");
    return *currentEngine;
}

bool Engine::HasCurrent() {
    return currentEngine != nullptr;
}

void Engine::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    // The count is taken up front so that hooks added by a hook cannot lengthen this pass; the
    // second bound covers hooks removed during it.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        if (list[i].call) list[i].call();
    }
}

void Engine::Frame(double realDelta) {
    clock_.BeginFrame(realDelta);
    RunHooks(FramePhase::Input);
    world_->RunStarts();
    while (clock_.TryBeginFixedStep()) {
        world_->RunFixedUpdate();
        RunHooks(FramePhase::FixedStep);
        coroutines_->ResumeAfterFixedStep();
        // Components made during this step get their Start before the next step's FixedUpdate.
        world_->RunStarts();
    }
    clock_.EndFixedSteps();
    world_->RunStarts();
    world_->RunUpdate();
    coroutines_->ResumeAfterUpdate();
    RunHooks(FramePhase::AfterUpdate);
    RunHooks(FramePhase::BeforeLateUpdate);
    world_->RunLateUpdate();
    RunHooks(FramePhase::AfterLateUpdate);
    RunHooks(FramePhase::Render);
    coroutines_->ResumeAtEndOfFrame();
    world_->ProcessDelayedDestroys(clock_.time());
    world_->ProcessDestroyQueue();
    if (!pendingScene_.empty()) {
        // The request is taken out before the switch, so a LoadScene call made by the scene's
        // builder is kept and runs at the end of the next frame.
        const std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        SwitchScene(name);
    }
    RunHooks(FramePhase::EndOfFrame);
}

bool Engine::LoadScene(std::string_view name) {
    if (!scenes_.Contains(name)) {
        Log::Error("Scene '{}' is not registered; the load is ignored", name);
        return false;
    }
    // A second request in the same frame replaces the first.
    pendingScene_ = std::string(name);
    return true;
}

bool Engine::LoadScene(int index) {
    const std::string* name = scenes_.NameAt(index);
    if (name == nullptr) {
        Log::Error("No scene at index {}; the load is ignored", index);
        return false;
    }
    return LoadScene(*name);
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (!scenes_.Contains(name)) {
        Log::Error("Scene '{}' is not registered; the load is ignored", name);
        return false;
    }
    // An immediate switch also drops a load that was still waiting for the end of the frame.
    pendingScene_.clear();
    SwitchScene(std::string(name));
    return true;
}

const std::string& Engine::activeSceneName() const {
    return world_->activeScene().name();
}

void Engine::SwitchScene(const std::string& name) {
    const SceneBuilder* builder = scenes_.Find(name);
    if (builder == nullptr) return;
    const SceneBuilder build = *builder;  // a builder may register scenes and move the list
    world_->ReplaceActiveScene(name);
    // The batch is declared outside the try block, so it ends after the error is logged. A builder
    // that throws leaves its half-built scene active.
    World::AwakeBatch batch(*world_);
    try {
        build(*world_);
    } catch (const std::exception& e) {
        Log::Error("Building scene '{}' failed: {}", name, e.what());
    }
}

HookId Engine::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    auto& list = hooks_[static_cast<int>(phase)];
    const HookId id = nextHookId_++;
    // upper_bound keeps equal orders in the order they were added: with 0, 0, 5 in the list, a new
    // 0 goes in at index 2.
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [](int o, const Hook& h) { return o < h.order; });
    list.insert(at, Hook{id, order, std::move(hook)});
    return id;
}

void Engine::RemoveHook(HookId id) {
    // Ids are shared by all phases, so the phase need not be given; an unknown id changes nothing.
    for (auto& list : hooks_) {
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const Hook& h) { return h.id == id; });
        if (it != list.end()) {
            list.erase(it);
            return;
        }
    }
}

void Engine::SendApplicationPause(bool paused) {
    if (appEventTap) appEventTap(AppEvent::Pause, paused);
    world_->ForEachBehaviour([&](Behaviour& b) {
        if (b.IsAwake()) b.OnApplicationPause(paused);
    });
}

void Engine::SendApplicationFocus(bool focused) {
    if (appEventTap) appEventTap(AppEvent::Focus, focused);
    world_->ForEachBehaviour([&](Behaviour& b) {
        if (b.IsAwake()) b.OnApplicationFocus(focused);
    });
}

void Engine::SendApplicationQuit() {
    world_->ForEachBehaviour([&](Behaviour& b) {
        if (b.IsAwake()) b.OnApplicationQuit();
    });
}

}  // namespace engine
