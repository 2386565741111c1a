#pragma once
// The rating popup: asked once (opening it marks the rating as asked), five stars, and a confirm
// button that stores the rating and sends five-star raters to the store page.

#include <vector>

#include "shell/popups.h"

namespace game {

// One star of the rating popup.
class Card_Star : public engine::Behaviour {
  public:
    int idCard = 0;  // its index, set by the popup
    engine::Ref<engine::GameObject> obj_StarOn;
};

class Popup_Rate : public PopupBase {
  public:
    static constexpr int kStars = 5;

    int idStarRate = -1;  // stars chosen in this showing, -1 none
    engine::Ref<engine::GameObject> obj_BtnSureOn, obj_BtnSureOff;
    std::vector<engine::Ref<Card_Star>> listStar;

    void Show() override;
    void BtnStar(Card_Star& card);
    void BtnOk();
    void BtnClose();

  private:
    void ShowSure(bool active);
};

}  // namespace game
