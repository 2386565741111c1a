#pragma once
// Touchable 3D objects: HandleInput presses the IElement of an object tagged "Element" under a
// touch. Element is the weapon stand's slot: pressing it reports its weapon and slot to whoever
// set it up, through a callback, so this shared layer knows nothing of the mini-game.

#include <functional>

#include "platform/core/behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class IElement {
  public:
    virtual ~IElement() = default;
    virtual void Press() = 0;
};

class Element : public engine::Behaviour, public IElement {
  public:
    using ChooseAction = std::function<void(int idWeapon, int slot)>;

    engine::Transform* mTrans = nullptr;  // its own object's transform, taken when it wakes
    bool isInteractive = false;
    int _idWeapon = 0;
    int _slot = 0;
    ChooseAction onChoose;  // the stand's choice of a weapon

    void Press() override { Action(); }
    // Reports the weapon and slot to onChoose; derived elements (the "go" button) do their own.
    virtual void Action();
    virtual void Init(int slot, int idWeapon, ChooseAction manager);
    virtual bool CheckInteractive() { return isInteractive; }

    void Awake() override;
};

// Makes `object` touchable: the tag and layer "Element" (its collider is the caller's).
void MakeTouchable(engine::GameObject& object);

}  // namespace game
