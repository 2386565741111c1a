// The web driver: the browser's frame loop (requestAnimationFrame) over a WebGL 2 context on the
// page's canvas, which is kept at the page's size times the device pixel ratio with the logical
// portrait screen letterboxed into it. Touches come from the HTML5 touch events (every finger
// by its own id; the browser's emulated mouse events are suppressed so a tap counts once), the
// mouse is finger 0 on a desktop browser, Escape / Backspace and the browser's back button are
// the back key. Hiding the page pauses the game, which saves it; the page's script
// (platform/web/pre.js) then writes the data folder to IndexedDB. There is no offscreen path.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/app/run_options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/render/gpu_context.h"
#include "platform/render/renderer.h"
#include "platform/render/viewport_fit.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kLongestFrame = 0.25;  // a stall (tab in background) is not replayed
constexpr int kFingers = 10;

struct WebState {
    Engine* engine = nullptr;
    const RunOptions* options = nullptr;
    Renderer* renderer = nullptr;
    int logicalWidth = 540;
    int logicalHeight = 960;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    double cssWidth = 1;
    double cssHeight = 1;
    Rect viewport;
    // The browser's touch identifiers held by our finger slots (-1: free).
    std::array<long, kFingers> touchIds{};
    bool mouseDown = false;
    double last = 0;
    std::int64_t frames = 0;
    double elapsed = 0;
    bool stopped = false;
};

WebState& State() {
    static WebState state;
    return state;
}

InputSystem* Input() {
    return State().engine ? State().engine->Get<InputSystem>() : nullptr;
}

// Keeps the canvas's pixel size at its CSS size times the device pixel ratio.
void FitCanvas() {
    WebState& s = State();
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, int(std::lround(cssWidth * ratio)));
    const int height = std::max(1, int(std::lround(cssHeight * ratio)));
    s.cssWidth = std::max(1.0, cssWidth);
    s.cssHeight = std::max(1.0, cssHeight);
    if (width == s.framebufferWidth && height == s.framebufferHeight) return;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    s.framebufferWidth = width;
    s.framebufferHeight = height;
    s.viewport = FitViewport(width, height, s.logicalWidth, s.logicalHeight);
}

// A point in CSS pixels from the canvas's top-left corner, in logical screen pixels.
Vec2 CssToLogical(double x, double y) {
    const WebState& s = State();
    const double sx = double(s.framebufferWidth) / s.cssWidth;
    const double sy = double(s.framebufferHeight) / s.cssHeight;
    const Vec2 framebufferPoint(float(x * sx), float(s.framebufferHeight - y * sy));
    return FramebufferToLogical(framebufferPoint, s.viewport, s.logicalWidth, s.logicalHeight);
}

int SlotOf(long identifier, bool claim) {
    WebState& s = State();
    for (int i = 0; i < kFingers; ++i) {
        if (s.touchIds[i] == identifier) return i;
    }
    if (!claim) return -1;
    for (int i = 0; i < kFingers; ++i) {
        if (s.touchIds[i] == -1) {
            s.touchIds[i] = identifier;
            return i;
        }
    }
    return -1;  // more fingers than slots: the extra ones are ignored
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    InputSystem* input = Input();
    if (!input) return EM_TRUE;
    const bool ends = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        const int slot = SlotOf(touch.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
        if (slot < 0) continue;
        input->SetFinger(slot, !ends, CssToLogical(double(touch.targetX), double(touch.targetY)));
        if (ends) State().touchIds[slot] = -1;
    }
    return EM_TRUE;  // no emulated mouse events after the touch: one tap is one tap
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    InputSystem* input = Input();
    WebState& s = State();
    if (!input) return EM_TRUE;
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        const int button = event->button == 2 ? 1 : 2;
        input->SetMouseButton(button, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
        return EM_TRUE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) s.mouseDown = true;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) s.mouseDown = false;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && !s.mouseDown) return EM_TRUE;
    input->SetPointer(s.mouseDown, CssToLogical(double(event->targetX), double(event->targetY)));
    return EM_TRUE;
}

