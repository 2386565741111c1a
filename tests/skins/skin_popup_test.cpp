// The skin popup on the real shell: buying, lending by ad, wearing and previewing, gender, back.

#include "platform/ui/rect_transform.h"
#include "tests/skins/skin_fixture.h"

namespace game::test {
namespace {

// Skin ids double as indexes into the catalogue, the save's lists and the popup's cards, so
// reordering the catalogue changes what these constants mean. Id 0 is the default, shown to both
// genders.
constexpr int kHairSpiky = 1;  // a man's hair, 300 gold
constexpr int kHairBun = 3;    // a woman's hair
constexpr int kBodyGuard = 1;  // a man's body, 400 gold

// Asks the running GameManager for the price, so it can be called only while GameManager::ins is
// set, and it does not check that the id is within the list.
int CostOf(bool hair, int id) {
    const auto& list = hair ? GameManager::ins->listSkins_Hair : GameManager::ins->listSkins_Body;
    return list[static_cast<std::size_t>(id)].cost;
}

TEST_F(SkinPopupTest, BuyingTakesThePriceOnlyWhenThereIsEnoughGold) {
    struct Case {
        bool hair;
        int id;
        // Starting gold relative to the price. With a price of 400, 250 starts the case at 650 and
        // -1 at 399.
        int goldOverPrice;
        bool bought;
    };
    const Case cases[] = {
        {true, kHairSpiky, 0, true},     // exactly the price: bought, 0 left
        {true, kHairSpiky, -1, false},   // one short: nothing happens
        {false, kBodyGuard, 250, true},  // more than enough
        {false, kBodyGuard, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.hair ? "hair " : "body ") + std::to_string(c.goldOverPrice));
        spent.clear();
        Launch([&](GameSave& s) { s.gold = CostOf(c.hair, c.id) + c.goldOverPrice; });
        const int price = CostOf(c.hair, c.id);
        Popup_Skin& p = *popup();
        p.Btn_ChangeTab(c.hair ? 0 : 1);
        c.hair ? p.ClickToSkin_Hair(c.id) : p.ClickToSkin_Body(c.id);
        p.Btn_Buy();
        const auto& list = c.hair ? save().listSkins_Hair : save().listSkins_Body;
        const int worn = c.hair ? save().idSkin_Hair : save().idSkin_Body;
        EXPECT_EQ(list[static_cast<std::size_t>(c.id)].isUnlock, c.bought);
        EXPECT_EQ(worn, c.bought ? c.id : 0);
        // A refused purchase leaves the starting sum whole: with a price of 300 and one coin short
        // that is 300 - 1 = 299. A purchase at 650 for 400 leaves the 250 that were over.
        EXPECT_EQ(save().gold, c.bought ? c.goldOverPrice : price + c.goldOverPrice);
        if (c.bought) {
            ASSERT_EQ(spent.size(), 1u);
            EXPECT_EQ(spent[0].first, c.hair ? "BuySkinHair_Gold" : "BuySkinBody_Gold");
            EXPECT_EQ(spent[0].second, price);
            // Coins and ownership reach the disk together.
            const GameSave stored = Stored();
            const auto& storedList = c.hair ? stored.listSkins_Hair : stored.listSkins_Body;
            EXPECT_EQ(stored.gold, c.goldOverPrice);
            EXPECT_TRUE(storedList[static_cast<std::size_t>(c.id)].isUnlock);
            EXPECT_TRUE(Active(p.obj_BtnSkinUnlock));
            EXPECT_FALSE(Active(p.obj_BtnSkinLock));
        } else {
            EXPECT_TRUE(spent.empty());
            EXPECT_TRUE(Active(p.obj_BtnSkinLock));
        }
        // A case needs a fresh shell and save, so the fixture is cycled by hand inside the one
        // test. The SetUp after the last case balances the TearDown that gtest runs when the body
        // returns.
        TearDown();
        SetUp();
    }
}

TEST_F(SkinPopupTest, AnOwnedSkinIsNeverSoldAgain) {
    Launch([](GameSave& s) {
        // Far more than the price, so if the gold stays at 5000 it is ownership that stopped the
        // purchase and not a lack of coins.
        s.gold = 5000;
        s.listSkins_Hair[kHairSpiky].isUnlock = true;
    });
    popup()->ClickToSkin_Hair(kHairSpiky);
    popup()->Btn_Buy();
    EXPECT_EQ(save().gold, 5000);
    EXPECT_TRUE(spent.empty());
}

TEST_F(SkinPopupTest, AWatchedAdLendsTheSkinForOneGameAndIsReported) {
    Launch([](GameSave& s) { s.gold = 0; });
    Popup_Skin& p = *popup();
    p.Btn_ChangeTab(1);
    p.ClickToSkin_Body(kBodyGuard);
    p.Btn_VideoAds();
    EXPECT_FALSE(save().listSkins_Body[kBodyGuard].isUnlock);  // nothing before the ad closes
    // The reward comes with later frames, not from within Btn_VideoAds, so the shell has to run
    // until the ad has closed.
    Run(1.5);
    // A loan is isUnlock together with a count above zero; a bought skin has isUnlock with the
    // count at zero. Code that looks at isUnlock alone cannot tell them apart.
    EXPECT_EQ(save().listSkins_Body[kBodyGuard].amountVideAds, 1);
    EXPECT_TRUE(save().listSkins_Body[kBodyGuard].isUnlock);
    EXPECT_EQ(save().idSkin_Body, kBodyGuard);
    EXPECT_EQ(home().shownBody(), kBodyGuard);
    EXPECT_TRUE(Active(p.obj_OneTime));
    const auto events = Events("ads_reward_complete");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Param(events[0], "placement"), "SkinBody");

