#pragma once
// The rest of the helper library: copies, sprite sizing and pivots, mirrored paths, the images
// and texts under an object, stepwise moves and scales, and the device's share, rate and toast
// conveniences.

#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Engine;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Texture;
class Transform;
}  // namespace engine

namespace game {

// A deep copy of a value. Records here are plain values (no pointers to shared state), so the
// copy constructor already copies all the way down; a type that is not copyable does not
// compile, instead of failing at run time as a serialising copy would.
template <typename T>
requires std::is_copy_constructible_v<T> T DeepClone(const T& value) {
    return T(value);
}

// Scales a sprite's object so the sprite is `size` units wide (SetSizeX) or high (SetSizeY):
// local scale (s, s, 0) with s = size / the sprite's pixels. A sprite without pixels is left.
void SetSizeX(engine::Transform& sprite, const engine::Texture& picture, float size);
void SetSizeY(engine::Transform& sprite, const engine::Texture& picture, float size);

// Puts the image's pivot on the sprite's own pivot (`spritePivot`, in the sprite's pixels from
// its bottom-left corner), as a fraction of the image's rectangle.
void AlignWithPivot(engine::Image& image, engine::Vec2 spritePivot);

// The points mirrored left to right (x negated), z dropped.
std::vector<engine::Vec2> FlipList(std::span<const engine::Vec3> points);

// Every image and text below `parent` (and on it), depth first.
std::vector<engine::Graphic*> GetAllImagesAndTexts(engine::Transform& parent);

// Places the rectangle at `start`, then moves its anchored position 5 units a frame towards
// `target` until there.
engine::Routine MoveTo(engine::Ref<engine::RectTransform> rect, engine::Vec2 start,
                       engine::Vec2 target);
// The same for the local scale, 0.1 a frame.
engine::Routine ScaleTo(engine::Ref<engine::GameObject> object, engine::Vec3 start,
                        engine::Vec3 target);
// One step of MoveTo / ScaleTo: `from` moved at most `step` towards `to`.
engine::Vec2 StepTowards(engine::Vec2 from, engine::Vec2 to, float step);
engine::Vec3 StepTowards(engine::Vec3 from, engine::Vec3 to, float step);

// The device's share sheet with the game's share text and store link; false without a device.
bool ShareApp(engine::Engine& engine);
// The game's store page; false when it could not be opened.
bool RateApp(engine::Engine& engine);
// A short (type <= 0) or long toast.
void ShowToast(engine::Engine& engine, std::string_view message, int type);

}  // namespace game
