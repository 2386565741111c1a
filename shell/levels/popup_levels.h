#pragma once
// The level map: the catalogue's mini-games as cards in a vertical scroll list, each locked or
// open by the record's `list_Minigames`. Play on an open card starts the current level (the
// end-of-game popup books results against `GameSave.level`, so that is the one that must run).

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "shell/core/game_enums.h"
#include "shell/form_base.h"

namespace game {

class GameManager;
struct GameSave;

// One card of the map: its catalogue position and its parts.
class Card_Minigame : public engine::Behaviour {
  public:
    int idCard = 0;
    engine::Ref<engine::Text> text_Name;
    engine::Ref<engine::Text> text_Level;
    engine::Ref<engine::GameObject> obj_Lock;
    engine::Ref<engine::GameObject> obj_Current;
    engine::Ref<engine::Image> image_Background;
};

class Popup_Levels : public PopupBase {
  public:
    std::vector<engine::Ref<Card_Minigame>> listMinigames;
    // Card backgrounds (locked, open, current level); plain colours stand in for pictures.
    engine::Vec4 sprite_BGLevelLock{0.24f, 0.26f, 0.34f, 1};
    engine::Vec4 sprite_BGLevelUnlock{0.12f, 0.62f, 0.58f, 1};
    engine::Vec4 sprite_BGLevelCur{0.93f, 0.16f, 0.45f, 1};
    engine::Ref<engine::ScrollRect> scroll;

    void Show() override;
    void Btn_PlayMiniGame(Card_Minigame& card);
    void Btn_Close();

    // Whether catalogue position `id` is open in the record (positions it lacks are locked).
    static bool IsUnlocked(const GameSave& save, int id);
    // The mini-game the map starts: the debug override, else the current level's, with the
    // map's season pair (MoveStopMove becomes MoveStopMove_dark from the second season on).
    static MiniGame ChooseMiniGame(const GameManager& gm, const GameSave& save);

  private:
    void Refresh(Card_Minigame& card, const GameSave& save) const;
};

// The card's title for a mini-game ("Glass Bridge"), shared by the map and its tests.
std::string MiniGameTitle(MiniGame game);

}  // namespace game
