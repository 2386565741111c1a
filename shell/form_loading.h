#pragma once
// The start-up scene's form: a loading bar which, on the very first launch, turns into the
// choice of one of three characters (the third unlocked by a rewarded ad) and then leads into
// the first mini-game; on later launches it goes straight on to the home screen.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/form_base.h"

namespace game {

// One character of the first-launch choice, as written into the save record.
struct StarterCharacter {
    int user_number;
    int idSkin_Hair;
    int idSkin_Body;
    bool isMan;
};

class Form_Loading : public FormBase {
  public:
    static constexpr float kBarWidth = 773.0f;
    static constexpr float kAdWaitTimeout = 6.0f;  // real seconds before the choice returns

    int idCharSelect = 0;
    bool isSkin2Unlock = false;
    bool isSkin3Unlock = false;
    engine::Ref<engine::GameObject> iconSkin3Unlock;
    engine::Ref<engine::GameObject> obj_Char1, obj_Char2, obj_Char3;
    engine::Ref<engine::GameObject> obj_SelectChar1, obj_SelectChar2, obj_SelectChar3;
    engine::Ref<engine::GameObject> obj_Select;
    engine::Ref<engine::GameObject> obj_LoadingAds;
    engine::Ref<engine::GameObject> obj_ProccessLoading;
    engine::Ref<engine::RectTransform> img_ProccessLoading;
    engine::Ref<engine::TweenAnimation> twn_SelectCharacter;

    void Show() override;
    void Btn_ClickToChar(int idChar);
    void Btn_Select();

    void Update() override;

    // The rows of the character table (the third twice: by the card's ad, by the button's).
    static StarterCharacter Character(int idChar, bool unlockedByCard);

  private:
    void SelectCharacter(int idChar);
    void ShowPanel(bool panel);
    void WriteCharacter(const StarterCharacter& c, bool unlockSkins);
    void GoOn();
    void ReportReward();
    engine::Routine WaitForVideo();
    void PlayClick();
};

// A label that cycles "Loading.", "Loading..", "Loading..." every quarter second.
class Loading : public engine::Behaviour {
  public:
    void OnEnable() override;

  private:
    engine::Routine Cycle();
    engine::Ref<engine::Text> loading_;
};

// A label that shows "Loading" and one dot per whole second since it was enabled (none in the
// first second), without limit.
class UILoadingText : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> m_TextLoading;
    float m_Time = 0;
    void OnEnable() override;
    void Update() override;
    // The label's text after `seconds`.
    static std::string TextAfter(float seconds);

  private:
    int shownDots_ = -1;  // the text is rebuilt only when a dot comes
};

}  // namespace game
