#pragma once
// Clips everything below this element to its rectangle (its screen-aligned bounds), for
// drawing and for the pointer alike. The element's own graphic draws unclipped.

#include "platform/core/behaviour.h"

namespace engine {

class RectTransform;

class Mask : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Ref<RectTransform> rect_;
};

}  // namespace engine
