/*
 * Turns raw device changes, which may arrive at any moment, into one stable state per frame. The
 * Set calls and Feed append to queue_ and report to the tap; BeginFrame, run by the Input phase
 * hook, resets last frame's edges, applies what it can and carries the rest over in order. Mouse
 * button 0, the any-key and back flags and the touch list are derived last, because they depend on
 * the applied events. The read methods only look at that result, so it does not change between two
 * BeginFrame calls.
 */
#include "platform/input/input_system.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

InputSystem& InputSystem::Install(Engine& engine) {
    // Looking first makes a second Install harmless: the queued events and the hook of the
    // existing system stay as they are.
    if (InputSystem* existing = engine.Get<InputSystem>()) return *existing;
    return engine.Emplace<InputSystem>(engine);
}

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    queue_.reserve(64);
    carry_.reserve(64);
    reportedTouches_.reserve(kMaxFingers);
    // The hook captures this, so the destructor has to remove it before the object goes away.
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { BeginFrame(); }, 0);
}

InputSystem::~InputSystem() {
    engine_.RemoveHook(hook_);
}

// --- raw feed

void InputSystem::Tap(InputEvent::Kind kind, bool down, int code, Vec2 position) {
    if (!tap_) return;
    // A change made before this frame's input was read belongs to this frame, any later one to
    // the next.
    const std::uint64_t now = engine_.clock().frameCount();
    // With begunFrame_ at 7, a change made while the clock still reads 7 is stamped 8; once the
    // clock reads 8 but BeginFrame has not run, it is stamped 8 as well.
    tap_({kind, down, code, position, begunFrame_ == now ? now + 1 : now});
}

void InputSystem::Queue(const RawEvent& event) {
    queue_.push_back(event);
    // Indexed by EventKind, so the entries must stay in the order of that enum.
    static constexpr InputEvent::Kind kKinds[] = {InputEvent::Kind::Finger,
                                                  InputEvent::Kind::Cancel, InputEvent::Kind::Key,
                                                  InputEvent::Kind::MouseButton};
    Tap(kKinds[static_cast<int>(event.kind)], event.down, event.code, event.position);
}

// Events go through the same queue as live ones, so a tap that is set sees them again, stamped
// with the current frame rather than event.frame.
void InputSystem::Feed(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Finger:
            Queue({EventKind::Finger, event.down, event.code, event.position});
            break;
        case InputEvent::Kind::Cancel:
            CancelTouches();
            break;
        case InputEvent::Kind::Key:
            // Fed events may come from a file: a code out of range is dropped, never indexed.
            if (event.code > 0 && event.code < kKeyCount) {
                SetKey(static_cast<KeyCode>(event.code), event.down);
            } else {
                Log::Error("InputSystem: key code {} is out of range; the event is dropped",
                           event.code);
            }
            break;
        case InputEvent::Kind::MouseButton:
            SetMouseButton(event.code, event.down);
            break;
        case InputEvent::Kind::Back:
            PressBack();
            break;
    }
}

void InputSystem::SetFinger(int fingerId, bool down, Vec2 screenPosition) {
    Queue({EventKind::Finger, down, fingerId, screenPosition});
}

void InputSystem::SetTouches(std::span<const RawTouch> touches) {
    // Diff against the set reported last time, so each finger becomes its own queued event.
    for (const RawTouch& was : reportedTouches_) {
        // A lifted finger is missing from the new set, so its up event reuses the last reported
        // position. Going from fingers {1, 2} to {2, 3} queues up 1, down 2, down 3.
        const bool stillDown = std::any_of(touches.begin(), touches.end(), [&](const RawTouch& t) {
            return t.fingerId == was.fingerId;
        });
        if (!stillDown) SetFinger(was.fingerId, false, was.position);
    }
    // Fingers already down are sent again too; ApplyFinger takes a repeated down as a move.
    for (const RawTouch& now : touches)
        SetFinger(now.fingerId, true, now.position);
    reportedTouches_.assign(touches.begin(), touches.end());
}

void InputSystem::CancelTouches() {
    Queue({EventKind::Cancel, false, 0, {}});
    // Forgetting the set keeps the next SetTouches from lifting fingers that the cancel already
    // ends.
    reportedTouches_.clear();
}

void InputSystem::SetMouseButton(int button, bool down) {
    // BeginFrame indexes mouse_ with this number unchecked, so the range has to be enforced here.
    if (button <= 0 || button >= kMouseButtons) {
        Log::Error("InputSystem: mouse button {} cannot be set (0 follows finger 0)", button);
        return;
    }
    Queue({EventKind::MouseButton, down, button, {}});
}

void InputSystem::SetKey(KeyCode key, bool down) {
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    Queue({EventKind::Key, down, static_cast<int>(key), {}});
}

