/*
 * Keeps a weapon slot's numbers with its callback, hands them over on a press, and marks objects
 * as touchable.
 */
#include "common/element.h"

#include "common/touch_input.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {

void Element::Awake() {
    mTrans = &transform();
}

void Element::Action() {
    // Calling an empty std::function would throw, so a press without a callback only logs.
    if (!onChoose) {
        engine::Log::Warning("Element \"{}\" was pressed but nothing chooses its weapon", name());
        return;
    }
    onChoose(_idWeapon, _slot);
}

void Element::Init(int slot, int idWeapon, ChooseAction manager) {
    _slot = slot;
    _idWeapon = idWeapon;
    onChoose = std::move(manager);
}

void MakeTouchable(engine::GameObject& object) {
    object.SetTag("Element");
    const int layer = ElementLayer();
    // A negative layer leaves the object's layer unchanged.
    if (layer >= 0) object.SetLayer(layer);
}

}  // namespace game
