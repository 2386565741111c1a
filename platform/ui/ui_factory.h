#pragma once
// Helpers that build common UI objects in code (scene builders and tests): each object gets
// its RectTransform first, then its parts.

#include <string>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_blocker.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace engine::ui {

// A root object with a RectTransform and a Canvas.
Canvas& CreateCanvas(World& world, std::string name, int sortingOrder = 0);
// A child object with a RectTransform (centred, 100x100 by default).
RectTransform& CreateElement(World& world, std::string name, Transform& parent);
RectTransform& CreateElement(World& world, std::string name, Transform& parent, Vec2 position,
                             Vec2 size);
Image& CreateImage(World& world, std::string name, Transform& parent, Vec2 position, Vec2 size,
                   Vec4 color = {1, 1, 1, 1});
Text& CreateText(World& world, std::string name, Transform& parent, std::string text);
// An Image with a Button, and a stretched label when `label` is not empty.
Button& CreateButton(World& world, std::string name, Transform& parent, Vec2 position, Vec2 size,
                     std::string label = {});
// A toggle box with a checkmark image inside.
Toggle& CreateToggle(World& world, std::string name, Transform& parent, Vec2 position, Vec2 size);
// A horizontal slider: background, a fill area with its fill, and a handle area with its
// handle.
Slider& CreateSlider(World& world, std::string name, Transform& parent, Vec2 position, Vec2 size);
// A vertical scroll view: this element is the viewport (it clips), its child "Content" the
// content, anchored to the top and `contentHeight` tall.
ScrollRect& CreateScrollView(World& world, std::string name, Transform& parent, Vec2 position,
                             Vec2 size, float contentHeight);
// A full-screen blocker on a canvas of its own above the others.
InputBlocker& CreateInputBlocker(World& world, std::string name, int sortingOrder = 30000);

}  // namespace engine::ui
