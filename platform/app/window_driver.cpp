// The windowed driver: a portrait GLFW window with a GL ES 3.0 context, paced to 90 frames a
// second (vsync off), the logical screen letterboxed into whatever size the window has. The
// mouse is finger 0 and Escape / Backspace reach the game as keys (the back key).

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/app/run_options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/render/allocator_tuning.h"
#include "platform/render/gpu_context.h"
#include "platform/render/renderer.h"
#include "platform/render/viewport_fit.h"

namespace engine {
namespace {

constexpr double kTargetFrameTime = 1.0 / 90.0;
constexpr double kLongestFrame = 0.25;  // a stall (window drag, debugger) is not replayed

// Shared by the main loop and the GLFW callbacks, which reach it through the window's user
// pointer. It lives on RunWindowed's stack, and the window is destroyed before it goes away.
struct WindowState {
    Engine* engine = nullptr;
    int logicalWidth = 540;
    int logicalHeight = 960;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    Rect viewport;
    bool pointerDown = false;
    bool closed = false;
};

// Valid only once RunWindowed has set the user pointer; the pointer is dereferenced unchecked.
WindowState& StateOf(GLFWwindow* window) {
    return *static_cast<WindowState*>(glfwGetWindowUserPointer(window));
}

// Looked up again for each event and tested by the callers, since the engine may hold no
// InputSystem.
InputSystem* InputOf(GLFWwindow* window) {
    return StateOf(window).engine->Get<InputSystem>();
}

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// consecutive: GLFW_KEY_C becomes KeyCode::A + 2. Unlisted keys give None, which the key callback
// drops.
KeyCode MapKey(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - GLFW_KEY_A));
    }
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - GLFW_KEY_0));
    }
    switch (key) {
        case GLFW_KEY_ESCAPE:
            return KeyCode::Escape;
        case GLFW_KEY_BACKSPACE:
            return KeyCode::Backspace;
        case GLFW_KEY_SPACE:
            return KeyCode::Space;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return KeyCode::Return;
        case GLFW_KEY_TAB:
            return KeyCode::Tab;
        case GLFW_KEY_LEFT_SHIFT:
            return KeyCode::LeftShift;
        case GLFW_KEY_LEFT:
            return KeyCode::LeftArrow;
        case GLFW_KEY_RIGHT:
            return KeyCode::RightArrow;
        case GLFW_KEY_UP:
            return KeyCode::UpArrow;
        case GLFW_KEY_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// The cursor in logical screen pixels (bottom-left origin), undoing the letterbox.
Vec2 LogicalCursor(GLFWwindow* window) {
    const WindowState& s = StateOf(window);
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    int windowWidth = 1, windowHeight = 1;
    glfwGetWindowSize(window, &windowWidth, &windowHeight);
    // Cursor positions are in window coordinates (top-left origin); the framebuffer may be
    // denser on high-DPI screens.
    const double sx = double(s.framebufferWidth) / std::max(1, windowWidth);
    // The lower bound of 1 avoids a division by zero when the window reports no height.
    const double sy = double(s.framebufferHeight) / std::max(1, windowHeight);
    // Flips y to a bottom-left origin. With a 540x960 window on a 1080x1920 framebuffer the scale
    // is 2, so the cursor at (100, 200) becomes (200, 1520).
    const Vec2 framebufferPoint(float(x * sx), float(s.framebufferHeight - y * sy));
    return FramebufferToLogical(framebufferPoint, s.viewport, s.logicalWidth, s.logicalHeight);
}

// Must run again whenever the framebuffer size changes, because both LogicalCursor and the render
// target use the stored size and viewport.
void UpdateViewport(GLFWwindow* window) {
    WindowState& s = StateOf(window);
    glfwGetFramebufferSize(window, &s.framebufferWidth, &s.framebufferHeight);
    s.viewport =
        FitViewport(s.framebufferWidth, s.framebufferHeight, s.logicalWidth, s.logicalHeight);
}

// GLFW takes plain function pointers, so these lambdas capture nothing and find their state
// through the window.
void InstallCallbacks(GLFWwindow* window) {
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) {
            // GLFW can report more buttons than InputSystem tracks; the extra ones are ignored.
            if (InputSystem* input = InputOf(w); input && button < InputSystem::kMouseButtons) {
                input->SetMouseButton(button, action == GLFW_PRESS);
            }
            return;
        }
        // Remembered because the cursor callback below is not told whether the button is held.
        StateOf(w).pointerDown = action == GLFW_PRESS;
        if (InputSystem* input = InputOf(w))
            input->SetPointer(action == GLFW_PRESS, LogicalCursor(w));
    });
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double, double) {
        if (InputSystem* input = InputOf(w))
            input->SetPointer(StateOf(w).pointerDown, LogicalCursor(w));
    });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
        // Repeats of a held key are dropped, so a press reaches the game once until its release.
        if (action == GLFW_REPEAT) return;
        const KeyCode code = MapKey(key);
        if (code == KeyCode::None) return;
        if (InputSystem* input = InputOf(w)) input->SetKey(code, action == GLFW_PRESS);
    });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
        // Losing focus ends the current press; clearing pointerDown as well makes later cursor
        // moves arrive as not pressed.
        if (!focused) {
            StateOf(w).pointerDown = false;
            if (InputSystem* input = InputOf(w)) input->CancelTouches();
        }
        StateOf(w).engine->SendApplicationFocus(focused == GLFW_TRUE);
    });
    // Minimising pauses the game and restoring it sends the matching resume.
    glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) {
        StateOf(w).engine->SendApplicationPause(iconified == GLFW_TRUE);
    });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { UpdateViewport(w); });
    // Only sets a flag: the main loop still uses the window, so RunWindowed destroys it after
    // leaving the loop.
    glfwSetWindowCloseCallback(window, [](GLFWwindow* w) { StateOf(w).closed = true; });
}

