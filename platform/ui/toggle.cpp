/*
 * Switches a checkmark with an on/off state and lets a group keep at most one member on. A toggle
 * that turns on reports to its group through TurnedOn, which switches the others off.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/ui/graphic.h"

namespace engine {

void Toggle::SetCheckmark(Graphic* graphic) {
    checkmark_ = graphic;
    ShowState();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Remove(*this);
    group_ = group;
    if (group) {
        group->Add(*this);
        // A toggle that joins while on wins over the member that was on before.
        if (isOn_) group->TurnedOn(*this);
    }
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Remove(*this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    ToggleGroup* g = group_.Get();
    if (isOn_ && g && !g->allowSwitchOff) return;  // the group keeps one on
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // Stored before the group is told, so code run by the other toggles' changes already sees this
    // one on. Its own listeners come last, after the others are off.
    isOn_ = on;
    if (on) {
        if (ToggleGroup* g = group_.Get()) g->TurnedOn(*this);
    }
    ShowState();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowState() {
    if (Graphic* mark = checkmark_.Get()) mark->SetEnabled(isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_) {
        if (t && t->isOn()) return t.Get();
    }
    return nullptr;
}

// The allowSwitchOff check is made in OnPointerClick, so it doesn't hold back this call.
void ToggleGroup::SetAllTogglesOff() {
    for (const Ref<Toggle>& t : toggles_) {
        if (t) t->SetIsOn(false);
    }
}

void ToggleGroup::Add(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) {
        toggles_.emplace_back(toggle);
    }
}

void ToggleGroup::Remove(Toggle& toggle) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    // Copy: a listener may change the group while others are switched off.
    const std::vector<Ref<Toggle>> members = toggles_;
    for (const Ref<Toggle>& t : members) {
        if (t && t.Get() != &toggle) t->SetIsOn(false);
    }
}

}  // namespace engine
