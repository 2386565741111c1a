#include "minigames/team_up/team_up_form.h"

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

constexpr float kBannerSpeed = 2600.0f;  // reference pixels per second

}  // namespace

void TeamUpGamePlayForm::Update() {
    Form_GamePlay::Update();
    // The wave banner drops in ("Popup_Down") and goes back up ("Popup_Up").
    if (engine::RectTransform* banner = wavePopup.Get()) {
        const float want = bannerDown ? bannerShownY : bannerHiddenY;
        if (banner->anchoredPosition.y != want) {
            banner->anchoredPosition.y = engine::MoveTowards(
                banner->anchoredPosition.y, want, kBannerSpeed * engine::Time::unscaledDeltaTime());
        }
    }
}

}  // namespace game