    // Bought afterwards, it is owned for good: no more one-game badge.
    save().gold = CostOf(false, kBodyGuard);
    // isUnlock is already true here, yet the purchase must go through: the count of 1 marks a
    // loan, which can still be bought. With exactly the price in hand the gold ends at 0.
    p.Btn_Buy();
    EXPECT_EQ(save().listSkins_Body[kBodyGuard].amountVideAds, 0);
    EXPECT_TRUE(save().listSkins_Body[kBodyGuard].isUnlock);
    EXPECT_EQ(save().gold, 0);
    EXPECT_FALSE(Active(p.obj_OneTime));
}

TEST_F(SkinPopupTest, NoRewardNoLoanAndNoReport) {
    struct Case {
        const char* name;
        bool skipAds;
        bool failShow;
        // Whether the skin is lent and whether an ad is reported are separate answers: the debug
        // reward lends the skin though no ad ran, and so must send no ads_reward_complete.
        bool lent;
        bool reported;
    };
    const Case cases[] = {
        {"the ad fails to show", false, true, false, false},
        {"rewards without ads (debug)", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skipAds = c.skipAds;
        Launch();
        if (c.failShow) {
            // The failure applies to the next show on the running shell's ad network, so it is
            // queued after Launch has made the network and before Btn_VideoAds asks for the ad.
            running->Get<engine::AdNetwork>()->script().FailNextShow(
                {engine::AdErrorCode::Internal, "x"});
        }
        popup()->ClickToSkin_Hair(kHairSpiky);
        popup()->Btn_VideoAds();
        Run(1.5);
        EXPECT_EQ(save().listSkins_Hair[kHairSpiky].isUnlock, c.lent);
        EXPECT_EQ(save().idSkin_Hair, c.lent ? kHairSpiky : 0);
        EXPECT_EQ(Events("ads_reward_complete").size(), c.reported ? 1u : 0u);
        TearDown();
        SetUp();
    }
}

TEST_F(SkinPopupTest, ALentSkinTakenOffStaysLent) {
    Launch([](GameSave& s) {
        s.listSkins_Hair[kHairSpiky].isUnlock = true;
        s.listSkins_Hair[kHairSpiky].amountVideAds = 1;
        s.idSkin_Hair = kHairSpiky;
    });
    popup()->ClickToSkin_Hair(0);
    EXPECT_EQ(save().idSkin_Hair, 0);
    EXPECT_TRUE(save().listSkins_Hair[kHairSpiky].isUnlock) << "the loan lasts to a game worn in";
    EXPECT_EQ(save().listSkins_Hair[kHairSpiky].amountVideAds, 1);
    popup()->ClickToSkin_Hair(kHairSpiky);
    EXPECT_EQ(save().idSkin_Hair, kHairSpiky) << "and it can be worn again";
}

TEST_F(SkinPopupTest, ALockedSkinIsPreviewedAndCloseRestoresTheWornOne) {
    Launch([](GameSave& s) {
        s.listSkins_Hair[4].isUnlock = true;
        s.idSkin_Hair = 4;
    });
    EXPECT_EQ(cameraMoves, std::vector<bool>{true});
    Popup_Skin& p = *popup();
    EXPECT_TRUE(Active(p.listSkins_Hair[4]->obj_Wearing));
    EXPECT_TRUE(Active(p.listSkins_Hair[4]->obj_Selecting));
    // Selecting follows the card last picked while wearing follows the save, so after previewing 1
    // over a worn 4 the two marks sit on different cards.
    p.Btn_SelectSkin(*p.listSkins_Hair[kHairSpiky]);
    EXPECT_EQ(home().shownHair(), kHairSpiky);
    EXPECT_EQ(save().idSkin_Hair, 4);  // worn skin unchanged
    EXPECT_TRUE(Active(p.obj_BtnSkinLock));
    EXPECT_EQ(p.txt_Cost->text, std::to_string(CostOf(true, kHairSpiky)));
    EXPECT_TRUE(Active(p.listSkins_Hair[kHairSpiky]->obj_Selecting));
    EXPECT_FALSE(Active(p.listSkins_Hair[4]->obj_Selecting));
    EXPECT_TRUE(Active(p.listSkins_Hair[4]->obj_Wearing));

    // An owned card is worn at once.
    p.Btn_SelectSkin(*p.listSkins_Hair[0]);
    EXPECT_EQ(save().idSkin_Hair, 0);
    EXPECT_FALSE(Active(p.listSkins_Hair[4]->obj_Wearing));
    EXPECT_TRUE(Active(p.listSkins_Hair[0]->obj_Wearing));

    // Previews once more after the worn skin has changed from 4 to 0. Closing has to bring back
    // the skin worn now, not the one worn when the popup opened.
    p.Btn_SelectSkin(*p.listSkins_Hair[kHairSpiky]);
    p.Btn_Close();
    EXPECT_FALSE(p.gameObject().activeSelf());
    EXPECT_EQ(home().shownHair(), 0);
    EXPECT_EQ(cameraMoves, (std::vector<bool>{true, false}));
    EXPECT_EQ(Stored().idSkin_Hair, 0);
}

TEST_F(SkinPopupTest, ChangingGenderResetsBothSkinsAndHidesTheOtherGendersCards) {
    Launch([](GameSave& s) {
        s.listSkins_Hair[kHairSpiky].isUnlock = true;
        s.listSkins_Body[kBodyGuard].isUnlock = true;
        s.idSkin_Hair = kHairSpiky;
        s.idSkin_Body = kBodyGuard;
    });
    Popup_Skin& p = *popup();
    EXPECT_TRUE(p.listSkins_Hair[kHairSpiky]->gameObject().activeSelf());
    EXPECT_FALSE(p.listSkins_Hair[kHairBun]->gameObject().activeSelf());
    auto spot = [&](int id) {
        return p.listSkins_Hair[static_cast<std::size_t>(id)]
            ->GetComponent<engine::RectTransform>()
            ->anchoredPosition;
    };
    const engine::Vec2 secondSpot = spot(kHairSpiky);  // a man's second card
    p.Btn_ChangeGender();
    // Shown cards are packed: the first woman's hair after the default takes the second spot.
    EXPECT_EQ(spot(2), secondSpot);
    EXPECT_TRUE(save().isWoman);
    EXPECT_FALSE(save().isMan);
    EXPECT_EQ(save().idSkin_Hair, 0);
    EXPECT_EQ(save().idSkin_Body, 0);
    EXPECT_TRUE(Active(p.obj_WomanOn));
    EXPECT_FALSE(Active(p.obj_ManOn));
    const auto& hairs = GameManager::ins->listSkins_Hair;
    for (std::size_t i = 0; i < p.listSkins_Hair.size(); ++i) {
        SCOPED_TRACE(hairs[i].keyID);
        EXPECT_EQ(p.listSkins_Hair[i]->gameObject().activeSelf(), i == 0 || hairs[i].isWoman);
    }
    const auto& bodies = GameManager::ins->listSkins_Body;
    for (std::size_t i = 0; i < p.listSkins_Body.size(); ++i) {
        SCOPED_TRACE(bodies[i].keyID);
        EXPECT_EQ(p.listSkins_Body[i]->gameObject().activeSelf(), i == 0 || bodies[i].isWoman);
    }
}

TEST_F(SkinPopupTest, TheBackKeyClosesThePopupAndUndoesThePreview) {
    Launch();
    popup()->ClickToSkin_Body(kBodyGuard);
    EXPECT_EQ(home().shownBody(), kBodyGuard);
    // The back key must do what Btn_Close does: hide the popup, put the worn body back and move
    // the camera. The popup is hidden, not destroyed, so it can still be asked for its state.
    PressBack();
    EXPECT_FALSE(popup()->gameObject().activeSelf());
    EXPECT_EQ(home().shownBody(), 0);
    EXPECT_EQ(cameraMoves, (std::vector<bool>{true, false}));
}

TEST_F(SkinPopupTest, CardsAreMadeOnceAndRefreshedOnEveryShowing) {
    Launch();
    Popup_Skin& p = *popup();
    EXPECT_TRUE(p.isInit);
    ASSERT_EQ(p.listSkins_Hair.size(), GameManager::ins->listSkins_Hair.size());
    // The address is kept to show that reopening reuses the card: a rebuilt list could have the
    // same size but not hold the same object.
    Card_Skin* first = p.listSkins_Hair[kHairSpiky].Get();
    p.Btn_Close();
    // Changed behind the closed popup, so no click updates the card; only the refresh on showing
    // can turn its background to the unlocked colour.
    save().listSkins_Hair[kHairSpiky].isUnlock = true;
    nav().ShowPopup_Skin();
    EXPECT_EQ(p.listSkins_Hair.size(), GameManager::ins->listSkins_Hair.size());
    EXPECT_EQ(p.listSkins_Hair[kHairSpiky].Get(), first);
    EXPECT_EQ(first->image_BG->color, p.sprite_Unlock);
    EXPECT_EQ(p.listSkins_Hair[2]->image_BG->color, p.sprite_Lock);
    EXPECT_EQ(Active(p.listSkins_Hair[5]->obj_VIP), GameManager::ins->listSkins_Hair[5].isVip);
    EXPECT_EQ(Active(p.listSkins_Hair[1]->obj_VIP), GameManager::ins->listSkins_Hair[1].isVip);
}

}  // namespace
}  // namespace game::test
