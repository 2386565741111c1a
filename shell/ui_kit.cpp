/*
 * Builds interface elements in code and animates them. The builders create an object through the
 * UI factory, then set its rect and the rounded-box look of its image, and the larger ones are put
 * together from the smaller. Motion comes in two forms: behaviours that work out their state every
 * frame on unscaled time, and tweens that are linked to their object and reach it through a weak
 * Ref, so that an element destroyed halfway is simply passed over. Head-up pills combine both
 * sides: MakeHudBacking builds the pill, Follow ties it to a text, and Fit then runs again in
 * every LateUpdate.
 */
#include "shell/ui_kit.h"

#include "common/ui_helpers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/anim/tween.h"
#include "platform/anim/tween_manager.h"
#include "platform/anim/tween_transform.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/svg_raster.h"
#include "platform/render/text_layout.h"
#include "platform/storage/asset_folder.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/svg_icon.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace game {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec3;

// The root is made without a parent; whoever calls this decides where it hangs.
engine::RectTransform& MakePopupRoot(engine::World& world, std::string name) {
    engine::GameObject& root = world.CreateObject(std::move(name));
    engine::RectTransform& rect = root.AddComponent<engine::RectTransform>();
    rect.Stretch();
    return rect;
}

void MakeBackdrop(engine::World& world, engine::Transform& parent, float alpha) {
    engine::Image& dim =
        ui::CreateImage(world, "Backdrop", parent, {0, 0}, {0, 0}, {0, 0, 0, alpha});
    RectOf(dim).Stretch();
}

void StylePanel(engine::Image& image) {
    image.box.radius = look::kPanelRadius;
    image.box.gradient = 0.28f;
    image.box.shadow = 34;
    image.box.shadowOffset = {0, -18};
    image.box.shadowAlpha = 0.5f;
}

// Both branches set the same fields, the zero lip included, so an image can be changed from one
// style to the other without keeping a trace of the first.
void StyleButton(engine::Image& image, ButtonStyle style) {
    image.box.radius = look::kButtonRadius;
    image.box.gradient = 0.22f;
    if (style == ButtonStyle::Primary) {
        image.box.lip = look::kPrimaryLip;
        image.box.shadow = 18;
        image.box.shadowOffset = {0, -12};
        image.box.shadowAlpha = 0.4f;
    } else {
        image.box.lip = 0;
        image.box.shadow = 10;
        image.box.shadowOffset = {0, -6};
        image.box.shadowAlpha = 0.28f;
    }
}

engine::Transform& MakePanel(engine::World& world, engine::Transform& parent, Vec2 at, Vec2 size) {
    // A lighter rim round the panel, then the panel itself over it.
    engine::Image& border =
        ui::CreateImage(world, "PanelBorder", parent, at, size + Vec2{16, 16}, palette::kPanelEdge);
    // The rim is decoration only and must not take touches.
    border.raycastTarget = false;
    StylePanel(border);
    // The rim is 16 units larger than the panel, 8 on each side, so its corners need 8 more as
    // well: 44 + 8 = 52 keeps both curves concentric and the rim equally wide all the way round.
    border.box.radius += 8;
    border.box.hollow = true;  // its middle is exactly the panel's, drawn opaque over it
    // The panel lies wholly on the rim's opaque middle, so its slight translucency shows only
    // the rim: drawn opaque in the colour that mix makes, it looks the same and hides the rim's
    // middle, which is then left out.
    engine::Image& panel = ui::CreateImage(
        world, "Panel", parent, at, size, palette::MixedOver(palette::kPanel, palette::kPanelEdge));
    // StylePanel is not used here because the drop shadow already comes from the rim; a second one
    // would fall on the rim itself.
    panel.box.radius = look::kPanelRadius;
    panel.box.gradient = 0.3f;
    return panel.transform();
}

