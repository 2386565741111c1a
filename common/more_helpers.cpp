/*
 * Small conveniences over sprites, interface elements and the device. MoveTo and ScaleTo are
 * coroutines that set a start value and then apply one StepTowards per frame until the target is
 * reached or the object is gone. The share, rate and toast functions look the device up in the
 * engine on each call and tolerate its absence.
 */
#include "common/more_helpers.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/texture.h"
#include "platform/services/device.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

void SetSizeX(engine::Transform& sprite, const engine::Texture& picture, float size) {
    if (picture.width() <= 0) return;
    // One factor serves both axes, so proportions are kept: a picture 200 pixels wide at size 50
    // gets 0.25, and its height follows.
    const float s = size / static_cast<float>(picture.width());
    sprite.SetLocalScale({s, s, 0});
}

void SetSizeY(engine::Transform& sprite, const engine::Texture& picture, float size) {
    if (picture.height() <= 0) return;
    const float s = size / static_cast<float>(picture.height());
    sprite.SetLocalScale({s, s, 0});
}

void AlignWithPivot(engine::Image& image, engine::Vec2 spritePivot) {
    auto* rect = image.GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    const engine::Vec2 size = rect->sizeDelta;
    // A zero side would mean dividing by zero, so the pivot stays as it was. Otherwise (50, 20) in
    // a 200 by 100 rectangle becomes (0.25, 0.2).
    if (size.x == 0 || size.y == 0) return;
    rect->pivot = {spritePivot.x / size.x, spritePivot.y / size.y};
}

std::vector<engine::Vec2> FlipList(std::span<const engine::Vec3> points) {
    std::vector<engine::Vec2> flipped;
    flipped.reserve(points.size());
    for (const engine::Vec3 p : points)
        flipped.push_back({-p.x, p.y});
    return flipped;
}

namespace {
void CollectGraphics(engine::Transform& at, std::vector<engine::Graphic*>& found) {
    engine::GameObject& object = at.gameObject();
    // An object's own image comes before its text, and both before anything found in its children.
    if (auto* image = object.GetComponent<engine::Image>()) found.push_back(image);
    if (auto* text = object.GetComponent<engine::Text>()) found.push_back(text);
    for (engine::Transform* child : at.children())
        CollectGraphics(*child, found);
}
}  // namespace

std::vector<engine::Graphic*> GetAllImagesAndTexts(engine::Transform& parent) {
    std::vector<engine::Graphic*> found;
    CollectGraphics(parent, found);
    return found;
}

engine::Vec2 StepTowards(engine::Vec2 from, engine::Vec2 to, float step) {
    const engine::Vec2 gap = to - from;
    const float length = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    // Returning the target itself, not a computed point near it, lets MoveTo's exact comparison
    // succeed. From 0 to 12 in steps of 5 the values are 5, 10, 12.
    if (length <= step || length == 0) return to;
    return from + gap * (step / length);
}

engine::Vec3 StepTowards(engine::Vec3 from, engine::Vec3 to, float step) {
    return engine::MoveTowards(from, to, step);
}

engine::Routine MoveTo(engine::Ref<engine::RectTransform> rect, engine::Vec2 start,
                       engine::Vec2 target) {
    if (engine::RectTransform* r = rect.Get()) r->SetAnchoredPosition(start);
    for (;;) {
        // The reference is resolved again every frame, because the object may be destroyed while
        // the coroutine waits; the routine then simply ends.
        engine::RectTransform* r = rect.Get();
        if (r == nullptr || r->anchoredPosition == target) co_return;
        r->SetAnchoredPosition(StepTowards(r->anchoredPosition, target, 5.0f));
        co_await engine::NextFrame{};
    }
}

engine::Routine ScaleTo(engine::Ref<engine::GameObject> object, engine::Vec3 start,
                        engine::Vec3 target) {
    if (engine::GameObject* o = object.Get()) o->transform().SetLocalScale(start);
    for (;;) {
        engine::GameObject* o = object.Get();
        if (o == nullptr || o->transform().localScale() == target) co_return;
        // The 0.1 is measured across all three axes together. Growing from (0,0,0) to (1,1,1)
        // covers about 1.73 and so takes 18 steps, not 10.
        o->transform().SetLocalScale(StepTowards(o->transform().localScale(), target, 0.1f));
        co_await engine::NextFrame{};
    }
}

bool ShareApp(engine::Engine& engine) {
    engine::Device* device = engine.Get<engine::Device>();
    if (device == nullptr) return false;
    device->Share();
    return true;
}

bool RateApp(engine::Engine& engine) {
    engine::Device* device = engine.Get<engine::Device>();
    // A missing device and a page that fails to open both give false.
    return device != nullptr && device->OpenStorePage();
}

void ShowToast(engine::Engine& engine, std::string_view message, int type) {
    if (engine::Device* device = engine.Get<engine::Device>()) device->ShowToast(message, type > 0);
}

}  // namespace game
