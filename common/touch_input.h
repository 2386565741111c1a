#pragma once
// The pointer (a finger, or the mouse on desktop) as touch, tap and drag events, and a handler
// that presses the 3D object under a touch.
//
// InputManager runs one small state machine per scene: FREE -> (pointer down) TOUCHING ->
// (moved further than dragThreshold from where it went down) DRAG -> (pointer up) FREE, or
// TOUCHING -> (pointer up: a tap) FREE. Listeners are called synchronously from its Update.

#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/ui/ui_event.h"

namespace game {

class HandleInput;

class InputManager : public engine::Behaviour {
  public:
    enum class INPUT_STATE { FREE = 0, TOUCHING = 1, DRAG = 2 };
    using InputEvent = engine::UiEvent<>;
    using InputEvent2 = engine::UiEvent<engine::Vec2>;

    // The scene's manager, set when it wakes.
    static inline engine::Ref<InputManager> Ins;

    engine::Ref<HandleInput> input;  // scene set-up; the manager itself does not use it
    INPUT_STATE inputState = INPUT_STATE::FREE;

    // Listener lists; subscribe with AddListener (keep the id) and unsubscribe with
    // RemoveListener(id). Positions are screen pixels, origin bottom left.
    InputEvent OnStartDrag;
    InputEvent2 OnTouch;
    InputEvent2 OnTap;
    InputEvent2 OnDraging;
    InputEvent2 OnFinishDrag;

    float dragThreshold = 20.0f;  // screen pixels
    float dragThresholdSqr = 0.0f;
    engine::Vec2 touchPos{0, 0};  // where the current touch began

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

// Forwards the manager's touches to the 3D scene: a touch-down on a collider of the layer
// "Element" whose object is tagged "Element" and carries an IElement presses that element.
class HandleInput : public engine::Behaviour {
  public:
    engine::Ref<InputManager> manager;  // InputManager::Ins when left empty
    bool isActive = false;
    bool drag = false;  // never set: nothing here starts a drag of an element
    engine::Vec2 lastPos{0, 0};

    void Active() { isActive = true; }
    void Deactive() {
        isActive = false;
        drag = false;
    }

    void HandleTouch(engine::Vec2 position);
    void HandleStartDrag() {}
    void HandleDraging(engine::Vec2 /*position*/) {}
    void HandleFinishDrag(engine::Vec2 position);
    void HandleTap(engine::Vec2 /*position*/) {}

    void Start() override;
    void OnDestroy() override;

  private:
    struct Subscriptions {
        int touch = 0, startDrag = 0, draging = 0, finishDrag = 0, tap = 0;
    };
    engine::Ref<InputManager> subscribed_;
    Subscriptions ids_;
};

// The layer touchable elements live on ("Element"), registered on first use.
int ElementLayer();

}  // namespace game