engine::SvgIcon& MakeIcon(engine::World& world, engine::Transform& parent, std::string name,
                          Vec2 at, float size) {
    engine::IconLibrary& library = engine::IconLibrary::Get();
    // The first icon made sets the folder; a folder chosen earlier is left alone.
    if (library.folder().empty()) library.SetFolder(engine::AssetPath("icons"));
    engine::RectTransform& rect =
        ui::CreateElement(world, "Icon_" + name, parent, at, {size, size});
    engine::SvgIcon& icon = rect.gameObject().AddComponent<engine::SvgIcon>();
    // Moved only now, since the object's name above is also built from it.
    icon.icon = std::move(name);
    return icon;
}

engine::Text& MakeLabel(engine::World& world, engine::Transform& parent, LabelDesc desc) {
    engine::Text& label = ui::CreateText(world, std::move(desc.name), parent, std::move(desc.text));
    engine::RectTransform& rect = RectOf(label);
    // Both anchors sit on one point, which makes sizeDelta the label's real size and lets the
    // position count from that point.
    rect.anchorMin = rect.anchorMax = desc.anchor;
    rect.sizeDelta = desc.size;
    rect.anchoredPosition = desc.at;
    label.fontSize = desc.fontSize;
    label.color = desc.color;
    label.bold = desc.bold;
    label.raycastTarget = desc.raycastTarget;
    label.outlineWidth = desc.outline;
    return label;
}

// Builds the button in layers: the coloured image, then the icon, the caption, the press animation
// and the click action. The description is taken by value and its strings are moved out one by
// one, so each field has to be read before the step that moves it.
engine::Button& MakeButton(engine::World& world, engine::Transform& parent, ButtonDesc desc) {
    engine::Button& button =
        ui::CreateButton(world, std::move(desc.name), parent, desc.at, desc.size);
    RectOf(button).SetAnchors(desc.anchor, desc.anchor);
    if (auto* image = button.GetComponent<engine::Image>()) {
        image->color = desc.color;
        StyleButton(*image, desc.style);
    }
    // A caption with an icon: the icon sits left of the text, the pair centred together.
    const float iconSize = std::min(desc.size.y * 0.62f, desc.fontSize * 1.35f);
    float textShift = 0;
    if (!desc.icon.empty()) {
        // Has to be worked out while the caption is still there, as it is moved into the label
        // further down.
        const bool alone = desc.caption.empty();
        const float iconSide = alone ? desc.size.y * 0.62f : iconSize;
        // The caption's width is an estimate from its length, not a measurement. For "BANNER" at
        // font size 60 on a button 160 high, the width is 6 * 60 * 0.72 = 259.2 and the icon side
        // min(99.2, 81) = 81, so the icon's centre lands at -129.6 and the text moves right by
        // 40.5 + 8 = 48.5.
        const float width = desc.caption.size() * desc.fontSize * 0.72f;
        const float x = alone ? 0.0f : -(width + iconSide) * 0.5f + iconSide * 0.5f;
        MakeIcon(world, button.transform(), std::move(desc.icon), {x, 0}, iconSide);
        if (!alone) textShift = iconSide * 0.5f + 8;
    }
    if (!desc.caption.empty()) {
        engine::Text& label =
            ui::CreateText(world, "Label", button.transform(), std::move(desc.caption));
        label.fontSize = desc.fontSize;
        label.bold = true;
        label.color = palette::kWhite;
        // Touches on the caption have to reach the button beneath it.
        label.raycastTarget = false;
        label.outlineWidth = look::kTextOutline;
        label.outlineColor = {0, 0, 0, 0.35f};
        RectOf(label).anchoredPosition = {textShift, 0};
    }
    button.gameObject().AddComponent<PressPunch>();
    // A button without an action gets no listener, because calling an empty std::function throws.
    if (desc.onClick) button.onClick.AddListener(std::move(desc.onClick));
    return button;
}