void InputSystem::PressBack() {
    // Back presses are counted instead of queued, since they have no up event; BeginFrame uses up
    // one per frame.
    ++pendingBack_;
    Tap(InputEvent::Kind::Back, true, 0, {});
}

// --- frame

InputSystem::Finger* InputSystem::FindFinger(int fingerId) {
    for (int i = 0; i < fingerCount_; ++i) {
        if (fingers_[i].fingerId == fingerId) return &fingers_[i];
    }
    return nullptr;
}

InputSystem::Finger* InputSystem::AddFinger(int fingerId) {
    if (fingerCount_ >= kMaxFingers) return nullptr;
    Finger& f = fingers_[fingerCount_++];
    // The slot may still hold a finger that was compacted away, so it is reset before use.
    f = Finger{};
    f.fingerId = fingerId;
    return &f;
}

// One transition per frame; once an event waits, the later ones for that button wait too.
bool InputSystem::ApplyButtonEvent(Button& button, ButtonFrameState& state, bool down) {
    // This test must come before the duplicate test. For down, up, down in one frame, the first
    // down applies and the up waits; the second down would otherwise match the current state and
    // be lost. The three edges land on three successive frames.
    if (state.blocked) return false;
    // A repeat of the current state, such as a held key reported again, is used up without a new
    // edge.
    if (button.down == down) return true;
    if (state.transitioned) {
        state.blocked = true;
        return false;
    }
    button.down = down;
    (down ? button.pressed : button.released) = true;
    state.transitioned = true;
    return true;
}

// Applies one finger event; false when the finger already changed this frame (keep for later).
bool InputSystem::ApplyFinger(const RawEvent& e) {
    Finger* f = FindFinger(e.code);
    // Even a plain move waits once the finger went down or up this frame. Down, move, up in one
    // frame gives Began now, then the move and the up together on the next frame.
    if (f != nullptr && f->transitioned) return false;
    if (f == nullptr || !f->down) {
        if (!e.down) {
            if (e.code == 0) mousePosition_ = e.position;  // a hovering mouse
            return true;
        }
        if (f == nullptr) f = AddFinger(e.code);
        if (f == nullptr) {
            Log::Warning("InputSystem: more than {} fingers; finger {} ignored", kMaxFingers,
                         e.code);
            // Returning true drops the event; false would make it wait in the carry list.
            return true;
        }
        f->down = true;
        f->transitioned = true;
        f->beganThisFrame = true;
        f->position = f->previous = e.position;
        return true;
    }
    f->position = e.position;
    if (!e.down) {
        // The finger keeps its slot for the rest of this frame so that its end can be listed; the
        // next BeginFrame removes it.
        f->down = false;
        f->transitioned = true;
        f->endedThisFrame = true;
    }
    return true;
}

