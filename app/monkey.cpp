/*
 * Drives a run with random gestures, one decision at the end of each frame. Step notes the active
 * scene, checks that input is still being accepted, then either moves the drag in progress or,
 * once a random gap has passed, starts a new gesture through the engine's ScriptedInput. A run
 * that stays stuck sets failed_, which main turns into the exit code, and finished_, which stops
 * further steps.
 */
#include "app/monkey.h"

#include <algorithm>
#include <iostream>

#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "shell/scene_manager.h"

namespace app {

Monkey::Monkey(engine::Engine& engine, MonkeySettings settings)
    : engine_(engine), settings_(settings), random_(settings.seed) {
    print = [](const std::string& line) { std::cout << line << std::endl; };
    engine::ScriptedInput::Install(engine_);
    hook_ = engine_.AddHook(engine::FramePhase::EndOfFrame, [this] { Step(); });
}

Monkey::~Monkey() {
    engine_.RemoveHook(hook_);
    // When finished_ is set, Step has already printed the summary, so the line comes out once.
    if (!finished_ && print) print(Summary());
}

double Monkey::Now() const {
    return engine_.clock().realtimeSinceStartup();
}

engine::Vec2 Monkey::RandomPoint() {
    std::uniform_real_distribution<float> x(0.0f, settings_.screen.x);
    std::uniform_real_distribution<float> y(0.0f, settings_.screen.y);
    return {x(random_), y(random_)};
}

std::string Monkey::Summary() const {
    std::string names;
    for (const std::string& scene : scenes_) {
        names += names.empty() ? scene : "," + scene;
    }
    return "monkey: seed " + std::to_string(settings_.seed) + ", " + std::to_string(taps_) +
           " taps, " + std::to_string(drags_) + " drags, " + std::to_string(backs_) +
           " backs, scenes " + names + (failed_ ? ", STUCK" : "");
}

void Monkey::Step() {
    if (finished_) return;
    const double now = Now();
    const std::string& scene = engine_.activeSceneName();
    if (std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) {
        scenes_.push_back(scene);
    }

    // A stuck state: the navigator refuses input (or a load never ends) for too long.
    const game::SceneManager* nav = game::SceneManager::ins.Get();
    // Without a navigator, a pending scene load is the only sign that input is refused.
    const bool accepting =
        nav == nullptr ? !engine_.IsSceneLoadPending() : !nav->async && !nav->IsInputBlocked();
    // The start value of -1 makes the first step set the timer even while input is refused, so the
    // time before that step does not count as stuck.
    if (accepting || lastAccepting_ < 0) lastAccepting_ = now;
    if (now - lastAccepting_ > settings_.stuckSeconds) {
        failed_ = true;
        finished_ = true;
        engine::Log::Error("monkey: no input accepted for {:.0f} s in scene {}",
                           settings_.stuckSeconds, scene);
        print(Summary());
        engine_.RequestQuit();
        return;
    }

    engine::ScriptedInput& input = engine::ScriptedInput::Install(engine_);
    // A drag owns the finger until its release, so no tap or back press starts during it.
    if (dragFramesLeft_ > 0) {
        dragAt_ += dragStep_;
        dragAt_.x = std::clamp(dragAt_.x, 0.0f, settings_.screen.x);
        dragAt_.y = std::clamp(dragAt_.y, 0.0f, settings_.screen.y);
        if (--dragFramesLeft_ == 0) {
            input.Release();
        } else {
            input.Hold(dragAt_);
        }
        return;
    }
    if (now < nextActionAt_) return;
    std::uniform_real_distribution<double> gap(0.05, 0.6);
    nextActionAt_ = now + gap(random_);
    std::uniform_int_distribution<int> pick(0, 99);
    // Of the rolls 0 to 99, 65 tap, 25 drag and 7 press back; 97 to 99 do nothing until the next
    // gap ends.
    const int roll = pick(random_);
    if (roll < 65) {
        input.Tap(RandomPoint());
        ++taps_;
    } else if (roll < 90) {
        // A drag of a few frames to a random direction (a swipe, a joystick, a held finger).
        std::uniform_int_distribution<int> length(3, 40);
        std::uniform_real_distribution<float> speed(-25.0f, 25.0f);
        dragAt_ = RandomPoint();
        dragStep_ = {speed(random_), speed(random_)};
        // With a length of 3, the finger is held now and on the next two steps, and released on
        // the third.
        dragFramesLeft_ = length(random_);
        input.Hold(dragAt_);
        ++drags_;
    } else if (roll < 97) {
        input.PressBack();
        ++backs_;
    }
}

void InstallMonkey(engine::Engine& engine, bool enabled, const engine::RunOptions& options) {
    if (!enabled) return;
    MonkeySettings settings;
    settings.seed = options.seed;
    settings.screen = {static_cast<float>(options.width), static_cast<float>(options.height)};
    engine.Emplace<Monkey>(engine, settings);
}

}  // namespace app
