// The VIP offer popup against the real shell: unlocking by a watched ad, the paths where no ad
// is earned, the delayed decline button, and a stale offer.

#include "tests/settings/settings_fixture.h"

#include "platform/anim/humanoid_rig.h"
#include "shell/kit/player_look.h"
#include "shell/skins/player_skin_manager.h"

namespace game::test {
namespace {

// Launches the shell with a prepared save, opens the popup, presses a button and lets game time
// run, because the outcome of an ad arrives later. LaunchWithOffer fills in offered and skins, so
// Hair() and Worn() may only be used after it. Success is checked in the live save, the stored
// save, the figure and the analytics events; ExpectOfferUntouched is the common check for the
// paths that must change nothing. Tests that loop over cases restart the fixture between them.
class OfferTest : public SettingsTest {
  public:
    // Offers the last hair skin of the catalogue, which a new player does not own.
    void LaunchWithOffer(bool automatic) {
        Launch([this, automatic](GameSave& s) {
            // The index is taken while the save is being prepared, when the list can be measured:
            // with 5 skins the offer is number 4.
            offered = static_cast<int>(s.listSkins_Hair.size()) - 1;
            s.idOffer = offered;
            s.isShowOffer = automatic;
            s.totalLevel = 9;
        });
        // Index 0 is the default hair, so a list with a single entry would leave nothing to offer.
        ASSERT_GT(offered, 0);
        ASSERT_FALSE(Hair().isUnlock);
        // The home figure, dressed by the skin manager as the home stage dresses it.
        engine::GameObject& figure =
            engine::HumanoidRig::Build(running->world(), nullptr, {}, "MyPlayerHome");
        skins = &DressAsPlayer(figure);
        Run(0.05);
        ASSERT_EQ(skins->shownHair(), 0);
    }
    // The hair the home figure shows when it is not the default one.
    std::vector<int> Worn() const {
        return skins->shownHair() == 0 ? std::vector<int>{} : std::vector<int>{skins->shownHair()};
    }
    // Looked up in the current save on each call, so it stays right after a relaunch. With offered
    // still at -1 the cast would give a huge index.
    Skin_Save& Hair() { return save().listSkins_Hair[static_cast<std::size_t>(offered)]; }
    void ExpectOfferUntouched() {
        EXPECT_FALSE(Hair().isUnlock);
        EXPECT_EQ(save().idOffer, offered);
        EXPECT_EQ(save().idSkin_Hair, 0);
        EXPECT_TRUE(Active(homeOffer));
        EXPECT_TRUE(Worn().empty());
        EXPECT_TRUE(Events("ads_reward_complete").empty());
    }