// Hangs the badge on the button's top right corner, a little past the edges. On a 700x160 button
// its centre is {310, 70}, so it reaches 22 units beyond the right edge and 20 above the top. The
// place comes from sizeDelta, so the button needs its final size first, and point anchors such as
// MakeButton gives it.
void AddAdBadge(engine::World& world, engine::Button& button) {
    const Vec2 size = RectOf(button).sizeDelta;
    engine::Image& badge =
        ui::CreateImage(world, "AdBadge", button.transform(),
                        {size.x * 0.5f - 40.0f, size.y * 0.5f - 10.0f}, {124, 60}, palette::kGold);
    badge.raycastTarget = false;
    badge.box.radius = 22;
    badge.box.gradient = 0.18f;
    badge.box.shadow = 8;
    badge.box.shadowOffset = {0, -4};
    MakeIcon(world, badge.transform(), "video", {-30, 0}, 44).color = palette::kInk;
    engine::Text& ad = ui::CreateText(world, "Label", badge.transform(), "AD");
    RectOf(ad).anchoredPosition = {22, 0};
    ad.fontSize = 36;
    ad.bold = true;
    ad.color = palette::kInk;
}

void PressPunch::Update() {
    const auto* button = GetComponent<engine::Button>();
    const float target = button && button->isPressed() ? pressedScale : 1.0f;
    // At rest means close to the target and almost still; testing the distance alone would stop
    // the spring as it swings through the target and lose the overshoot.
    if (std::abs(scale_ - target) < 1e-3f && std::abs(velocity_) < 1e-3f) {
        // Snaps onto the target once and from then on leaves the transform alone, so that a
        // resting button's scale can be driven by something else, such as Punch.
        if (scale_ != target) {
            scale_ = target;
            transform().SetLocalScale({scale_, scale_, 1});
        }
        return;
    }
    // A damped spring towards the target: it overshoots a little on release (the punch).
    const float dt = std::min(static_cast<float>(engine::Time::unscaledDeltaTime()), 1.0f / 30);
    // Velocity is updated first and the scale then uses the new value. Capping the step at 1/30 s
    // keeps the spring stable on a slow frame: with the default values, a first step of 0.2 s
    // after a press would throw the scale from 1 to -0.344, while a capped one gives a velocity of
    // 420 * -0.08 / 30 = -1.12 and a scale of about 0.963.
    velocity_ += (stiffness * (target - scale_) - damping * velocity_) * dt;
    scale_ += velocity_ * dt;
    transform().SetLocalScale({scale_, scale_, 1});
}

void Pulse::Update() {
    // The clock holds the phase in radians, with the speed already multiplied in, so changing the
    // speed midway does not make the scale jump. At the default 5 a full pulse takes about 1.26 s.
    clock_ += static_cast<float>(engine::Time::unscaledDeltaTime()) * speed;
    const float scale = 1.0f + amount * std::sin(clock_);
    // Written every frame, so nothing else can hold a scale on this object while the pulse runs.
    transform().SetLocalScale({scale, scale, 1});
}

void ConfettiRain::OnEnable() {
    // Each time the object is shown the shower starts again from above the top.
    clock_ = 0;
}