void InputSystem::BeginFrame() {
    // Set before anything else, so that Tap assigns changes reported from here on to the next
    // frame.
    begunFrame_ = engine_.clock().frameCount();
    // Fingers that ended last frame leave the list; the rest start the frame unchanged.
    int kept = 0;
    for (int i = 0; i < fingerCount_; ++i) {
        Finger& f = fingers_[i];
        if (!f.down) continue;
        f.previous = f.position;
        f.transitioned = f.beganThisFrame = f.endedThisFrame = f.canceled = false;
        // kept never passes i, so the copy only overwrites entries already handled, and the order
        // of the fingers survives.
        fingers_[kept++] = f;
    }
    fingerCount_ = kept;
    for (auto& k : keys_)
        k.pressed = k.released = false;
    for (auto& m : mouse_)
        m.pressed = m.released = false;
    // Clearing the per-frame marks lets each button take a transition again, which is what frees
    // the carried events.
    keyState_.fill({});
    mouseState_.fill({});

    // Last frame's leftovers come first, then what arrived since.
    carry_.insert(carry_.end(), queue_.begin(), queue_.end());
    queue_.clear();
    // After the swap queue_ holds everything in arrival order and carry_ is empty, so the loop can
    // push to carry_ while iterating over queue_.
    std::swap(queue_, carry_);
    bool blockFingerEvents[kMaxFingers] = {};  // per finger slot, once one was deferred
    bool blockCancel = false;  // a deferred cancel holds back every later finger event
    for (const RawEvent& e : queue_) {
        bool applied = true;
        switch (e.kind) {
            case EventKind::Finger: {
                Finger* f = FindFinger(e.code);
                // A slot number identifies a finger throughout this loop because fingers are only
                // appended here, never moved. A finger not yet listed has no slot and can only be
                // held back by a waiting cancel.
                bool* blockedSlot = f ? &blockFingerEvents[f - fingers_.data()] : nullptr;
                // Once a finger's event waits, its later events wait too, so order holds.
                const bool blocked = blockCancel || (blockedSlot && *blockedSlot);
                applied = !blocked && ApplyFinger(e);
                if (!applied && blockedSlot) *blockedSlot = true;
                break;
            }
            case EventKind::Cancel: {
                // A cancel waits while any finger has already changed this frame. A down followed
                // by a cancel in one frame therefore reads as Began, then Canceled one frame
                // later.
                const bool anyBusy = std::any_of(fingers_.begin(), fingers_.begin() + fingerCount_,
                                                 [](const Finger& f) { return f.transitioned; });
                applied = !anyBusy && !blockCancel;
                if (applied) {
                    for (int i = 0; i < fingerCount_; ++i) {
                        Finger& f = fingers_[i];
                        if (!f.down) continue;
                        f.down = false;
                        // endedThisFrame is set as well, so cancelling finger 0 also releases
                        // mouse button 0.
                        f.transitioned = f.endedThisFrame = f.canceled = true;
                    }
                } else {
                    blockCancel = true;
                }
                break;
            }
            case EventKind::Key:
                applied = ApplyButtonEvent(keys_[e.code], keyState_[e.code], e.down);
                break;
            case EventKind::MouseButton:
                applied = ApplyButtonEvent(mouse_[e.code], mouseState_[e.code], e.down);
                break;
        }
        if (!applied) carry_.push_back(e);
    }
    queue_.clear();

    // Mouse button 0 follows finger 0.
    Button& primary = mouse_[0];
    // The release is still seen here because an ended finger stays listed for its last frame. Once
    // it is gone, the button is up and mousePosition_ keeps its last value.
    if (const Finger* f0 = FindFinger(0)) {
        if (f0->beganThisFrame) primary.pressed = true;
        if (f0->endedThisFrame) primary.released = true;
        primary.down = f0->down;
        mousePosition_ = f0->position;
    } else {
        primary.down = false;
    }

    // Computed after mouse button 0 is updated, so finger 0 touching down counts as a key press
    // too.
    anyKeyDown_ = false;
    for (int k = 1; k < kKeyCount; ++k) {
        if (keys_[k].pressed) anyKeyDown_ = true;
    }
    for (const Button& m : mouse_) {
        if (m.pressed) anyKeyDown_ = true;
    }
    backPressed_ = keys_[static_cast<int>(KeyCode::Escape)].pressed ||
                   keys_[static_cast<int>(KeyCode::Backspace)].pressed;
    // Two PressBack calls before a frame read as true on two successive frames. If Escape goes
    // down on the same frame, the two merge into one.
    if (pendingBack_ > 0) {
        --pendingBack_;
        backPressed_ = true;
    }
    RebuildTouches();
}

// Fingers are kept in the order they went down, which is the order touches are listed in.
void InputSystem::RebuildTouches() {
    touchCount_ = 0;
    for (int i = 0; i < fingerCount_; ++i) {
        const Finger& f = fingers_[i];
        Touch& t = touches_[touchCount_++];
        t.fingerId = f.fingerId;
        t.position = f.position;
        // previous was saved at the start of the frame, so several moves add up: from (10, 10) via
        // (15, 10) to (18, 12) gives (8, 2).
        t.deltaPosition = f.beganThisFrame ? Vec2{0, 0} : f.position - f.previous;
        // Canceled is tested before Ended because a cancelled finger has both flags set. A finger
        // that moved and lifted reports Ended, with the movement still in deltaPosition.
        if (f.canceled) {
            t.phase = TouchPhase::Canceled;
        } else if (f.endedThisFrame) {
            t.phase = TouchPhase::Ended;
        } else if (f.beganThisFrame) {
            t.phase = TouchPhase::Began;
        } else if (t.deltaPosition != Vec2{0, 0}) {
            t.phase = TouchPhase::Moved;
        } else {
            t.phase = TouchPhase::Stationary;
        }
    }
}

// --- reads

Touch InputSystem::GetTouch(int index) const {
    // Slots past touchCount_ can hold touches of earlier frames, so the check is against the
    // count, not the array size.
    if (index < 0 || index >= touchCount_) {
        Log::Error("Input.GetTouch({}) is out of range ({} touches)", index, touchCount_);
        return {};
    }
    return touches_[index];
}

bool InputSystem::GetMouseButton(int button) const {
    // Unlike GetTouch, a button out of range reads as not pressed without logging.
    return button >= 0 && button < kMouseButtons && mouse_[button].down;
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && mouse_[button].pressed;
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && mouse_[button].released;
}

namespace {
// Keeps None, Count and anything beyond them from being used as an index into keys_.
bool ValidKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count;
}
}  // namespace

bool InputSystem::GetKey(KeyCode key) const {
    return ValidKey(key) && keys_[static_cast<int>(key)].down;
}
bool InputSystem::GetKeyDown(KeyCode key) const {
    return ValidKey(key) && keys_[static_cast<int>(key)].pressed;
}
bool InputSystem::GetKeyUp(KeyCode key) const {
    return ValidKey(key) && keys_[static_cast<int>(key)].released;
}

}  // namespace engine
