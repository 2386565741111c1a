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
#include "shell/popups/popup_widgets.h"

namespace game::settings {

// The popups' colours and layout pieces (shell/popups/popup_widgets.h).
using popups::kGold;
using popups::kGreen;
using popups::kGrey;
using popups::kOrange;
using popups::kPanel;
using popups::kPink;
using popups::kTeal;
using popups::kWhite;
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
using popups::MakeBackdrop;
using popups::MakeButton;
using popups::MakeLabel;
using popups::MakePanel;
using popups::MakePopupRoot;

// Binds a button to a popup operation through a weak reference.
template <typename P>
std::function<void()> Call(P& popup, void (P::*operation)()) {
    const engine::Ref<P> self(popup);
    return [self, operation] {
        if (P* p = self.Get()) (p->*operation)();
    };
}

}  // namespace game::settings