// Every position is worked out from the piece's index and the clock alone. Nothing is stored per
// piece and no random numbers are used, so each shower looks the same and a reset of the clock is
// a complete restart.
void ConfettiRain::Update() {
    clock_ += static_cast<float>(engine::Time::unscaledDeltaTime());
    if (!loop && clock_ > seconds) {
        gameObject().SetActive(false);
        return;
    }
    const auto& pieces = transform().children();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::RectTransform* rect = GetRectTransform(pieces[i]->gameObject());
        if (rect == nullptr) continue;
        // Each piece starts at its own height above the top and falls at its own pace.
        const float k = static_cast<float>(i);
        // The remainders scatter the pieces without a visible pattern: starts lie from 1100 to
        // 1736, paces from 0.75 to 1.2 times fallSpeed, columns from -500 to 500. Piece 3 starts
        // at 1100 + 53 * 8 = 1524 and falls at 900 * 1.2 = 1080 a second, so after one second it
        // is at height 444.
        const float start = 1100.0f + 53.0f * std::fmod(k * 7.0f, 13.0f);
        const float pace = fallSpeed * (0.75f + 0.05f * std::fmod(k * 3.0f, 10.0f));
        const float column = -500.0f + 1000.0f * std::fmod(k * 0.618f, 1.0f);
        float fallen = pace * clock_;
        // A looping piece starts again above the top once it is below the bottom.
        if (loop) fallen = std::fmod(fallen, start + 1100.0f);
        // In a loop the fallen distance wraps at start + 1100, so the height runs from start down
        // to -1100 and then jumps back up. The index added to the sine keeps the pieces from
        // swaying in step.
        rect->anchoredPosition = {column + 40.0f * std::sin(clock_ * 3.0f + k), start - fallen};
        pieces[i]->SetLocalEulerAngles({0, 0, std::fmod(clock_ * 360.0f + k * 40.0f, 360.0f)});
    }
}

engine::GameObject& MakeConfetti(engine::World& world, engine::Transform& parent, int pieces) {
    engine::RectTransform& root = ui::CreateElement(world, "Confetti", parent);
    root.Stretch();
    const engine::Vec4 colours[] = {palette::kPink,  palette::kGold,   palette::kTeal,
                                    palette::kGreen, palette::kOrange, palette::kWhite};
    // The pieces wait at height 2000, above the 1920 high screen, until the first Update places
    // them.
    for (int i = 0; i < pieces; ++i) {
        // With six colours in turn and every third piece upright, the pink and green pieces are
        // the upright ones.
        const Vec2 size = i % 3 == 0 ? Vec2{22, 34} : Vec2{28, 18};
        engine::Image& piece = ui::CreateImage(world, "Piece", root.transform(), {0, 2000}, size,
                                               colours[static_cast<std::size_t>(i) % 6]);
        piece.raycastTarget = false;
    }
    root.gameObject().AddComponent<ConfettiRain>();
    // Hidden only after the component is added; showing the object later resets the clock through
    // OnEnable.
    root.gameObject().SetActive(false);
    return root.gameObject();
}

void RollNumber(engine::Text& label, int from, int to, float seconds) {
    const engine::Ref<engine::Text> ref(label);
    label.text = std::to_string(from);
    engine::TweenManager::Current().KillTweensOf(&label);  // a new roll replaces the last one
    // SetTarget(&label) further down gives the tween the key that KillTweensOf looks for above;
    // without it a second roll would run against the first and both would write the text.
    engine::Tween::To([from] { return static_cast<float>(from); },
                      [ref](float v) {
                          if (engine::Text* t = ref.Get()) t->text = std::to_string(std::lround(v));
                      },
                      static_cast<float>(to), seconds)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(true)
        .SetTarget(&label)
        .SetLink(label.gameObject().Id())
        .OnComplete([ref, to] {
            if (engine::Text* t = ref.Get()) {
                // Written from the integer and not from the tween's float, which holds whole
                // numbers exactly only up to 16777216.
                t->text = std::to_string(to);
                Punch(t->transform(), 0.2f, 0.35f);
            }
        });
}

