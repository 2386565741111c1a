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
class Image;
class SvgIcon;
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
inline constexpr engine::Vec4 kPanelEdge{0.36f, 0.40f, 0.62f, 1};
inline constexpr engine::Vec4 kInk{0.16f, 0.10f, 0.04f, 1};      // dark text on gold
inline constexpr engine::Vec4 kHud{0.06f, 0.08f, 0.18f, 0.72f};  // readouts over the 3D scene

// The opaque colour a translucent `top` makes over an opaque `under`: drawn in it, a shape
// that only ever lies over `under` looks the same and blends nothing.
constexpr engine::Vec4 MixedOver(engine::Vec4 top, engine::Vec4 under) {
    const float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
            top.b * a + under.b * (1 - a), 1};
}
}  // namespace palette

// The strip along the bottom of the screen that a banner ad covers while one shows: no button
// of the shell's screens goes there.
inline constexpr float kBannerHeight = 150.0f;

// The one look of a panel and of the two kinds of button, shared by every screen.
namespace look {
inline constexpr float kPanelRadius = 44;
inline constexpr float kButtonRadius = 34;
inline constexpr float kPrimaryLip = 14;  // the raised rim under a primary button
inline constexpr float kTextOutline = 3;  // captions on buttons
inline constexpr float kHudOutline = 4;   // head-up text standing on the 3D scene
inline constexpr float kHudPadding = 30;  // between a head-up pill's end and its text
}  // namespace look

// One primary button per screen carries the main action (raised, bright, a lip under it); the
// others are secondary (flatter, no lip).
enum class ButtonStyle { Primary, Secondary };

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
    std::string icon;  // an icon of the set left of the caption (alone: centred); none when empty
    ButtonStyle style = ButtonStyle::Secondary;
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
// An icon of the game's SVG set (assets/icons/<name>.svg), square, `size` reference units wide.
engine::SvgIcon& MakeIcon(engine::World& world, engine::Transform& parent, std::string name,
                          engine::Vec2 at, float size);
// The rounded look of a kit panel or button on an image that is already there.
void StylePanel(engine::Image& image);
void StyleButton(engine::Image& image, ButtonStyle style);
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

// Squeezes its button while the finger is on it and springs back past full size when it lifts
// (a small punch), on real time.
class PressPunch : public engine::Behaviour {
  public:
    float pressedScale = 0.92f;
    float stiffness = 420.0f;  // of the spring, per second squared
    float damping = 16.0f;     // per second
    void Update() override;
    float scale() const { return scale_; }

  private:
    float scale_ = 1, velocity_ = 0;
};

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

// --- juice: short tweens on real time, each tied to its object's life.
// Rolls the number shown by `label` from `from` to `to` over `seconds`, then punches its scale.
void RollNumber(engine::Text& label, int from, int to, float seconds = 0.8f);
// `count` coins fly inside `layer` (a stretched element) from `from` to `to` (positions from the
// layer's centre), one after another, and vanish on arrival; `landed` runs when the first lands.
void FlyCoins(engine::World& world, engine::Transform& layer, engine::Vec2 from, engine::Vec2 to,
              int count, std::function<void()> landed = {});
// Shakes an element side to side, dying away over `seconds`, and puts it back where it was.
void Shake(engine::RectTransform& rect, float strength = 28.0f, float seconds = 0.45f);
// A quick pop of the scale (a win title landing).
void Punch(engine::Transform& transform, float amount = 0.25f, float seconds = 0.5f);

// --- the head-up look: readouts and signs over the 3D scene of a mini-game.
// Gives a flat slab the head-up look: rounded ends (half its height; a tall box the panels'
// corners; or `radius`), a soft drop shadow and a top-lit shade; its colour stays, so a sign
// keeps its meaning.
void StyleHudPanel(engine::Image& image, float radius = 0);
// A dark outline round text that stands on the 3D scene, so it reads over any ground.
void StyleHudText(engine::Text& text, float width = look::kHudOutline);

struct HudPanelDesc {
    std::string name = "HudPanel";
    engine::Vec2 at{0, 0};
    engine::Vec2 size{400, 100};
    engine::Vec4 color = palette::kHud;
    engine::Vec2 anchor{0.5f, 1.0f};  // head-up readouts hang from the top by default
    float radius = 0;                 // 0: a pill
};
// A head-up pill (StyleHudPanel) that lets touches through.
engine::Image& MakeHudPanel(engine::World& world, engine::Transform& parent, HudPanelDesc desc);

// Where a head-up pill and its icon go so that they fit a text: the text stays where it is and
// the pill grows to the left for the icon.
struct HudFit {
    engine::Vec2 centre;  // of the pill, in the text's frame (same anchors)
    engine::Vec2 size;
    float iconX = 0;  // the icon's centre from the pill's centre
    float iconSize = 0;
};
HudFit FitHudBacking(engine::Vec2 textAt, float textWidth, float height, bool icon,
                     float padding = look::kHudPadding);

// A pill behind a head-up text that keeps fitting it: it takes the text's place, its width
// (measured again only when the text's length or size changes, so a running clock costs
// nothing) and its visibility, with an optional icon left of the text. It must be drawn before
// the text: make it first, under the same parent.
class HudBacking : public engine::Behaviour {
  public:
    void Follow(engine::Text& text, engine::SvgIcon* icon);
    engine::Text* followed() const { return text_.Get(); }
    // Fits the pill to the text now (also done every LateUpdate).
    void Fit();
    void LateUpdate() override;

  private:
    engine::Ref<engine::Text> text_;
    engine::Ref<engine::SvgIcon> icon_;
    engine::Ref<engine::Image> image_;  // the pill, found once in Follow
    engine::Ref<engine::RectTransform> rect_;
    std::size_t measuredLength_ = 0;
    float measuredSize_ = -1, measuredWidth_ = 0;
};
// Makes a HudBacking for `text` under the text's parent, drawn just before it; `icon` names an
// icon of the set ("clock", "crown", ...) or none when empty.
HudBacking& MakeHudBacking(engine::World& world, engine::Text& text, std::string icon = {});

// A warning frame: four bars of `thickness` units round the screen, on an element stretched over
// `parent` (shown as it is made; hide it until the warning is due).
engine::RectTransform& MakeScreenEdgeFrame(engine::World& world, engine::Transform& parent,
                                           std::string name, float thickness, engine::Vec4 colour);

// Shows or hides an object behind a weak reference, if it is still there.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

}  // namespace game
