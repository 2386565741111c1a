#pragma once
// The shell's interface kit: one palette, and the building blocks of every screen (a popup's
// stretched root, the dimmed backdrop, the panel, labels, coloured buttons with an optional "AD"
// badge), each described by a small struct. Sizes are in reference units of the 1080x1920
// screen; positions are from the parent's centre unless the description's anchor says otherwise.

#include <functional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
class World;
}  // namespace engine

namespace game {

namespace palette {
inline constexpr engine::Vec4 kWhite{1, 1, 1, 1};
inline constexpr engine::Vec4 kBackground{0.07f, 0.09f, 0.16f, 1};
inline constexpr engine::Vec4 kPanel{0.14f, 0.16f, 0.26f, 0.97f};
inline constexpr engine::Vec4 kShade{0.05f, 0.05f, 0.09f, 0.85f};
inline constexpr engine::Vec4 kGreen{0.18f, 0.72f, 0.38f, 1};
inline constexpr engine::Vec4 kRed{0.90f, 0.22f, 0.28f, 1};
inline constexpr engine::Vec4 kPink{0.93f, 0.16f, 0.45f, 1};
inline constexpr engine::Vec4 kTeal{0.12f, 0.62f, 0.58f, 1};
inline constexpr engine::Vec4 kOrange{0.96f, 0.55f, 0.12f, 1};
inline constexpr engine::Vec4 kGold{1.0f, 0.82f, 0.20f, 1};
inline constexpr engine::Vec4 kGrey{0.40f, 0.42f, 0.50f, 1};
inline constexpr engine::Vec4 kDim{0.30f, 0.32f, 0.40f, 1};
}  // namespace palette

// The strip along the bottom of the screen that a banner ad covers while one shows: no button
// of the shell's screens goes there.
inline constexpr float kBannerHeight = 150.0f;

struct LabelDesc {
    std::string name = "Label";
    std::string text;
    engine::Vec2 at{0, 0};
    engine::Vec2 size{400, 100};
    float fontSize = 48;
    engine::Vec4 color = palette::kWhite;
    bool bold = false;
    engine::Vec2 anchor{0.5f, 0.5f};  // where `at` is measured from, in the parent (0..1)
    bool raycastTarget = false;       // labels let touches through unless asked
    float outline = 0;                // a dark outline this wide, for text over the 3D scene
};

struct ButtonDesc {
    std::string name = "Button";
    std::string caption;  // white and bold; none when empty
    engine::Vec2 at{0, 0};
    engine::Vec2 size{400, 140};
    engine::Vec4 color = palette::kGreen;
    float fontSize = 56;
    std::function<void()> onClick;
    engine::Vec2 anchor{0.5f, 0.5f};
};

// A stretched root element for a popup template.
engine::RectTransform& MakePopupRoot(engine::World& world, std::string name);
// A full-screen backdrop that also catches touches meant for what is below.
void MakeBackdrop(engine::World& world, engine::Transform& parent, float alpha);
// A panel with a light border; its transform is where the content goes.
engine::Transform& MakePanel(engine::World& world, engine::Transform& parent, engine::Vec2 at,
                             engine::Vec2 size);
engine::Text& MakeLabel(engine::World& world, engine::Transform& parent, LabelDesc desc);
engine::Button& MakeButton(engine::World& world, engine::Transform& parent, ButtonDesc desc);
// The "AD" corner badge of buttons that play a rewarded video.
void AddAdBadge(engine::World& world, engine::Button& button);

// A click action that calls `operation` on `target` while it still exists.
template <typename T>
std::function<void()> CallOn(T& target, void (T::*operation)()) {
    const engine::Ref<T> self(target);
    return [self, operation] {
        if (T* t = self.Get()) (t->*operation)();
    };
}

// Pulses its object's scale on real time (a hint that asks to be touched).
class Pulse : public engine::Behaviour {
  public:
    float amount = 0.12f;  // of the size, each way
    float speed = 5.0f;    // radians a second
    void Update() override;

  private:
    float clock_ = 0;
};

// Confetti that falls from above the top of its parent, sways and turns, on real time, for
// `seconds` (or for ever with `loop`); then its object hides. The children of its object are the
// pieces.
class ConfettiRain : public engine::Behaviour {
  public:
    float seconds = 2.5f;
    float fallSpeed = 900.0f;  // reference units a second
    bool loop = false;         // pieces that leave the bottom come back at the top, for ever
    void OnEnable() override;
    void Update() override;

  private:
    float clock_ = 0;
};

// A shower of `pieces` confetti in the palette's colours over the whole of `parent`, hidden
// until SetActive(true) starts it.
engine::GameObject& MakeConfetti(engine::World& world, engine::Transform& parent, int pieces = 40);

// Shows or hides an object behind a weak reference, if it is still there.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

}  // namespace game