void FlyCoins(engine::World& world, engine::Transform& layer, Vec2 from, Vec2 to, int count,
              std::function<void()> landed) {
    // One callback is shared by all the coins, so whichever lands first can take it, even if an
    // earlier coin was destroyed on the way. With a count of zero no coin is made and the callback
    // does not run.
    auto first = std::make_shared<std::function<void()>>(std::move(landed));
    for (int i = 0; i < count; ++i) {
        // A loose handful: each coin starts a little off the centre and leaves in turn.
        const float k = static_cast<float>(i);
        const Vec2 start = from + Vec2{90.0f * std::sin(k * 2.4f), 70.0f * std::cos(k * 1.7f)};
        engine::SvgIcon& coin = MakeIcon(world, layer, "coin", start, 84);
        engine::RectTransform& rect = RectOf(coin);
        const engine::Ref<engine::GameObject> object(coin.gameObject());
        // Coin k sets off after 0.05 * k seconds and flies for 0.55, so the last of ten arrives
        // after 0.45 + 0.55 = 1 second.
        engine::Tween::To([start] { return start; },
                          [r = engine::Ref<engine::RectTransform>(rect)](Vec2 p) {
                              if (engine::RectTransform* t = r.Get()) t->anchoredPosition = p;
                          },
                          to, 0.55f)
            .SetEase(engine::Ease::InBack)
            .SetDelay(0.05f * k)
            .SetUpdate(true)
            .SetLink(coin.gameObject().Id())
            .OnComplete([object, first] {
                if (engine::GameObject* o = object.Get()) o->world().Destroy(*o);
                if (*first) {
                    // Taken out and cleared before the call, so that the coins still in flight
                    // find it empty and it runs only once. The explicit nullptr matters because a
                    // moved-from std::function is not guaranteed to be empty.
                    auto call = std::move(*first);
                    *first = nullptr;
                    call();
                }
            });
    }
}

void Shake(engine::RectTransform& rect, float strength, float seconds) {
    // The element must be at its resting place when this is called: every step is an offset from
    // this position, and the end puts the element back on it.
    const Vec2 home = rect.anchoredPosition;
    const engine::Ref<engine::RectTransform> ref(rect);
    engine::Tween::To([] { return 0.0f; },
                      [ref, home, strength](float t) {
                          engine::RectTransform* r = ref.Get();
                          if (r == nullptr) return;
                          // Six swings that die away to nothing at the end.
                          const float swing = std::sin(t * 6.0f * 6.2831853f) * (1.0f - t);
                          // The first peak comes at t = 1/24, where the sine is 1 and the fade
                          // 23/24, so the default strength of 28 moves the element by about 26.8
                          // units. The whole position is written, so other movement of the element
                          // is overridden during the shake.
                          r->anchoredPosition = home + Vec2{strength * swing, 0};
                      },
                      1.0f, seconds)
        .SetUpdate(true)
        .SetLink(rect.gameObject().Id())
        .OnComplete([ref, home] {
            if (engine::RectTransform* r = ref.Get()) r->anchoredPosition = home;
        });
}

void Punch(engine::Transform& transform, float amount, float seconds) {
    // The depth gets no punch, as the element is flat.
    engine::DOPunchScale(transform, engine::Vec3{amount, amount, 0}, seconds, 6, 0.6f)
        .SetUpdate(true)
        .SetLink(transform.gameObject().Id());
}

void StyleHudPanel(engine::Image& image, float radius) {
    const float height =
        GetRectTransform(image.gameObject()) != nullptr ? RectOf(image).sizeDelta.y : 0.0f;
    // Readouts and signs are pills; a tall box (a tutorial card) gets the panels' corners.
    const float pill = height <= 160.0f ? std::max(12.0f, height * 0.5f) : look::kPanelRadius;
    // A radius above zero wins over the computed one. Otherwise a box 100 high gets 50, one 160
    // high still gets 80, and anything taller drops to the panel's 44. The floor of 12 also serves
    // an image without a rect or with a sizeDelta height of 0, as a stretched one may have.
    image.box.radius = radius > 0 ? radius : pill;
    image.box.gradient = 0.32f;
    image.box.shadow = 16;
    image.box.shadowOffset = {0, -8};
    image.box.shadowAlpha = 0.32f;
    image.box.lip = 0;
    // Painted every frame of a mini-game: as plain triangles, which batch with the rest.
    image.box.geometric = true;
}

void StyleHudText(engine::Text& text, float width) {
    text.outlineWidth = width;
    text.outlineColor = {0.03f, 0.03f, 0.07f, 0.78f};
}

