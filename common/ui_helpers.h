#pragma once
// Helpers over interface objects shared by the mini-games and the interface toolkit: button
// binding, formatted text, rectangle lookup, sprite-aspect sizing, world-to-canvas mapping, a
// callback when a particle effect ends, and an on-screen frame-rate display.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/math.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class World;
}  // namespace engine

namespace game {

// --- buttons

// Binds `action` as the button's bound click action: the action a previous SetAction bound is
// removed first, so rebinding never stacks calls, while listeners added by other means stay.
void SetAction(engine::Button& button, std::function<void()> action);
// The same with a value stored at binding time and passed to the action on every click.
void SetAction(engine::Button& button, int value, std::function<void(int)> action);

// Remembers the listener SetAction added to the button on the same object.
class ButtonActionBinding : public engine::Behaviour {
  public:
    int listenerId = 0;
};

// --- texts

// The text composite-formatted ("{0} of {1}"). A format that does not fit its arguments is
// logged and leaves the text as it was.
template <typename... Args>
bool FormatText(std::string& out, std::string_view format, const Args&... args) {
    try {
        out = fmt::format(fmt::runtime(format), args...);
        return true;
    } catch (const fmt::format_error& e) {
        engine::Log::Error("SetTextFormat: bad format \"{}\": {}", format, e.what());
        return false;
    }
}
void SetTextValue(engine::Text& text, std::string value);
template <typename... Args>
void SetTextFormat(engine::Text& text, std::string_view format, const Args&... args) {
    std::string formatted;
    if (FormatText(formatted, format, args...)) SetTextValue(text, std::move(formatted));
}

// --- rectangles

// The object's interface rectangle (null when it has none). Works before the object wakes,
// unlike Graphic::rectTransform().
engine::RectTransform* GetRectTransform(const engine::GameObject& object);
engine::RectTransform* GetRectTransform(const engine::Behaviour& component);
// The layout of a UI part that has one (scene builders use it before the objects wake).
engine::RectTransform& RectOf(const engine::Behaviour& part);

// Sizes the image to `width` (or `height`) keeping its sprite's aspect. An image without a
// sprite is left as it is (logged).
void SetSizeFollowWidth(engine::Image& image, float width);
void SetSizeFollowHeight(engine::Image& image, float height);

// Where a world position appears on the canvas, in the canvas's reference units with the origin
// at its centre: viewport point x canvas size - canvas size / 2. The main camera when none is
// given; {0, 0} (logged) when there is no camera at all.
engine::Vec2 WorldToCanvas(const engine::Canvas& canvas, engine::Vec3 worldPosition,
                           const engine::Camera* camera = nullptr);

// --- particle effects

// On an object with a ParticleSystem: when the effect comes to rest, runs actionCallback and,
// unless IsDontDespawnOnDone, releases rootObject (its own object by default). There is no
// object pool, so releasing destroys the object.
class ParticleSystemCallback : public engine::Behaviour {
  public:
    bool IsRoot = false;  // kept for scene set-ups; not used
    engine::Ref<engine::GameObject> rootObject;
    std::function<void()> actionCallback;
    bool IsDontDespawnOnDone = false;

    ParticleSystemCallback& SetCallback(std::function<void()> action);
    ParticleSystemCallback& SetRootObject();

    void Awake() override;
    void Start() override;

    // What happens when the effect stops (the effect's stop callback calls it).
    void OnParticleSystemStopped();

  private:
    void HookEffect();
    bool hooked_ = false;
};

// --- frame-rate display

// A run-long overlay: the smoothed frame time and rate, upper left in green, and a line of
// device facts under it. Only the first one made is kept; it survives scene loads.
class ShowFPS : public engine::Behaviour {
  public:
    static inline engine::Ref<ShowFPS> instance;

    float _deltaTime = 0.0f;
    float msec = 0.0f;
    float fps = 0.0f;
    std::string text;
    engine::Ref<engine::Text> label;        // the frame-rate line
    engine::Ref<engine::Text> deviceLabel;  // the device facts

    // Builds the overlay (a canvas above everything with the two labels) and its ShowFPS.
    static ShowFPS& Create(engine::World& world);

    // The two texts as they are drawn.
    static std::string FrameText(float msec, float fps);
    static std::string DeviceText();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace game
