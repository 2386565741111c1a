/*
 * Plays scripted pointer, key, click and back events into an InputSystem. The Add calls build a
 * time-sorted list of steps, the immediate calls queue steps for the next frame, and both kinds
 * end up in Run. Once a frame the Input phase hook calls Advance, which moves the clock, runs the
 * immediate queue, then the steps that are due, and last updates the holds. A hold outlives its
 * step: it stays in holds_ until UpdateHolds or a PointerUp for its finger ends it.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

namespace {
// Frame times are float sums; a step due at exactly t must not slip a frame.
constexpr double kTimeSlack = 1e-6;
// Runs before InputSystem's own Input hook (order 0) so its events land this frame.
constexpr int kHookOrder = -100;
}  // namespace

ScriptedInput& ScriptedInput::Install(Engine& engine) {
    if (ScriptedInput* existing = engine.Get<ScriptedInput>()) return *existing;
    InputSystem& input = InputSystem::Install(engine);
    return engine.Emplace<ScriptedInput>(engine, input);
}

ScriptedInput::ScriptedInput(Engine& engine, InputSystem& input) : engine_(engine), input_(input) {
    holds_.reserve(InputSystem::kMaxFingers);
    downFingers_.reserve(InputSystem::kMaxFingers);
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { Advance(); }, kHookOrder);
}

// The hook's lambda captures this, so leaving it registered would have the engine call Advance on
// a destroyed object.
ScriptedInput::~ScriptedInput() {
    engine_.RemoveHook(hook_);
}

// --- timeline

ScriptedInput& ScriptedInput::Add(Step step) {
    // The search starts at nextStep_, so steps that have already run stay where they are and a
    // late addition still fires: with the steps at 2.0 and 3.0 already run, one added at 1.0
    // becomes the next to run. upper_bound lands after equal times, which keeps the order of
    // adding.
    const auto at =
        std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(nextStep_), steps_.end(),
                         step.at, [](double t, const Step& s) { return t < s.at; });
    steps_.insert(at, std::move(step));
    return *this;
}

ScriptedInput& ScriptedInput::AddPointerDown(double at, Vec2 position, int fingerId) {
    return Add(
        {.at = at, .kind = StepKind::PointerDown, .fingerId = fingerId, .position = position});
}

ScriptedInput& ScriptedInput::AddPointerMove(double at, Vec2 position, int fingerId) {
    return Add(
        {.at = at, .kind = StepKind::PointerMove, .fingerId = fingerId, .position = position});
}

ScriptedInput& ScriptedInput::AddPointerUp(double at, Vec2 position, int fingerId) {
    return Add({.at = at, .kind = StepKind::PointerUp, .fingerId = fingerId, .position = position});
}

// Without moveTo the hold starts and ends at the same point, which UpdateHolds takes as no glide.
// A negative duration becomes 0, and such a hold is lifted in the same Advance that starts it.
ScriptedInput& ScriptedInput::AddHold(double at, Vec2 position, double duration,
                                      std::optional<Vec2> moveTo, int fingerId) {
    return Add({.at = at,
                .kind = StepKind::Hold,
                .fingerId = fingerId,
                .position = position,
                .moveTo = moveTo.value_or(position),
                .duration = std::max(0.0, duration)});
}

ScriptedInput& ScriptedInput::AddTap(double at, Vec2 position, int fingerId) {
    return Add({.at = at, .kind = StepKind::Tap, .fingerId = fingerId, .position = position});
}

ScriptedInput& ScriptedInput::AddClick(double at, std::string name) {
    return Add({.at = at, .kind = StepKind::Click, .name = std::move(name)});
}

ScriptedInput& ScriptedInput::AddKeyDown(double at, KeyCode key) {
    return Add({.at = at, .kind = StepKind::KeyDown, .key = key});
}

ScriptedInput& ScriptedInput::AddKeyUp(double at, KeyCode key) {
    return Add({.at = at, .kind = StepKind::KeyUp, .key = key});
}

ScriptedInput& ScriptedInput::AddKeyPress(double at, KeyCode key) {
    return Add({.at = at, .kind = StepKind::KeyPress, .key = key});
}

ScriptedInput& ScriptedInput::AddBack(double at) {
    return Add({.at = at, .kind = StepKind::Back});
}

// --- immediate

void ScriptedInput::Hold(Vec2 position, int fingerId) {
    immediate_.push_back(
        {.kind = StepKind::PointerDown, .fingerId = fingerId, .position = position});
}

void ScriptedInput::Release(int fingerId) {
    immediate_.push_back(
        {.kind = StepKind::PointerUp, .fingerId = fingerId, .liftWhereItIs = true});
}

// Release only queues a step, so downFingers_ does not change under this loop; Run erases each id
// when it carries out the lift.
void ScriptedInput::ReleaseAll() {
    for (const int id : downFingers_)
        Release(id);
}

void ScriptedInput::Tap(Vec2 position, int fingerId) {
    immediate_.push_back({.kind = StepKind::Tap, .fingerId = fingerId, .position = position});
}

void ScriptedInput::ClickElement(std::string name) {
    immediate_.push_back({.kind = StepKind::Click, .name = std::move(name)});
}

void ScriptedInput::PressKey(KeyCode key) {
    immediate_.push_back({.kind = StepKind::KeyPress, .key = key});
}

void ScriptedInput::PressBack() {
    immediate_.push_back({.kind = StepKind::Back});
}

// --- state

bool ScriptedInput::IsFinished() const {
    return nextStep_ >= steps_.size() && holds_.empty() && immediate_.empty();
}

// elapsed_ is kept, so steps added afterwards are still timed from the old start: at 5 s elapsed,
// a step added at 6.0 fires 1 s later.
void ScriptedInput::Clear() {
    steps_.clear();
    nextStep_ = 0;
    holds_.clear();
    immediate_.clear();
}

// Immediate calls already queued survive a restart and run at the next Advance.
void ScriptedInput::Restart() {
    elapsed_ = 0;
    started_ = false;
    nextStep_ = 0;
    holds_.clear();
}

// --- running

void ScriptedInput::Advance() {
    if (started_) {
        elapsed_ += engine_.clock().unscaledDeltaTime();
    } else {
        started_ = true;  // the first frame after install or restart is time zero
    }

    // Swapping first lets a locator callback queue immediate calls during the loop: they go into
    // immediate_ for the next Advance and do not invalidate the vector being walked.
    std::swap(running_, immediate_);
    for (const Step& step : running_)
        Run(step);
    running_.clear();

    // A long frame can fire several steps at once. With the slack, a step at 1.0 already fires at
    // an elapsed time of 0.9999995.
    while (nextStep_ < steps_.size() && steps_[nextStep_].at <= elapsed_ + kTimeSlack) {
        // Run may add steps (through a locator callback); copy out before running.
        const Step step = steps_[nextStep_++];
        // nextStep_ has already moved on, so a step added from inside Run goes behind this one
        // and, if it is due, fires in this same loop.
        Run(step);
    }
    UpdateHolds();
}

void ScriptedInput::Run(const Step& step) {
    switch (step.kind) {
        case StepKind::PointerDown:
        case StepKind::PointerMove:
            // A finger is listed once however many downs and moves it gets, so ReleaseAll queues a
            // single lift for it.
            if (std::find(downFingers_.begin(), downFingers_.end(), step.fingerId) ==
                downFingers_.end())
                downFingers_.push_back(step.fingerId);
            input_.SetFinger(step.fingerId, true, step.position);
            break;
        case StepKind::PointerUp: {
            // An immediate Release carries no position: lift where the finger is.
            Vec2 at = step.position;
            if (step.liftWhereItIs) {
                for (const Touch& t : input_.touches()) {
                    if (t.fingerId == step.fingerId) at = t.position;
                }
            }
            // If the hold stayed, UpdateHolds would go on driving the finger after this lift and
            // then lift it a second time.
            holds_.erase(
                std::remove_if(holds_.begin(), holds_.end(),
                               [&](const ActiveHold& h) { return h.fingerId == step.fingerId; }),
                holds_.end());
            std::erase(downFingers_, step.fingerId);
            input_.SetFinger(step.fingerId, false, at);
            break;
        }
        case StepKind::Hold:
            input_.SetFinger(step.fingerId, true, step.position);
            // The hold is timed from the frame it fires on, not from step.at, so a late frame does
            // not shorten it: a 0.5 s hold due at 2.0 that fires at 2.02 ends at 2.52.
            holds_.push_back({step.fingerId, elapsed_, step.duration, step.position, step.moveTo});
            break;
        case StepKind::Tap:
            TapAt(step.position, step.fingerId);
            break;
        case StepKind::Click:
            ClickNamed(step.name);
            break;
        case StepKind::KeyDown:
            input_.SetKey(step.key, true);
            break;
        case StepKind::KeyUp:
            input_.SetKey(step.key, false);
            break;
        case StepKind::KeyPress:
            // The input system spreads the two edges over two frames.
            input_.SetKey(step.key, true);
            input_.SetKey(step.key, false);
            break;
        case StepKind::Back:
            input_.PressBack();
            break;
    }
}

void ScriptedInput::TapAt(Vec2 position, int fingerId) {
    input_.SetFinger(fingerId, true, position);
    input_.SetFinger(fingerId, false, position);
}

void ScriptedInput::ClickNamed(std::string_view name) {
    // A locator set on this script wins over the one in input_.
    const ElementLocator& locator = locator_ ? locator_ : input_.elementLocator();
    if (!locator) {
        Log::Error("ScriptedInput: no UI locator to find '{}'; the click is skipped", name);
        return;
    }
    const std::optional<Vec2> centre = locator(name);
    if (!centre) {
        Log::Error("ScriptedInput: no clickable UI element named '{}'; the click is skipped", name);
        return;
    }
    TapAt(*centre, FreeFinger());
}

int ScriptedInput::FreeFinger() const {
    // A click is a tap of a finger that is not down already: a pilot holding the screen (a
    // joystick, a run) must not swallow the shell's press on a popup or an ad's close.
    auto inUse = [&](int id) {
        for (const Touch& t : input_.touches()) {
            if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                return true;
        }
        for (const ActiveHold& h : holds_) {
            if (h.fingerId == id) return true;
        }
        return false;
    };
    for (int id = 0; id < InputSystem::kMaxFingers; ++id) {
        if (!inUse(id)) return id;
    }
    // With every finger in use, the click falls back to finger 0.
    return 0;
}

void ScriptedInput::UpdateHolds() {
    for (std::size_t i = 0; i < holds_.size();) {
        const ActiveHold& h = holds_[i];
        // t is the share of the hold that has passed; a zero duration counts as done, which also
        // avoids dividing by zero. For a hold from (270, 300) to (270, 600) over 0.5 s, t is 0.5
        // after 0.25 s and the finger is at (270, 450).
        const double t = h.duration > 0 ? (elapsed_ - h.start) / h.duration : 1.0;
        if (t + kTimeSlack >= 1.0) {
            // Lifting at h.to ends the glide exactly on its target even when the frame overshoots.
            // This comes before the erase because h refers into holds_, and i stays put because
            // the next hold moves into this slot.
            input_.SetFinger(h.fingerId, false, h.to);
            holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (t > 0 && h.from != h.to) {
            input_.SetFinger(h.fingerId, true, h.from + (h.to - h.from) * static_cast<float>(t));
        }
        ++i;
    }
}

}  // namespace engine
