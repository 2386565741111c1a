#pragma once
// A timeline of input for headless runs, tests and autopilots. It feeds the InputSystem at the
// start of each frame's Input phase, so the game sees it exactly as it would see a person.
//
// Step times are seconds of real (unscaled) time since the timeline was installed or last
// restarted, so scripts go on while the game is paused. A step fires on the first frame whose
// elapsed time reaches it. Steps at the same time run in the order they were added.
//
//   auto& script = ScriptedInput::Install(engine);
//   script.AddClick(1.0, "PlayButton").AddHold(2.0, {270, 300}, 0.5, Vec2{270, 600});
//
// The immediate calls (Hold, Release, Tap, ClickElement, PressKey, PressBack) act on the next
// frame; autopilots use them from their own update.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace engine {

class ScriptedInput : public Subsystem {
  public:
    // Emplaces the timeline (installing InputSystem too if needed) or returns the one there.
    static ScriptedInput& Install(Engine& engine);
    ScriptedInput(Engine& engine, InputSystem& input);
    ~ScriptedInput() override;

    // --- timeline (each returns *this for chaining)
    ScriptedInput& AddPointerDown(double at, Vec2 position, int fingerId = 0);
    ScriptedInput& AddPointerMove(double at, Vec2 position, int fingerId = 0);
    ScriptedInput& AddPointerUp(double at, Vec2 position, int fingerId = 0);
    // Down at `at`, held `duration` seconds (gliding to `moveTo` if given), then up.
    ScriptedInput& AddHold(double at, Vec2 position, double duration,
                           std::optional<Vec2> moveTo = std::nullopt, int fingerId = 0);
    // Down, then up on the next frame.
    ScriptedInput& AddTap(double at, Vec2 position, int fingerId = 0);
    // A tap at the centre of the named UI element, found when the step fires; an unknown name
    // is logged as an error and the step skipped.
    ScriptedInput& AddClick(double at, std::string name);
    ScriptedInput& AddKeyDown(double at, KeyCode key);
    ScriptedInput& AddKeyUp(double at, KeyCode key);
    ScriptedInput& AddKeyPress(double at, KeyCode key);  // down, then up on the next frame
    ScriptedInput& AddBack(double at);

    // --- immediate (next frame)
    void Hold(Vec2 position, int fingerId = 0);  // down, or move while already held
    void Release(int fingerId = 0);
    void ReleaseAll();  // lifts every finger this script holds down
    void Tap(Vec2 position, int fingerId = 0);
    void ClickElement(std::string name);
    void PressKey(KeyCode key);
    void PressBack();

    // Overrides the locator the UI layer registered with InputSystem.
    void SetLocator(ElementLocator locator) { locator_ = std::move(locator); }

    double elapsed() const { return elapsed_; }
    bool IsFinished() const;  // no step or hold is left
    void Clear();             // drops every step and hold (a held finger stays down)
    void Restart();           // elapsed time back to zero, steps kept

    // Feeds this frame's input (the Input phase hook calls it before InputSystem's).
    void Advance();

  private:
    enum class StepKind : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        Hold,
        Tap,
        Click,
        KeyDown,
        KeyUp,
        KeyPress,
        Back
    };
    struct Step {
        double at = 0;
        StepKind kind = StepKind::Tap;
        int fingerId = 0;
        Vec2 position{0, 0};
        Vec2 moveTo{0, 0};
        double duration = 0;
        KeyCode key = KeyCode::None;
        std::string name;
        bool liftWhereItIs = false;  // an immediate Release: no position of its own
    };
    struct ActiveHold {
        int fingerId = 0;
        double start = 0;
        double duration = 0;
        Vec2 from{0, 0};
        Vec2 to{0, 0};
    };

    ScriptedInput& Add(Step step);
    void Run(const Step& step);
    void TapAt(Vec2 position, int fingerId);
    void ClickNamed(std::string_view name);
    int FreeFinger() const;
    void UpdateHolds();

    Engine& engine_;
    InputSystem& input_;
    HookId hook_ = 0;
    std::vector<Step> steps_;  // sorted by time, stable
    std::size_t nextStep_ = 0;
    std::vector<ActiveHold> holds_;
    std::vector<int> downFingers_;  // fingers this script put down and has not lifted
    std::vector<Step> immediate_;   // run at the next Advance
    std::vector<Step> running_;     // scratch for immediate_ while it runs
    ElementLocator locator_;
    double elapsed_ = 0;
    bool started_ = false;
};

}  // namespace engine
