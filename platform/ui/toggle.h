/*
 * Declares the two sides of exclusive selection, a toggle and its group, which reach each other's
 * private members through mutual friendship. Both public setters end in Toggle::Set and differ
 * only in the notify flag, so a silent change takes the same path as a loud one. Membership is
 * changed through Toggle::SetGroup, because the group's Add and Remove are private.
 */
#pragma once
// An on/off control: a click flips isOn and fires onValueChanged. Its checkmark graphic is
// enabled while on. Toggles in one ToggleGroup are exclusive.

#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    // Passes notify as false, for code that copies a value into the toggle and does not want its
    // own listener called back.
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    Graphic* checkmark() const { return checkmark_.Get(); }
    void SetCheckmark(Graphic* graphic);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& data) override;
    void OnDestroy() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowState();

    bool isOn_ = false;
    Ref<Graphic> checkmark_;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Behaviour {
  public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();

  private:
    friend class Toggle;
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    void TurnedOn(Toggle& toggle);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
