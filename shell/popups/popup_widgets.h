#pragma once
// Building blocks shared by the popup templates: the dimmed backdrop, the panel, labels,
// coloured buttons with an optional "AD" badge, and the sparkle effect of the season's end.
// Sizes are in reference units of the 1080x1920 screen.

#include <functional>
#include <string>

#include "common/ui_helpers.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game::popups {

inline const engine::Vec4 kWhite{1, 1, 1, 1};
inline const engine::Vec4 kPanel{0.14f, 0.16f, 0.26f, 0.97f};
inline const engine::Vec4 kGreen{0.18f, 0.72f, 0.38f, 1};
inline const engine::Vec4 kRed{0.90f, 0.22f, 0.28f, 1};
inline const engine::Vec4 kPink{0.93f, 0.16f, 0.45f, 1};
inline const engine::Vec4 kTeal{0.12f, 0.62f, 0.58f, 1};
inline const engine::Vec4 kOrange{0.96f, 0.55f, 0.12f, 1};
inline const engine::Vec4 kGold{1.0f, 0.82f, 0.20f, 1};
inline const engine::Vec4 kGrey{0.40f, 0.42f, 0.50f, 1};

// RectOf(part) is the game's one helper in common/ui_helpers.h.

// A stretched root element for a popup template.
engine::RectTransform& MakePopupRoot(engine::World& world, std::string name);
// A full-screen backdrop that also catches touches meant for the game below.
void MakeBackdrop(engine::World& world, engine::Transform& parent, float alpha);
engine::Transform& MakePanel(engine::World& world, engine::Transform& parent, engine::Vec2 at,
                             engine::Vec2 size);
engine::Text& MakeLabel(engine::World& world, std::string name, engine::Transform& parent,
                        std::string text, engine::Vec2 at, engine::Vec2 size, float fontSize,
                        engine::Vec4 color = kWhite, bool bold = false);
// A coloured button with a white bold caption; `onClick` is bound to its click.
engine::Button& MakeButton(engine::World& world, std::string name, engine::Transform& parent,
                           engine::Vec2 at, engine::Vec2 size, engine::Vec4 color,
                           std::string caption, float fontSize, std::function<void()> onClick);
// The "AD" corner badge of buttons that play a rewarded video.
void AddAdBadge(engine::World& world, engine::Button& button);

// Sparkles that pulse and turn on real time while their object is active (the season's
// fireworks). The children of its object are the sparkles.
class SparkleBurst : public engine::Behaviour {
  public:
    float speed = 3.0f;
    void Update() override;

  private:
    float clock_ = 0.0f;
};

}  // namespace game::popups
