#pragma once
// The largest opaque rectangles the overlay painted in a frame (logical pixels, clipped), kept
// so that the 3D pass can leave out an object wholly behind one: the overlay is drawn over the
// stage, so nothing of it would show. A popup's panel hides most of the stage under it.

#include <array>
#include <cstddef>

#include "platform/render/draw2d.h"

namespace engine {

class OverlayOccluders {
  public:
    static constexpr std::size_t kKept = 4;
    // Smaller rectangles are not worth the test: they hide next to nothing of a stage.
    static constexpr float kLeastShareOfScreen = 0.02f;

    void Clear(float screenArea) {
        count_ = 0;
        leastArea_ = screenArea * kLeastShareOfScreen;
    }

    // Keeps `r` if it is among the largest so far.
    void Add(const Rect& r) {
        const float area = r.width * r.height;
        if (r.width <= 0 || r.height <= 0 || area < leastArea_) return;
        if (count_ < kKept) {
            rects_[count_++] = r;
            return;
        }
        std::size_t smallest = 0;
        for (std::size_t i = 1; i < kKept; ++i) {
            if (Area(rects_[i]) < Area(rects_[smallest])) smallest = i;
        }
        if (area > Area(rects_[smallest])) rects_[smallest] = r;
    }

    // Whether one rectangle alone holds all of `bounds`.
    bool Hides(const Rect& bounds) const {
        for (std::size_t i = 0; i < count_; ++i) {
            const Rect& o = rects_[i];
            if (bounds.x >= o.x && bounds.y >= o.y && bounds.x + bounds.width <= o.x + o.width &&
                bounds.y + bounds.height <= o.y + o.height)
                return true;
        }
        return false;
    }

    bool empty() const { return count_ == 0; }

  private:
    static float Area(const Rect& r) { return r.width * r.height; }

    std::array<Rect, kKept> rects_{};
    std::size_t count_ = 0;
    float leastArea_ = 0;
};

}  // namespace engine