engine::Image& MakeHudPanel(engine::World& world, engine::Transform& parent, HudPanelDesc desc) {
    engine::Image& image =
        ui::CreateImage(world, std::move(desc.name), parent, desc.at, desc.size, desc.color);
    RectOf(image).SetAnchors(desc.anchor, desc.anchor);
    // Set once more now that the anchors it counts from are in place.
    RectOf(image).anchoredPosition = desc.at;
    image.raycastTarget = false;
    StyleHudPanel(image, desc.radius);
    return image;
}

// Takes the text as centred on textAt and keeps equal padding at both ends. For a text 200 wide at
// {0, 0}, height 100, an icon and padding 30: the icon is 72 and the gap 12, so the pill is 200 +
// 60 + 84 = 344 wide with its centre at -42, and iconX is -172 + 30 + 36 = -106. The right end is
// then at 130, 30 past the text, and the icon stops 12 short of it.
HudFit FitHudBacking(Vec2 textAt, float textWidth, float height, bool icon, float padding) {
    HudFit fit;
    fit.iconSize = icon ? height * 0.72f : 0.0f;
    const float gap = icon ? height * 0.12f : 0.0f;
    const float extra = fit.iconSize + gap;  // room left of the text for the icon
    // A negative width counts as zero, so the pill never gets narrower than its padding and icon.
    fit.size = {std::max(textWidth, 0.0f) + 2.0f * padding + extra, height};
    fit.centre = {textAt.x - extra * 0.5f, textAt.y};
    fit.iconX = -fit.size.x * 0.5f + padding + fit.iconSize * 0.5f;
    return fit;
}

engine::RectTransform& MakeScreenEdgeFrame(engine::World& world, engine::Transform& parent,
                                           std::string name, float thickness, engine::Vec4 colour) {
    engine::RectTransform& frame = ui::CreateElement(world, std::move(name), parent);
    frame.Stretch();
    struct Edge {
        Vec2 anchorMin, anchorMax, size;
    };
    // Bottom, top, left and right. Along the side that its anchors span a bar has size 0, which
    // adds nothing to the span and so covers the full length; the thickness goes on the other
    // axis.
    const Edge edges[] = {{{0, 0}, {1, 0}, {0, thickness}},
                          {{0, 1}, {1, 1}, {0, thickness}},
                          {{0, 0}, {0, 1}, {thickness, 0}},
                          {{1, 0}, {1, 1}, {thickness, 0}}};
    for (const Edge& e : edges) {
        engine::Image& bar =
            ui::CreateImage(world, "Edge", frame.transform(), {0, 0}, {0, 0}, colour);
        bar.raycastTarget = false;
        RectOf(bar).SetAnchors(e.anchorMin, e.anchorMax);
        RectOf(bar).sizeDelta = e.size;
        RectOf(bar).anchoredPosition = {0, 0};
    }
    return frame;
}

// Can be called again to move the pill to another text. It belongs on the object that carries the
// pill's image and rect, which are looked up here once so that Fit need not search for them every
// frame.
void HudBacking::Follow(engine::Text& text, engine::SvgIcon* icon) {
    text_ = engine::Ref<engine::Text>(text);
    icon_ = icon ? engine::Ref<engine::SvgIcon>(*icon) : engine::Ref<engine::SvgIcon>();
    auto* image = GetComponent<engine::Image>();
    engine::RectTransform* rect = GetRectTransform(gameObject());
    image_ = image ? engine::Ref<engine::Image>(*image) : engine::Ref<engine::Image>();
    rect_ = rect ? engine::Ref<engine::RectTransform>(*rect) : engine::Ref<engine::RectTransform>();
    // No font size matches -1, so the next Fit has to measure; otherwise a new text of the same
    // length and size would inherit the old one's width.
    measuredSize_ = -1;
    // Fitted at once, so that the pill is right before its first LateUpdate.
    Fit();
}

