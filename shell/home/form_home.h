#pragma once
// The home screen's form: level, day and season counters, the gold and piggy-bank balances,
// the player's character among AI contestants, and the Play, skin, settings, level map and
// offer buttons. It is filled from the save record each time the home scene opens.

#include <vector>

#include "platform/ui/text.h"
#include "shell/form_base.h"
#include "shell/home/piggy_bank.h"
#include "ui/my_slider.h"

namespace game {

class Form_Home : public FormBase {
  public:
    static constexpr float kCoinInterval = 0.12f;

    int AIPlayer_Show = 0;
    int piggyBank_Case = 0;
    engine::Ref<engine::GameObject> obj_Gold;
    engine::Ref<engine::Text> txt_Gold, txt_Level, txt_Day, txt_Season, txt_PiggyBank, txt_Offer;
    engine::Ref<engine::GameObject> obj_BtnSkin, obj_BtnOffer;
    engine::Ref<PiggyBankControl> piggyBankControl;
    engine::Ref<engine::GameObject> myPlayerHome;
    engine::Ref<engine::GameObject> camFollower;
    std::vector<engine::Ref<engine::GameObject>> listAIPlayer;
    engine::Ref<engine::GameObject> fakeLoading;
    // The day and level heading, and the buttons along the bottom: hidden while the skin popup
    // shows the figure, which stands where they are.
    engine::Ref<engine::GameObject> obj_Heading, obj_BottomButtons;

    // AI contestants shown for a level: all at level 0, then 2 fewer per level up to level 4
    // (never below 3), and 1 from level 5 on.
    static int AIPlayerCount(int level, int listLength);
    // Piggy-bank coins that should lie in the jar: one per full kMoneyPerCoin of the balance,
    // up to what the jar holds. The balance itself grows by the rules (10 a win); a coin per 5
    // lets a season of nine wins show 18 coins instead of none.
    static constexpr int kMoneyPerCoin = 5;
    static constexpr int kJarCoins = 60;
    static int CoinsDue(int piggyBank);
    // How full the jar looks, 0..1.
    static float JarFill(int piggyBank);
    // The jar's gauge: a fill bar with a dial that turns as the jar fills.
    engine::Ref<MySlider> piggyGauge;
    // The offer button's caption.
    static std::string OfferCaption(int victoryAllCount);

    void Show() override;
    void Btn_Play();
    void Btn_Skin();
    void Btn_Settings();
    void Btn_Offer();
    void Btn_Levels();

    void Start() override;
    void OnDestroy() override;

    // Clears the heading and the bottom buttons from the figure (true) or brings them back.
    void SetSkinView(bool open);

  private:
    void ShowPiggyBank(int level, int piggyBank);
    void ShowOffer();
    void PlayClick();
    // A rise of the balance: coins fly to the counter and it rolls up; a fall shows at once.
    void ShowGold(int gold);
    bool ownsGoldHook_ = false;
    int shownGold_ = -1;
};

}  // namespace game
