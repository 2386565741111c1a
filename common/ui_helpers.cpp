/*
 * Binds button clicks, sizes images, maps world points to a canvas, reacts to a particle effect
 * stopping and draws the frame rate. What has to be remembered between calls is kept on the scene
 * objects: the click listener's id sits in a ButtonActionBinding beside the button, and an
 * effect's stop callback refers back to its component. The frame-rate overlay also has shared
 * state, ShowFPS::instance, claimed in Awake and given up in OnDestroy. Its Update smooths the
 * frame time that LateUpdate turns into text.
 */
#include "common/ui_helpers.h"

#include <thread>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace game {

// --- buttons

namespace {

ButtonActionBinding& BindingOf(engine::Button& button) {
    engine::GameObject& object = button.gameObject();
    if (auto* existing = object.GetComponent<ButtonActionBinding>()) return *existing;
    return object.AddComponent<ButtonActionBinding>();
}

void Rebind(engine::Button& button, std::function<void()> call) {
    ButtonActionBinding& binding = BindingOf(button);
    // An id of 0 means nothing is bound yet. The old listener must go before its id is
    // overwritten, or it could no longer be removed.
    if (binding.listenerId != 0) button.onClick.RemoveListener(binding.listenerId);
    binding.listenerId = button.onClick.AddListener(std::move(call));
}

}  // namespace

void SetAction(engine::Button& button, std::function<void()> action) {
    // An empty function returns before Rebind, so the action bound earlier stays in place; passing
    // nothing does not unbind the button.
    if (!action) {
        engine::Log::Warning("SetAction on \"{}\" with no action", button.name());
        return;
    }
    Rebind(button, std::move(action));
}

void SetAction(engine::Button& button, int value, std::function<void(int)> action) {
    if (!action) {
        engine::Log::Warning("SetAction on \"{}\" with no action", button.name());
        return;
    }
    Rebind(button, [value, action = std::move(action)] { action(value); });
}

// --- texts

void SetTextValue(engine::Text& text, std::string value) {
    text.SetText(std::move(value));
}

// --- rectangles

engine::RectTransform* GetRectTransform(const engine::GameObject& object) {
    return object.GetComponent<engine::RectTransform>();
}

engine::RectTransform* GetRectTransform(const engine::Behaviour& component) {
    return GetRectTransform(component.gameObject());
}

// Dereferences the lookup without a check, so the part's object must already have a RectTransform;
// GetRectTransform suits parts that may lack one.
engine::RectTransform& RectOf(const engine::Behaviour& part) {
    return *GetRectTransform(part);
}

namespace {

// The sprite's picture size in pixels (its part of the texture), or nothing without a sprite.
std::optional<engine::Vec2> SpritePixels(const engine::Image& image) {
    if (!image.sprite || image.sprite->width() <= 0 || image.sprite->height() <= 0) {
        return std::nullopt;
    }
    // uvRect holds fractions of the texture: 256 by 128 pixels with a uvRect 0.5 wide and 1 high
    // gives 128 by 128.
    const engine::Vec2 size{float(image.sprite->width()) * image.uvRect.width,
                            float(image.sprite->height()) * image.uvRect.height};
    if (size.x <= 0.0f || size.y <= 0.0f) return std::nullopt;
    return size;
}

void SizeFollowing(engine::Image& image, float along, bool byWidth) {
    engine::RectTransform* rect = GetRectTransform(image);
    const auto pixels = SpritePixels(image);
    if (rect == nullptr || !pixels) {
        engine::Log::Warning("SetSizeFollow{} on \"{}\": no sprite or rectangle",
                             byWidth ? "Width" : "Height", image.name());
        return;
    }
    // For a picture of 200 by 100 pixels, a width of 300 gives a height of 300 * 100 / 200 = 150,
    // and a height of 50 gives a width of 50 * 200 / 100 = 100.
    const float other = byWidth ? along * pixels->y / pixels->x : along * pixels->x / pixels->y;
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, byWidth ? along : other);
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, byWidth ? other : along);
}

}  // namespace

void SetSizeFollowWidth(engine::Image& image, float width) {
    SizeFollowing(image, width, true);
}

void SetSizeFollowHeight(engine::Image& image, float height) {
    SizeFollowing(image, height, false);
}

engine::Vec2 WorldToCanvas(const engine::Canvas& canvas, engine::Vec3 worldPosition,
                           const engine::Camera* camera) {
    if (camera == nullptr) camera = engine::Camera::main();
    if (camera == nullptr) {
        engine::Log::Error("WorldToCanvas: there is no camera");
        return {0, 0};
    }
    const engine::Vec3 viewport = camera->WorldToViewportPoint(worldPosition);
    const engine::Rect area = canvas.RootFrame().local;
    const engine::Vec2 size{area.width, area.height};
    // Subtracting half the size moves the origin from the lower left corner to the centre: on a
    // 1000 by 600 canvas the viewport point (0.75, 0.5) becomes (750, 300) - (500, 300) = (250,
    // 0).
    return engine::Vec2{viewport.x, viewport.y} * size - size * 0.5f;
}

// --- particle effects

ParticleSystemCallback& ParticleSystemCallback::SetCallback(std::function<void()> action) {
    actionCallback = std::move(action);
    return *this;
}

ParticleSystemCallback& ParticleSystemCallback::SetRootObject() {
    rootObject = engine::Ref<engine::GameObject>(gameObject());
    return *this;
}

void ParticleSystemCallback::Awake() {
    HookEffect();
}

