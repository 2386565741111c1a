#pragma once
// Fitting the game's logical screen (540x960 style) into a framebuffer of any size: the largest
// rectangle of the same aspect, centred, with bars on the two other sides.

#include <algorithm>
#include <cmath>

#include "platform/render/draw2d.h"

namespace engine {

// In framebuffer pixels, origin bottom-left.
inline Rect FitViewport(int framebufferWidth, int framebufferHeight, int logicalWidth,
                        int logicalHeight) {
    if (framebufferWidth <= 0 || framebufferHeight <= 0 || logicalWidth <= 0 ||
        logicalHeight <= 0) {
        return {0, 0, float(framebufferWidth > 0 ? framebufferWidth : 0),
                float(framebufferHeight > 0 ? framebufferHeight : 0)};
    }
    const float scale = std::min(float(framebufferWidth) / float(logicalWidth),
                                 float(framebufferHeight) / float(logicalHeight));
    const float w = std::floor(float(logicalWidth) * scale + 0.5f);
    const float h = std::floor(float(logicalHeight) * scale + 0.5f);
    return {std::floor((float(framebufferWidth) - w) * 0.5f),
            std::floor((float(framebufferHeight) - h) * 0.5f), w, h};
}

// A framebuffer point (bottom-left origin) in logical screen pixels.
inline Vec2 FramebufferToLogical(Vec2 point, const Rect& viewport, int logicalWidth,
                                 int logicalHeight) {
    if (viewport.width <= 0 || viewport.height <= 0) return point;
    return {(point.x - viewport.x) * float(logicalWidth) / viewport.width,
            (point.y - viewport.y) * float(logicalHeight) / viewport.height};
}

}  // namespace engine
