#pragma once
// One element of this frame's UI layout: where it is on screen and what the groups and clips
// above it say. The UI system rebuilds the list once per frame, in draw order.

#include <cstdint>

#include "platform/core/object.h"
#include "platform/ui/affine2.h"

namespace engine {

class RectTransform;

struct UiNode {
    RectTransform* rect = nullptr;
    ObjectId id{};     // of the RectTransform, to notice it being freed mid-frame
    Affine2 toScreen;  // own frame to screen pixels
    Rect local;        // rect() in its own frame
    Rect bounds;       // screen-aligned pixels
    float alpha = 1;   // product of the CanvasGroup alphas above
    bool interactable = true;
    bool blocksRaycasts = true;
    int clip = -1;         // index of the clip in force (UiLayout::clips), -1 for none
    int subtreeEnd = 0;    // one past the last node under this one
    int canvas = 0;        // index of its canvas in this frame's sorted list
    float pixelScale = 1;  // pixels per reference unit along y (for text sizes)
};

}  // namespace engine