constexpr const char* kNoDisplayMessage =
    "cannot open a window: no display is available. Run with --headless for a run without "
    "graphics, or --screenshot <file.png> to render offscreen.";

// Tries two kinds of context in turn and returns null only when both fail.
GLFWwindow* OpenWindow(int width, int height) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    if (GLFWwindow* window = glfwCreateWindow(width, height, "Survival Days", nullptr, nullptr)) {
        return window;
    }
    // Desktop drivers without ES contexts: a core context accepts our "300 es" shaders through
    // ARB_ES3_compatibility.
    Log::Warning("window: no GL ES 3.0 context; trying a desktop core 4.3 context");
    // Hints persist between glfwCreateWindow calls, so only the context hints change here;
    // resizing, depth and stencil settings carry over.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    return glfwCreateWindow(width, height, "Survival Days", nullptr, nullptr);
}

}  // namespace

// Returns 1 when there is no display or no window. A renderer that fails to start is only logged,
// and the game loop still runs.
int RunWindowed(Engine& engine, const RunOptions& options) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    if ((!display || !*display) && (!wayland || !*wayland)) {
        Log::Error("{}", kNoDisplayMessage);
        return 1;
    }
    TuneAllocatorForRendering();
    // Installed before glfwInit, which GLFW allows, so that errors during initialisation are
    // logged too.
    glfwSetErrorCallback(
        [](int code, const char* text) { Log::Warning("GLFW error {}: {}", code, text); });
    if (!glfwInit()) {
        Log::Error("{}", kNoDisplayMessage);
        return 1;
    }
    WindowState state;
    state.engine = &engine;
    state.logicalWidth = options.width > 0 ? options.width : 540;
    state.logicalHeight = options.height > 0 ? options.height : 960;
    GLFWwindow* window = OpenWindow(state.logicalWidth, state.logicalHeight);
    if (!window) {
        Log::Error(
            "window: cannot create a GL window. Run with --headless, or --screenshot "
            "<file.png> to render offscreen.");
        // glfwInit has succeeded by now, so this early exit has to undo it.
        glfwTerminate();
        return 1;
    }
    // Order matters from here: UpdateViewport and the callbacks need the user pointer, and
    // glfwSwapInterval needs a current context.
    glfwSetWindowUserPointer(window, &state);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);  // paced by sleeping instead
    GpuContext::Begin();
    Screen::Set(state.logicalWidth, state.logicalHeight);
    // The size callback fires only on changes, so the first viewport has to be computed by hand.
    UpdateViewport(window);
    InstallCallbacks(window);

    Renderer* renderer = engine.Get<Renderer>();
    if (!renderer) renderer = &engine.Emplace<Renderer>(engine);
    if (!renderer->PrepareGpu())
        Log::Error("window: the renderer could not start; drawing nothing");

    using Clock = std::chrono::steady_clock;
    // Converts 1/90 s to whole clock ticks, about 11.11 ms, so that deadlines are added without
    // floating point.
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(kTargetFrameTime));
    auto last = Clock::now();
    auto nextFrame = last + frameTime;
    std::int64_t frames = 0;
    double elapsed = 0.0;
    while (!state.closed && !engine.QuitRequested()) {
        glfwPollEvents();
        // A close request that arrives during polling ends the run without another frame.
        if (state.closed) break;
        const auto now = Clock::now();
        // Measured time is capped, so a 2 s stall advances the game by 0.25 s; steps from
        // frameStepOf are used as given.
        const double dt =
            options.frameStepOf
                ? options.frameStepOf(frames)
                : std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
        last = now;
        renderer->SetTarget({0, state.framebufferWidth, state.framebufferHeight, state.viewport});
        engine.Frame(dt);
        glfwSwapBuffers(window);
        ++frames;
        elapsed += dt;
        // Limits are tested after the frame, so one frame is played even with a limit of 0.
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && elapsed >= *options.seconds) break;
        // Waits for a deadline, not a fixed span, so the frame's own work counts: after 4 ms of
        // work it sleeps about 7 ms.
        std::this_thread::sleep_until(nextFrame);
        // Keep the beat without piling up frames after a stall.
        nextFrame = std::max(nextFrame + frameTime, Clock::now());
    }
    // Sent before the GL context and window are torn down, so quit handlers run while both still
    // exist.
    engine.SendApplicationQuit();
    GpuContext::End();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

}  // namespace engine
