/*
 * Turns the polled pointer into touch, drag and tap events and presses the element under a touch.
 * InputManager steps its state in Update and calls its listeners; HandleInput subscribes in Start
 * and keeps the ids so that OnDestroy removes just its own listeners. Unless a handler has its
 * manager assigned, it relies on Ins, so the manager must wake before the handler starts.
 */
#include "common/touch_input.h"

#include "common/element.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace game {

int ElementLayer() {
    return engine::LayerMask::RegisterLayer("Element");
}

// --- InputManager

void InputManager::Awake() {
    // One manager per scene. The first one to wake keeps the job; a later one removes itself.
    // (Counting the managers instead would make two of them both leave, and nothing would
    // handle input any more.)
    if (InputManager* other = Ins.Get(); other != nullptr && other != this) {
        engine::Log::Warning(
            "InputManager: the scene already has one on \"{}\"; \"{}\" removes "
            "itself",
            other->name(), name());
        world().Destroy(gameObject());
        return;
    }
    // Squared once here, so a later change to dragThreshold has no effect on Update by itself.
    // With 20 the limit is 400, and a move of (12, 16) is exactly 400 and not yet a drag.
    dragThresholdSqr = dragThreshold * dragThreshold;
    Ins = engine::Ref<InputManager>(this);
}

void InputManager::OnDestroy() {
    OnStartDrag.RemoveAllListeners();
    OnTouch.RemoveAllListeners();
    OnTap.RemoveAllListeners();
    OnDraging.RemoveAllListeners();
    OnFinishDrag.RemoveAllListeners();
    // A duplicate that removed itself in Awake also gets here and must not clear the registration
    // of the one that stayed.
    if (Ins.Get() == this) Ins.Reset();
}

void InputManager::Update() {
    const engine::Vec2 pointer = engine::Input::mousePosition();
    // One state is handled per Update, so OnDraging first fires on the Update after OnStartDrag.
    switch (inputState) {
        case INPUT_STATE::DRAG:
            OnDraging.Invoke(pointer);
            break;
        case INPUT_STATE::TOUCHING: {
            const engine::Vec2 moved = pointer - touchPos;
            if (moved.x * moved.x + moved.y * moved.y > dragThresholdSqr) {
                inputState = INPUT_STATE::DRAG;
                OnStartDrag.Invoke();
            }
            break;
        }
        case INPUT_STATE::FREE:
            if (engine::Input::GetMouseButtonDown(0)) {
                touchPos = pointer;
                inputState = INPUT_STATE::TOUCHING;
                OnTouch.Invoke(pointer);
            }
            break;
    }
    // Checked after the switch, so a press and release seen in one Update still give OnTouch and
    // then OnTap. A release in the Update that crosses the threshold gives OnStartDrag and
    // OnFinishDrag with no OnDraging between.
    if (engine::Input::GetMouseButtonUp(0)) {
        if (inputState == INPUT_STATE::DRAG) {
            OnFinishDrag.Invoke(pointer);
        } else if (inputState == INPUT_STATE::TOUCHING) {
            OnTap.Invoke(pointer);
        }
        inputState = INPUT_STATE::FREE;
    }
}

// --- HandleInput

void HandleInput::Start() {
    InputManager* m = manager ? manager.Get() : InputManager::Ins.Get();
    if (m == nullptr) {
        engine::Log::Error("HandleInput \"{}\": no InputManager in the scene", name());
        return;
    }
    // The listeners hold a Ref and test it, so a call that comes after this handler is gone does
    // nothing.
    const engine::Ref<HandleInput> self(this);
    ids_.touch = m->OnTouch.AddListener([self](engine::Vec2 p) {
        if (self) self->HandleTouch(p);
    });
    ids_.startDrag = m->OnStartDrag.AddListener([self] {
        if (self) self->HandleStartDrag();
    });
    ids_.draging = m->OnDraging.AddListener([self](engine::Vec2 p) {
        if (self) self->HandleDraging(p);
    });
    ids_.finishDrag = m->OnFinishDrag.AddListener([self](engine::Vec2 p) {
        if (self) self->HandleFinishDrag(p);
    });
    ids_.tap = m->OnTap.AddListener([self](engine::Vec2 p) {
        if (self) self->HandleTap(p);
    });
    // Kept apart from the public manager field, so OnDestroy unsubscribes from the right manager
    // even if that field is reassigned.
    subscribed_ = engine::Ref<InputManager>(m);
    manager = subscribed_;
    Active();
}

void HandleInput::OnDestroy() {
    InputManager* m = subscribed_.Get();
    if (m == nullptr) return;
    m->OnTouch.RemoveListener(ids_.touch);
    m->OnStartDrag.RemoveListener(ids_.startDrag);
    m->OnDraging.RemoveListener(ids_.draging);
    m->OnFinishDrag.RemoveListener(ids_.finishDrag);
    m->OnTap.RemoveListener(ids_.tap);
    subscribed_.Reset();
}

void HandleInput::HandleTouch(engine::Vec2 position) {
    if (!isActive) return;
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    const int layer = ElementLayer();
    // A negative layer must not reach the shift below, which would be undefined.
    if (layer < 0) return;
    const engine::Ray ray = camera->ScreenPointToRay(position);
    // The mask holds only the element layer, so colliders on other layers do not block the touch;
    // trigger colliders count as hits.
    const auto hit =
        engine::Physics::Raycast(ray.origin, ray.direction, engine::Physics::kInfinity, 1u << layer,
                                 engine::QueryTriggerInteraction::Collide);
    if (!hit || hit->collider == nullptr) return;
    engine::GameObject& object = hit->collider->gameObject();
    if (!object.CompareTag("Element")) return;
    if (IElement* element = object.GetComponent<IElement>()) element->Press();
}

void HandleInput::HandleFinishDrag(engine::Vec2 /*position*/) {
    if (isActive && drag) drag = false;
}

}  // namespace game
