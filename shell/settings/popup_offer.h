#pragma once
// The VIP offer: the hair skin that the last completed season selected (GameSave::idOffer),
// owned for good for one rewarded ad.

#include <functional>

#include "platform/core/coroutine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/popups.h"

namespace game {

class Popup_Offer : public PopupBase {
  public:
    static constexpr const char* kPlacement = "OfferSkin_VideoAds";
    static constexpr const char* kRewardEvent = "Offer_Skin_WinAll";
    static constexpr float kLoseItDelay = 2.0f;    // game seconds before the decline button shows
    static constexpr float kReadyInterval = 1.0f;  // game seconds between ad-button refreshes

    int idCharSkin = -1;
    engine::Ref<engine::Image> img_Skin;
    engine::Ref<engine::Text> txt_SkinName;
    engine::Ref<engine::GameObject> obj_BtnLoseIt, obj_BtnVideoAds;
    // The ad button's look when a rewarded video is ready or not.
    engine::Vec4 sprite_BtnOn{0.18f, 0.72f, 0.38f, 1}, sprite_BtnOff{0.40f, 0.42f, 0.50f, 1};
    engine::Ref<engine::Image> img_BtnVideoAds;
    engine::Ref<engine::Text> txt_Cost;

    void Show() override;
    void BtnVideoAds_Unlock();
    void BtnClose();

    // Grants the offered hair skin `idHair`: owned for good, worn (the scene's player figure
    // re-dressed at once), offer cleared, reported.
    // Runs on an earned reward, after the popup has closed.
    static void GrantOffer(int idHair, bool adWatched);

  private:
    engine::Routine RefreshAdButton();
    engine::Routine ShowLoseItLater();
    bool Offerable() const;
};

}  // namespace game
