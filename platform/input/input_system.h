#pragma once
// The input of one run: drivers (window, headless scripts) feed raw device state, and once per
// frame, in the Input phase, it becomes this frame's state that game code reads through Input.
//
// Raw changes are queued and each finger, key or mouse button takes at most one transition per
// frame, so a press and release reported inside one frame still read as a down on one frame and
// an up on the next. Edges (down / up this frame) hold for the whole frame.
//
// The mouse is finger 0: SetPointer reports it, and mouse button 0 follows finger 0 whichever
// way it was fed (SetPointer, SetFinger or SetTouches).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"

namespace engine {

// One raw input change as a driver reported it, and the frame whose input it becomes: what a
// recording keeps and a replay feeds back.
struct InputEvent {
    enum class Kind : std::uint8_t { Finger, Cancel, Key, MouseButton, Back };
    Kind kind = Kind::Finger;
    bool down = false;
    int code = 0;  // finger id, key or mouse button
    Vec2 position{0, 0};
    std::uint64_t frame = 0;
};

// Finds the screen centre of a named UI element (supplied by the UI layer).
using ElementLocator = std::function<std::optional<Vec2>(std::string_view name)>;

class InputSystem : public Subsystem {
  public:
    static constexpr int kMaxFingers = 10;
    static constexpr int kMouseButtons = 3;

    // Emplaces the input system (or returns the one already there) and joins the Input phase.
    static InputSystem& Install(Engine& engine);
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    // --- raw feed used by drivers (any time; applied in the next Input phase)
    void SetPointer(bool down, Vec2 screenPosition) { SetFinger(0, down, screenPosition); }
    void SetFinger(int fingerId, bool down, Vec2 screenPosition);
    // The full set of fingers now down; fingers missing from it are lifted.
    void SetTouches(std::span<const RawTouch> touches);
    // Every finger down is cancelled (focus lost, system gesture).
    void CancelTouches();
    void SetMouseButton(int button, bool down);  // buttons 1 and 2; 0 follows finger 0
    void SetKey(KeyCode key, bool down);
    void PressBack();  // a back press from elsewhere (system back gesture, shell)

    // --- recording and replay
    // Every raw change is also handed to `tap` (nothing when empty), with its frame.
    void SetTap(std::function<void(const InputEvent&)> tap) { tap_ = std::move(tap); }
    // Queues a recorded change again (its frame is not checked: the caller feeds it in time).
    void Feed(const InputEvent& event);

    // --- this frame's state
    int touchCount() const { return touchCount_; }
    Touch GetTouch(int index) const;
    std::span<const Touch> touches() const { return {touches_.data(), std::size_t(touchCount_)}; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mousePosition_; }
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool BackPressed() const { return backPressed_; }
    bool anyKeyDown() const { return anyKeyDown_; }

    // The UI layer's element locator, used by ScriptedInput clicks by name.
    void SetElementLocator(ElementLocator locator) { locator_ = std::move(locator); }
    const ElementLocator& elementLocator() const { return locator_; }

    // Turns the queued raw changes into this frame's state (the Input phase hook calls it).
    void BeginFrame();

  private:
    enum class EventKind : std::uint8_t { Finger, Cancel, Key, MouseButton };
    struct RawEvent {
        EventKind kind;
        bool down;
        int code;  // finger id, key or mouse button
        Vec2 position;
    };
    struct Finger {
        int fingerId = 0;
        bool down = false;
        bool transitioned = false;  // took its one transition this frame
        bool canceled = false;
        Vec2 position{0, 0};
        Vec2 previous{0, 0};
        bool beganThisFrame = false;
        bool endedThisFrame = false;
    };
    struct Button {
        bool down = false;
        bool pressed = false;   // went down this frame
        bool released = false;  // went up this frame
    };

    void Queue(const RawEvent& event);
    void Tap(InputEvent::Kind kind, bool down, int code, Vec2 position);
    Finger* FindFinger(int fingerId);
    Finger* AddFinger(int fingerId);
    bool ApplyFinger(const RawEvent& e);
    struct ButtonFrameState {
        bool transitioned = false;
        bool blocked = false;
    };
    static bool ApplyButtonEvent(Button& button, ButtonFrameState& state, bool down);
    void RebuildTouches();

    Engine& engine_;
    HookId hook_ = 0;
    std::vector<RawEvent> queue_;
    std::vector<RawEvent> carry_;  // events waiting for the next frame
    std::array<Finger, kMaxFingers> fingers_{};
    int fingerCount_ = 0;
    std::array<Touch, kMaxFingers> touches_{};
    int touchCount_ = 0;
    std::vector<RawTouch> reportedTouches_;  // last set given to SetTouches
    std::array<Button, kKeyCount> keys_{};
    std::array<Button, kMouseButtons> mouse_{};
    std::array<ButtonFrameState, kKeyCount> keyState_{};
    std::array<ButtonFrameState, kMouseButtons> mouseState_{};
    Vec2 mousePosition_{0, 0};
    int pendingBack_ = 0;
    bool backPressed_ = false;
    bool anyKeyDown_ = false;
    ElementLocator locator_;
    std::function<void(const InputEvent&)> tap_;
    std::uint64_t begunFrame_ = 0;  // the last frame whose input BeginFrame made
};

}  // namespace engine
