#pragma once
// Size of the picture the game draws into, in pixels. Set by the driver (window, headless or
// offscreen); portrait 540x960 by default. Screen points have their origin at the bottom left
// with y going up, as touch and mouse positions do.

namespace engine {

struct Screen {
    static int width() { return Size().width; }
    static int height() { return Size().height; }
    static void Set(int width, int height) { Size() = {width, height}; }

  private:
    struct Dimensions {
        int width = 540;
        int height = 960;
    };
    static Dimensions& Size() {
        static Dimensions size;
        return size;
    }
};

}  // namespace engine