    int offered = -1;
    PlayerSkinManager* skins = nullptr;
};

TEST_F(OfferTest, WatchedAdUnlocksTheSkinForGood) {
    LaunchWithOffer(false);
    Popup_Offer& popup = OpenOffer();
    EXPECT_EQ(popup.idCharSkin, offered);
    EXPECT_TRUE(Active(popup.obj_BtnLoseIt));
    EXPECT_TRUE(Active(popup.obj_BtnVideoAds));
    EXPECT_EQ(
        popup.txt_Cost->text,
        std::to_string(GameManager::ins->listSkins_Hair[static_cast<std::size_t>(offered)].cost));
    EXPECT_EQ(popup.img_BtnVideoAds->color, popup.sprite_BtnOn);
    // Set above zero so that the reset to 0 on unlocking can be seen.
    Hair().amountVideAds = 2;

    popup.BtnVideoAds_Unlock();
    EXPECT_FALSE(Shows(popup));  // closed at once, without waiting for the ad
    EXPECT_FALSE(Hair().isUnlock);
    Run(1.5);  // the ad plays to its end

    EXPECT_TRUE(Hair().isUnlock);
    EXPECT_EQ(Hair().amountVideAds, 0);
    EXPECT_EQ(save().idSkin_Hair, offered);
    // -1 stands for no offer, the same value the stale offer test starts from.
    EXPECT_EQ(save().idOffer, -1);
    EXPECT_EQ(Worn(), std::vector<int>{offered}) << "the home figure wears it at once";
    EXPECT_FALSE(Active(homeOffer));
    const GameSave stored = Stored();
    EXPECT_TRUE(stored.listSkins_Hair[static_cast<std::size_t>(offered)].isUnlock);
    EXPECT_EQ(stored.idSkin_Hair, offered);
    EXPECT_EQ(stored.idOffer, -1);
    const auto events = Events("ads_reward_complete");
    // Stops the test here when the count is wrong, because events[0] below needs an entry.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Param(events[0], "placement"), "Offer_Skin_WinAll");
    EXPECT_EQ(Param(events[0], "total_level"), "9");
}

// Two ways to end without a reward: a fill rate of 0 means there is no ad at all, and
// RewardRule::Never lets one play but grants nothing.
TEST_F(OfferTest, NoEarnedRewardChangesNothing) {
    struct Case {
        const char* name;
        double fillRate;
        engine::RewardRule rule;
    };
    const Case cases[] = {{"no ad to show", 0.0, engine::RewardRule::OnCompletion},
                          {"ad without reward", 1.0, engine::RewardRule::Never}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.ads.fillRate = c.fillRate;
        settings.ads.reward = c.rule;
        LaunchWithOffer(false);
        Popup_Offer& popup = OpenOffer();
        // The colour tells only whether an ad is available, so the button looks enabled in the
        // second case although no reward will follow.
        EXPECT_EQ(popup.img_BtnVideoAds->color,
                  c.fillRate > 0 ? popup.sprite_BtnOn : popup.sprite_BtnOff);
        popup.BtnVideoAds_Unlock();
        EXPECT_FALSE(Shows(popup));
        // As long as the watched ad needs in the test above, so a reward that came late would
        // still be noticed.
        Run(1.5);
        ExpectOfferUntouched();
        EXPECT_EQ(Stored().idOffer, offered);
        // The framework calls these two only around the whole test, so the loop restarts the shell
        // itself. The last SetUp leaves a live fixture for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(OfferTest, RewardWithoutAnAdIsGrantedButNotReportedAsWatched) {
    // Set before the launch, so the shell starts with ads already skipped.
    skipAds = true;
    LaunchWithOffer(false);
    Popup_Offer& popup = OpenOffer();
    popup.BtnVideoAds_Unlock();
    Run(0.5);
    EXPECT_TRUE(Hair().isUnlock);
    EXPECT_EQ(save().idOffer, -1);
    EXPECT_TRUE(Events("ads_reward_complete").empty());
}

TEST_F(OfferTest, DeclineButtonWaitsAfterTheAutomaticShowing) {
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        LaunchWithOffer(automatic);
        Popup_Offer& popup = OpenOffer();
        EXPECT_EQ(Active(popup.obj_BtnLoseIt), !automatic);
        // The checks bracket the delay: still hidden after 1.5 s, visible after 1.5 + 0.7 = 2.2 s.
        // An offer opened by the player shows the button from the start.
        Run(1.5);
        EXPECT_EQ(Active(popup.obj_BtnLoseIt), !automatic);
        Run(0.7);
        EXPECT_TRUE(Active(popup.obj_BtnLoseIt));
        popup.BtnClose();
        EXPECT_FALSE(Shows(popup));
        Run(1.0);
        ExpectOfferUntouched();
        TearDown();
        SetUp();
    }
}

TEST_F(OfferTest, BackKeyDeclinesTheOffer) {
    LaunchWithOffer(false);
    Popup_Offer& popup = OpenOffer();
    PressBack();
    EXPECT_FALSE(Shows(popup));
    Run(1.0);
    ExpectOfferUntouched();
}

// Uses Launch directly, so offered stays -1 and skins stays null; the helpers that rely on them
// cannot be used here.
TEST_F(OfferTest, StaleOfferHasNoAdToWatch) {
    Launch([](GameSave& s) { s.idOffer = -1; });
    Popup_Offer& popup = OpenOffer();
    EXPECT_FALSE(Active(popup.obj_BtnVideoAds));
    EXPECT_TRUE(Active(popup.obj_BtnLoseIt));
    // Called directly although the button is hidden, to show that the handler itself grants
    // nothing without an offer.
    popup.BtnVideoAds_Unlock();
    Run(1.5);
    EXPECT_EQ(save().idSkin_Hair, 0);
    EXPECT_TRUE(Events("ads_reward_complete").empty());
}

}  // namespace
}  // namespace game::test
