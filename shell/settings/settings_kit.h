#pragma once
// Small helpers shared by the settings, rating and offer popups: the run-long services as these
// popups use them (each one optional, a missing one logged), and the building blocks of their
// layouts in reference units of the 1080x1920 screen.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game::settings {

inline const engine::Vec4 kWhite{1, 1, 1, 1};
inline const engine::Vec4 kPanel{0.14f, 0.16f, 0.26f, 0.97f};
inline const engine::Vec4 kGreen{0.18f, 0.72f, 0.38f, 1};
inline const engine::Vec4 kPink{0.93f, 0.16f, 0.45f, 1};
inline const engine::Vec4 kTeal{0.12f, 0.62f, 0.58f, 1};
inline const engine::Vec4 kOrange{0.96f, 0.55f, 0.12f, 1};
inline const engine::Vec4 kGold{1.0f, 0.82f, 0.20f, 1};
inline const engine::Vec4 kGrey{0.40f, 0.42f, 0.50f, 1};
inline const engine::Vec4 kDim{0.30f, 0.32f, 0.40f, 1};

// The shared click sound of the shell's buttons.
void PlayClick();
// Saves the record when there is a data manager.
void Save();
// Asks for a rewarded ad; `reward` runs only when the reward was earned. Without an ad manager
// nothing is earned.
void Rewarded(std::string_view placement, std::function<void()> reward);
// Whether the reward was granted without a real ad (the debug switch that skips ads).
bool RewardsWithoutAds();
// Whether a rewarded video can be shown now (or rewards are granted without one).
bool RewardedReady();
// Opens the game's store page through the platform; false when it could not be opened.
bool OpenStorePage(engine::Engine& engine);

// Shows or hides an object behind a weak reference, if it is still there.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
// A descendant of `root` by object name, depth first, inactive ones included.
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name);
// Reads a whole integer (surrounding spaces allowed); nothing for any other text.
bool ParseInt(std::string_view text, int& out);

// Layout pieces.
engine::RectTransform& RectOf(engine::Behaviour& part);
engine::RectTransform& MakePopupRoot(engine::World& world, std::string name);
void MakeBackdrop(engine::World& world, engine::Transform& parent, float alpha);
engine::Transform& MakePanel(engine::World& world, engine::Transform& parent, engine::Vec2 at,
                             engine::Vec2 size);
engine::Text& MakeLabel(engine::World& world, std::string name, engine::Transform& parent,
                        std::string text, engine::Vec2 at, engine::Vec2 size, float fontSize,
                        engine::Vec4 color = kWhite, bool bold = false);
engine::Button& MakeButton(engine::World& world, std::string name, engine::Transform& parent,
                           engine::Vec2 at, engine::Vec2 size, engine::Vec4 color,
                           std::string caption, float fontSize, std::function<void()> onClick);

// Binds a button to a popup operation through a weak reference.
template <typename P>
std::function<void()> Call(P& popup, void (P::*operation)()) {
    const engine::Ref<P> self(popup);
    return [self, operation] {
        if (P* p = self.Get()) (p->*operation)();
    };
}

}  // namespace game::settings