void ParticleSystemCallback::Start() {
    HookEffect();  // the effect may have been added after this component
}

// Runs from both Awake and Start; hooked_ is set only once an effect is found, so a miss in Awake
// is retried in Start. Without the flag the second call would wrap the first callback and each
// stop would be handled twice.
void ParticleSystemCallback::HookEffect() {
    if (hooked_) return;
    engine::ParticleSystem* effect = GetComponent<engine::ParticleSystem>();
    if (effect == nullptr) return;
    hooked_ = true;
    // The effect owns the callback and may outlive this component, so the callback holds a Ref
    // that it tests on each call.
    const engine::Ref<ParticleSystemCallback> self(this);
    // Keep whatever the effect already reported to.
    effect->onStopped = [self, previous = std::move(effect->onStopped)] {
        if (previous) previous();
        if (self) self->OnParticleSystemStopped();
    };
}

void ParticleSystemCallback::OnParticleSystemStopped() {
    // The action runs before the flag and the root are read, so it can still change either. It may
    // also have queued the release itself, which the IsDestroyQueued test allows for.
    if (actionCallback) actionCallback();
    if (IsDontDespawnOnDone) return;
    engine::GameObject* release = rootObject ? rootObject.Get() : &gameObject();
    if (!release->IsDestroyQueued()) world().Destroy(*release);
}

// --- frame-rate display

namespace {
constexpr int kFpsSortingOrder = 32000;  // above every form, popup and the input blocker
const engine::Vec4 kFpsGreen{0, 1, 0, 1};
}  // namespace

ShowFPS& ShowFPS::Create(engine::World& world) {
    engine::World::AwakeBatch batch(world);  // the labels are wired before it wakes
    engine::Canvas& canvas = engine::ui::CreateCanvas(world, "ShowFPS", kFpsSortingOrder);
    ShowFPS& fps = canvas.gameObject().AddComponent<ShowFPS>();
    engine::Text& line = engine::ui::CreateText(world, "Fps", canvas.transform(), "");
    engine::Text& device = engine::ui::CreateText(world, "Device", canvas.transform(), "");
    for (engine::Text* t : {&line, &device}) {
        t->raycastTarget = false;
        t->wrap = false;
        t->alignment = engine::TextAlign::UpperLeft;
        t->color = kFpsGreen;
    }
    fps.label = engine::Ref<engine::Text>(line);
    fps.deviceLabel = engine::Ref<engine::Text>(device);
    return fps;
}

std::string ShowFPS::FrameText(float msec, float fps) {
    return fmt::format("{:.1f} ms ({:.0f} fps)", msec, fps);
}

std::string ShowFPS::DeviceText() {
    // The renderer targets GLES 3.0 (shader level 30); the memory size and the clock speed are
    // not reported by the platform layer and read as 0.
    return fmt::format(
        "ShaderLevel:{0}\n graphicsMemorySize: {1}\n processorCount: {2}\n processorFrequency: "
        "{3}",
        30, 0, std::thread::hardware_concurrency(), 0);
}

// A later copy destroys its whole object and leaves instance alone. Create still returns a
// reference to that copy, so the surviving overlay is reached through instance.
void ShowFPS::Awake() {
    if (ShowFPS* other = instance.Get(); other != nullptr && other != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = engine::Ref<ShowFPS>(this);
    if (transform().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
}

void ShowFPS::OnDestroy() {
    // A rejected copy also ends here and must not clear the survivor's reference.
    if (instance.Get() == this) instance.Reset();
}

void ShowFPS::Start() {
    // Two label areas of the screen's full width and 2h/100 pixels high, the second 40 pixels
    // lower, with text 2h/60 pixels tall, given in the canvas's reference units.
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    const engine::Canvas* canvas = GetComponent<engine::Canvas>();
    const float scale = canvas != nullptr && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    // Both divisions are done in whole pixels before scaling: a screen 1080 high gives 2160 / 100
    // = 21 and 2160 / 60 = 36, which at a scale of 1.5 become 14 and 24 units.
    const float areaHeight = float(2 * h / 100) / scale;
    const float font = float(2 * h / 60) / scale;
    auto place = [&](engine::Text* t, float topPixels) {
        if (t == nullptr) return;
        engine::RectTransform* rect = GetRectTransform(*t);
        if (rect == nullptr) return;
        rect->SetAnchors({0, 1}, {0, 1});
        rect->pivot = {0, 1};
        rect->sizeDelta = {float(w) / scale, areaHeight};
        rect->anchoredPosition = {0, -topPixels / scale};
        t->fontSize = font;
    };
    place(label.Get(), 0.0f);
    place(deviceLabel.Get(), 40.0f);
    if (engine::Text* device = deviceLabel.Get()) device->SetText(DeviceText());
}

void ShowFPS::Update() {
    // Moves a tenth of the way to the newest frame time. Starting from 0 with steady frames of
    // 0.02 s it goes 0.002, 0.0038 and so on, so the first readings show too high a rate.
    _deltaTime += (engine::Time::unscaledDeltaTime() - _deltaTime) * 0.1f;
}

void ShowFPS::LateUpdate() {
    // The positive test keeps the rate below from dividing by zero. A smoothed 0.02 s is shown as
    // "20.0 ms (50 fps)".
    if (engine::Time::frameCount() % 5 != 0 || _deltaTime <= 0.0f) return;
    msec = _deltaTime * 1000.0f;
    fps = 1.0f / _deltaTime;
    text = FrameText(msec, fps);
    if (engine::Text* t = label.Get()) t->SetText(text);
}

}  // namespace game
