#pragma once
// Settings for a whole subtree: alpha multiplies everything drawn below; interactable false
// turns controls below inert (they still catch the pointer); blocksRaycasts false lets the
// pointer pass through everything below to what lies underneath.

#include "platform/core/behaviour.h"

namespace engine {

class RectTransform;

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Awake() override;
    void OnDestroy() override;

  private:
    Ref<RectTransform> rect_;
};

// Whether every enabled CanvasGroup from `object` up allows interaction.
bool GroupsAllowInteraction(const class GameObject& object);

}  // namespace engine