void HudBacking::Fit() {
    engine::Text* text = text_.Get();
    engine::Image* image = image_.Get();
    engine::RectTransform* rect = rect_.Get();
    if (image == nullptr || rect == nullptr) return;
    engine::SvgIcon* icon = icon_.Get();
    const bool shown = text != nullptr && text->gameObject().activeInHierarchy() &&
                       text->enabled() && !text->text.empty();
    // Only the image and the icon are switched off, not the object, so that LateUpdate keeps
    // running and can bring them back. A text that has been destroyed counts as hidden too.
    if (image->enabled() != shown) image->SetEnabled(shown);
    if (icon != nullptr && icon->enabled() != shown) icon->SetEnabled(shown);
    // From here on the text is known to exist and to have something to show.
    if (!shown) return;
    // Digits are all as wide, so a clock that counts keeps its measure.
    if (text->text.size() != measuredLength_ || text->fontSize != measuredSize_) {
        engine::TextStyle style;
        style.size = text->fontSize;
        style.bold = text->bold;
        style.wrap = false;
        measuredWidth_ = engine::MeasureTextOrEstimate(text->text, style, 0).x;
        measuredLength_ = text->text.size();
        measuredSize_ = text->fontSize;
    }
    const engine::RectTransform& at = RectOf(*text);
    // A text stretched over its parent has its middle at the middle of its anchors; the pill
    // hangs from that point (a stretched pill would take the parent's size on top of its own).
    const bool stretchedY = at.anchorMin.y != at.anchorMax.y;
    // On a stretched text sizeDelta.y is only a difference from the parent's height, so the line
    // height is taken from the font: size 48 gives 64.8. A text with its own box uses the smaller
    // of the two, so a box 50 high gives a pill of 50.
    const float height =
        stretchedY ? text->fontSize * 1.35f : std::min(at.sizeDelta.y, text->fontSize * 1.35f);
    const HudFit fit = FitHudBacking(at.anchoredPosition, measuredWidth_, height, icon != nullptr);
    // The middle of the text's anchors, the point its own position counts from: anchors {0, 0} to
    // {1, 1} give {0.5, 0.5}. The centred pivot goes with it, because fit.centre is the pill's
    // middle.
    rect->anchorMin = rect->anchorMax = (at.anchorMin + at.anchorMax) * 0.5f;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = fit.centre;
    rect->sizeDelta = fit.size;
    // Follows the height on every fit, so the ends stay round when the font size changes.
    image->box.radius = fit.size.y * 0.5f;
    if (icon != nullptr) {
        engine::RectTransform& iconRect = RectOf(*icon);
        // The icon is a child of the pill, so its place counts from the pill's centre and not from
        // the text.
        iconRect.anchoredPosition = {fit.iconX, 0};
        iconRect.sizeDelta = {fit.iconSize, fit.iconSize};
    }
}

void HudBacking::LateUpdate() {
    // Runs after the frame's Update calls, so a text changed there is fitted in the same frame.
    Fit();
}

// The text must already have a parent, as the pill is made its sibling.
HudBacking& MakeHudBacking(engine::World& world, engine::Text& text, std::string icon) {
    engine::Transform* parent = text.transform().parent();
    engine::Image& pill = MakeHudPanel(world, *parent, {.name = text.gameObject().name() + "Back"});
    // Just before the text, so that the text is painted over it.
    pill.transform().SetSiblingIndex(text.transform().GetSiblingIndex());
    engine::SvgIcon* mark = nullptr;
    // The position and the size of 60 are only placeholders: Fit sets both as soon as the text is
    // shown.
    if (!icon.empty()) mark = &MakeIcon(world, pill.transform(), std::move(icon), {0, 0}, 60);
    HudBacking& backing = pill.gameObject().AddComponent<HudBacking>();
    backing.Follow(text, mark);
    return backing;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace game
