// Where the shell's screens meet in the assembled game: the season offer on the home screen,
// and a record stored by an earlier build with fewer mini-games.

#include "shell/kit/player_look.h"
#include "shell/settings/popup_offer.h"
#include "shell/skins/player_skin_manager.h"
#include "tests/game/game_fixture.h"

namespace game::test {
namespace {

class ShellLinksTest : public GameTest {};

TEST_F(ShellLinksTest, TheAutomaticOfferHoldsBackItsDeclineAndItsRewardReDressesTheHomeFigure) {
    // A first start makes the record's skin lists; the season's offer is then set as a season's
    // end sets it.
    Launch(Pilot::Person);
    ASSERT_TRUE(RunUntil([this] { return InScene(kSceneHome); }, 30.0));
    GameSave record = save();
    const int offered = static_cast<int>(record.listSkins_Hair.size()) - 1;
    ASSERT_GT(offered, 0);
    ASSERT_FALSE(record.listSkins_Hair[static_cast<std::size_t>(offered)].isUnlock);
    record.idOffer = offered;
    record.isShowOffer = true;
    record.victoryAllCount = 1;
    running->SendApplicationQuit();
    running.reset();
    saved = record;

    Launch(Pilot::Person);
    ASSERT_TRUE(RunUntil(
        [] {
            return SceneManager::ins && SceneManager::ins->popup_Offer &&
                   SceneManager::ins->popup_Offer->isOpened;
        },
        30.0))
        << "the home screen opens the offer by itself";
    auto& offer = static_cast<Popup_Offer&>(*SceneManager::ins->popup_Offer);
    EXPECT_FALSE(offer.obj_BtnLoseIt->activeSelf()) << "no decline button at first";
    EXPECT_FALSE(save().isShowOffer) << "shown once";
    Run(2.2);
    EXPECT_TRUE(offer.obj_BtnLoseIt->activeSelf()) << "the decline button comes after 2 s";

    PlayerSkinManager* figure = PlayerSkinManager::User();
    ASSERT_NE(figure, nullptr) << "the home figure wears the player's skins";
    EXPECT_NE(figure->shownHair(), offered);
    offer.BtnVideoAds_Unlock();
    ASSERT_TRUE(RunUntil([&] { return save().idSkin_Hair == offered; }, 5.0));
    EXPECT_EQ(figure->shownHair(), offered) << "re-dressed at once, not at the next visit";
}

TEST_F(ShellLinksTest, EveryCatalogueEntryAndItsSeasonVariantHasItsScene) {
    Launch(Pilot::Person);
    for (const MiniGame entry : GameManager::DefaultCatalogue()) {
        EXPECT_TRUE(running->scenes().Contains(NameOf(entry))) << NameOf(entry);
    }
    EXPECT_TRUE(running->scenes().Contains(NameOf(MiniGame::MoveStopMove_dark_ios)))
        << "the later seasons' Move Stop Move";
}

TEST_F(ShellLinksTest, AStoredLevelAndItsMarkersSurviveALongerCatalogue) {
    // The record of a build whose catalogue held six mini-games, five of them won.
    saved.level = 5;
    saved.totalLevel = 5;
    saved.listWinMinigame = {3, 3, 3, 3, 3, 0};
    Launch(Pilot::Person);
    ASSERT_TRUE(RunUntil([this] { return InScene(kSceneHome); }, 30.0));
    EXPECT_EQ(save().level, 5);
    const std::vector<int> markers(save().listWinMinigame.begin(),
                                   save().listWinMinigame.begin() + 6);
    EXPECT_EQ(markers, (std::vector<int>{3, 3, 3, 3, 3, 0}));
    EXPECT_EQ(save().listWinMinigame.size(), GameManager::DefaultCatalogue().size());
    EXPECT_EQ(Stored().level, 5) << "nothing rewritten on disk either";

    // Play goes to the stored level's mini-game, or, while this build lacks it, the next one
    // there is, without moving the stored level.
    Run(1.5);  // the app-open ad of a session start comes and goes
    running->Get<engine::ScriptedInput>()->ClickElement("Btn_Play");
    ASSERT_TRUE(RunUntil([this] { return Form_GamePlay::Current() != nullptr; }, 20.0));
    const MiniGame stored = GameManager::DefaultCatalogue()[5];
    if (running->scenes().Contains(NameOf(stored))) {
        EXPECT_EQ(running->activeSceneName(), NameOf(stored));
    }
    EXPECT_EQ(save().level, 5);
}

}  // namespace
}  // namespace game::test
