#pragma once
// The weapon choice before a match: a panel of three offers (the first free, the other two
// unlocked by a rewarded advertisement for the rest of the match), and the stand of three
// weapon models beside the player that shows the same offers in the arena.

#include <functional>
#include <string_view>
#include <vector>

#include "common/element.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class Move_SelectWeapon;

class Move_SelectWeapon_2 : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Image>> weaponImg;         // 3 icons
    std::vector<engine::Ref<engine::Text>> weaponName;         // 3 names
    std::vector<engine::Ref<engine::GameObject>> selectedObj;  // 3 marks
    engine::Ref<engine::GameObject> AdsButton1, NormalButton1, AdsButton2, NormalButton2;
    std::vector<int> lstId;
    bool isViewedAds1 = false;
    bool isViewedAds2 = false;
    int _idSelected = -1;
    engine::Ref<Move_SelectWeapon> stand;

    // Shows a rewarded advertisement; runs `onFinish` once it has been watched. False when none
    // could be shown. By default the game's ad manager; tests put a stand-in here.
    std::function<bool(std::string_view placement, std::function<void()> onFinish)> showRewarded;

    void Setup(int id1, int id2, int id3);
    void OnSelectWeaon(int indx);
    void OnPlayGame(int id);
    void SelectWeaponDone();
    void AdsDone();
    void HideAllSelected();
    bool IsFree(int offer) const;

  private:
    bool ShowAd(std::string_view placement, std::function<void()> onFinish);
};

// Three slots with the offered weapons on pedestals beside the player. Each model is touchable:
// a touch takes that weapon (the third slot after a rewarded advertisement, once per match),
// and the "go" pad then starts the match as the panel's play button does.
class Move_SelectWeapon : public engine::Behaviour {
  public:
    // Each slot: child 0 holds the model; slot 2's child 1 marks the advertisement.
    std::vector<engine::Ref<engine::GameObject>> listSlot;
    int weaponIndx = -1;
    int weaponId = 0;
    bool adsViewed = false;
    // As on the panel: the game's rewarded ads unless a test puts a stand-in here.
    std::function<bool(std::string_view placement, std::function<void()> onFinish)> showRewarded;

    void Setup(int id1, int id2, int id3);
    void SpawnWeapon(int slotId, int id);
    void ChooseWeapon(int indx, int offset);
    void ChooseWeaponAds();
    // The chosen offer leaves the stand (it is in the player's hand now).
    void ShowChosen(int slot);
    void ShowAll();
};

// The stand's "go" pad: pressing it readies the match with the weapon in hand.
class Move_BtnGo : public Element {
  public:
    engine::Ref<Move_SelectWeapon> move_SelectWeapon;  // set in the scene, not used
    void Action() override { AdsDone(); }
    void AdsDone();
};

// The stored flag of the first weapon choice.
inline constexpr std::string_view kFirstMoveKey = "first_move";

}  // namespace game