KeyCode MapKey(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key")) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    }
    if (code.size() == 6 && code.starts_with("Digit")) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    }
    if (code == "Escape") return KeyCode::Escape;
    if (code == "Backspace") return KeyCode::Backspace;
    if (code == "Space") return KeyCode::Space;
    if (code == "Enter" || code == "NumpadEnter") return KeyCode::Return;
    if (code == "Tab") return KeyCode::Tab;
    if (code == "ShiftLeft") return KeyCode::LeftShift;
    if (code == "ArrowLeft") return KeyCode::LeftArrow;
    if (code == "ArrowRight") return KeyCode::RightArrow;
    if (code == "ArrowUp") return KeyCode::UpArrow;
    if (code == "ArrowDown") return KeyCode::DownArrow;
    return KeyCode::None;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    if (event->repeat) return EM_TRUE;
    const KeyCode key = MapKey(event->code);
    if (key == KeyCode::None) return EM_FALSE;  // the browser keeps its own keys
    if (InputSystem* input = Input()) input->SetKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    WebState& s = State();
    if (!s.engine) return EM_FALSE;
    if (event->hidden) {
        s.mouseDown = false;
        s.touchIds.fill(-1);
        if (InputSystem* input = Input()) input->CancelTouches();
    }
    // Pausing saves the game; the page script writes the data folder out right after.
    s.engine->SendApplicationPause(event->hidden != 0);
    s.engine->SendApplicationFocus(event->hidden == 0);
    if (event->hidden)
        EM_ASM({
            if (Module.sdSyncData) Module.sdSyncData();
        });
    return EM_FALSE;
}

// The browser's back button, counted by the page script (it keeps one history entry of its
// own to catch it).
int TakeBackPresses() {
    return EM_ASM_INT({
        const n = Module.sdBackPresses | 0;
        Module.sdBackPresses = 0;
        return n;
    });
}

void Stop() {
    WebState& s = State();
    if (s.stopped) return;
    s.stopped = true;
    emscripten_cancel_main_loop();
    s.engine->SendApplicationQuit();
    EM_ASM({
        if (Module.sdSyncData) Module.sdSyncData();
        if (Module.sdOnQuit) Module.sdOnQuit();
    });
}

void Frame() {
    WebState& s = State();
    if (s.stopped) return;
    const double now = emscripten_get_now() / 1000.0;
    const double dt = s.options->frameStepOf
                          ? s.options->frameStepOf(s.frames)
                          : std::clamp(s.frames == 0 ? 0.0 : now - s.last, 0.0, kLongestFrame);
    s.last = now;
    FitCanvas();
    if (InputSystem* input = Input()) {
        for (int n = TakeBackPresses(); n > 0; --n)
            input->PressBack();
    }
    s.renderer->SetTarget({0, s.framebufferWidth, s.framebufferHeight, s.viewport});
    s.engine->Frame(dt);
    ++s.frames;
    s.elapsed += dt;
    if (s.frames == 1)
        EM_ASM({
            if (Module.sdOnFirstFrame) Module.sdOnFirstFrame();
        });
    if (s.engine->QuitRequested() || (s.options->frames && s.frames >= *s.options->frames) ||
        (s.options->seconds && s.elapsed >= *s.options->seconds)) {
        Stop();
    }
}

}  // namespace

int RunWindowed(Engine& engine, const RunOptions& options) {
    WebState& s = State();
    s.engine = &engine;
    s.options = &options;
    s.touchIds.fill(-1);
    s.logicalWidth = options.width > 0 ? options.width : 540;
    s.logicalHeight = options.height > 0 ? options.height : 960;

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        Log::Error("web: this browser gives no WebGL 2 context; the game cannot draw");
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    GpuContext::Begin();
    Screen::Set(s.logicalWidth, s.logicalHeight);
    FitCanvas();

    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);

    s.renderer = engine.Get<Renderer>();
    if (!s.renderer) s.renderer = &engine.Emplace<Renderer>(engine);
    if (!s.renderer->PrepareGpu()) Log::Error("web: the renderer could not start; drawing nothing");

    // The browser calls Frame once per display refresh. main() never returns past this point:
    // its objects (the engine among them) stay alive for as long as the page runs.
    emscripten_set_main_loop(Frame, 0, EM_TRUE);
    return 0;
}

int RunOffscreen(Engine&, const RunOptions&) {
    Log::Error("web: there is no offscreen rendering in the browser (--screenshot)");
    return 1;
}

}  // namespace engine

// Where a named on-screen element (a button's name) is, in CSS pixels from the canvas's
// top-left corner; 0 when it is not on screen. The browser test taps there, like a person who
// sees the button.
extern "C" EMSCRIPTEN_KEEPALIVE int sd_web_locate(const char* name, float* xy) {
    using namespace engine;
    InputSystem* input = Input();
    if (!input || !input->elementLocator()) return 0;
    const std::optional<Vec2> logical = input->elementLocator()(name);
    if (!logical) return 0;
    const WebState& s = State();
    const float fx = s.viewport.x + logical->x * s.viewport.width / float(s.logicalWidth);
    const float fy = s.viewport.y + logical->y * s.viewport.height / float(s.logicalHeight);
    xy[0] = float(double(fx) * s.cssWidth / double(s.framebufferWidth));
    xy[1] = float(double(s.framebufferHeight - fy) * s.cssHeight / double(s.framebufferHeight));
    return 1;
}

// Frames the browser has drawn so far.
extern "C" EMSCRIPTEN_KEEPALIVE int sd_web_frames() {
    return int(engine::State().frames);
}
