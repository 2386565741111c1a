#pragma once
// The popup that closes every mini-game. Showing it settles the result at once (lent skins
// back, analytics, the reward, the level's marker, the level advance, the save, maybe the
// rating popup); its buttons then lead on to the next mini-game, a five-fold reward, a retry,
// a skip of a lost level, the home screen, or the win-all popup after the last level.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/popups.h"

namespace game {

class Popup_EndGame : public PopupEndGameBase {
  public:
    int gold = 0;
    bool isWinAll = false;  // this result completed the season: the win-all popup comes next

    engine::Ref<engine::Text> txt_Top, txt_Day, txt_GoldReward, txt_MultiGoldReward, txt_NextDay;
    engine::Ref<engine::GameObject> obj_TitleWin, obj_TitleFail, obj_BtnWin, obj_BtnFail;
    engine::Ref<engine::GameObject> obj_BtnRetry, obj_BtnTouchToContinue;
    std::vector<engine::Ref<engine::Image>> listNodeProccess;
    // The juice: the player's gold counter that the reward's coins fly into (positions from
    // the popup's centre), the confetti of a win and the panel that celebrates or shakes.
    engine::Ref<engine::Text> txt_Gold;
    engine::Ref<engine::GameObject> obj_Confetti;
    engine::Ref<engine::RectTransform> rect_Panel;
    engine::Vec2 coinFrom{0, 0}, coinTo{0, 0};
    engine::Vec2 multiCoinFrom{0, 0};  // the coin on the five-fold reward's button
    // Node looks: a level ahead of the current one, won, played and not won.
    engine::Vec4 color_NodeBlack{0.34f, 0.35f, 0.42f, 1.0f};
    engine::Vec4 color_NodeGreen{0.20f, 0.78f, 0.40f, 1.0f};
    engine::Vec4 color_NodeRed{0.90f, 0.22f, 0.25f, 1.0f};
    float nodeSpacing = 72.0f;  // the visible nodes are centred on the row

    static constexpr float kContinueDelay = 2.5f;
    static constexpr float kRetryDelay = 2.0f;
    static constexpr float kPayoutDelay = 0.35f;  // the coins leave once the panel has landed
    static constexpr float kRollSeconds = 0.8f;   // the counter rolling up to the new balance
    // The five-fold reward: how long the new balance stays in view after the roll before the
    // popup leads on.
    static constexpr float kLeaveAfterRoll = 0.45f;
    // ...and at the latest this long after the ad closed, however the flight went.
    static constexpr float kLeaveAtTheLatest = 3.0f;

    // How many coins fly for a reward: a handful, more for a bigger one.
    static int CoinsFor(int reward);

    void Show() override;
    // Back key: the same as the home button, since the result is already settled and closing
    // alone would strand the player in a finished game.
    void OnBackKey() override { Btn_Home(); }

    void Btn_MultiReward();
    void Btn_Next();
    void Btn_ContinueNextDay();
    void Btn_Restart();
    void Btn_Home();
    void GoToMinigame();

    // Whether a button has already led on (later presses are ignored).
    bool IsLeaving() const { return leaving_; }

  private:
    void ShowWin();
    void ShowLoss();
    void ReportWin();
    void ReportLoss();
    void PaintNodes();
    // Coins for `reward` fly from `from` (after `delay` seconds) into the gold counter, which
    // rolls from the balance it shows up to `after` as the first one lands and then punches;
    // `rolled` runs once the roll has ended. The latest flight owns the counter: an earlier one
    // still in the air when a later one starts lands without rolling it back.
    void FlyReward(engine::Vec2 from, float delay, int reward, int after,
                   std::function<void()> rolled = {});
    void NextOrWinAll();
    static void SetText(engine::Ref<engine::Text>& label, std::string text);

    bool leaving_ = false;
    int counterShows_ = 0;  // the balance the gold counter shows, or is rolling up to
    int flights_ = 0;       // reward flights started since the popup opened
};

}  // namespace game
