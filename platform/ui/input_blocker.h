#pragma once
// An invisible target that takes every pointer press on the screen while it is enabled and
// active, so nothing below it (UI or world, through IsPointerOverUI) gets input. Put it on a
// canvas above what it should block; enable or disable it (or its object) to switch it.

#include "platform/ui/graphic.h"

namespace engine {

class InputBlocker : public Graphic {
  public:
    void Paint(Draw2D&, const UiNode&) const override {}
    // The whole screen, whatever its RectTransform says.
    bool Raycast(Vec2, const UiNode&) const override { return true; }
};

}  // namespace engine
