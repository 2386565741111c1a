/*
 * Checks the rules that change the saved record at the end of a level or a season, on plain
 * records without an engine. Helpers build a record and lend skins in it; each table row then sets
 * up one situation, calls one rule and compares the fields it may touch. The rules edit the record
 * in place, and their return value tells the caller what happened: whether a skin was taken back,
 * whether the last level was played, or how much is paid out.
 */
#include <gtest/gtest.h>

#include "shell/core/data_skin.h"
#include "shell/popups/progress_rules.h"

namespace game::test {
namespace {

// Skin ids equal their list positions, so the tests can use one number for both. The season has
// four levels, none of them played.
GameSave RecordWithSkins(int hair, int body) {
    GameSave save;
    for (int i = 0; i < hair; ++i)
        save.listSkins_Hair.emplace_back(i, "h" + std::to_string(i));
    for (int i = 0; i < body; ++i)
        save.listSkins_Body.emplace_back(i, "b" + std::to_string(i));
    save.listWinMinigame.assign(4, 0);
    return save;
}

// Both fields are needed: the unlock alone would make the skin look bought.
void Lend(Skin_Save& skin) {
    skin.isUnlock = true;
    skin.amountVideAds = 1;
}

// A skin is taken back only if it is both lent and worn, with hair and body judged separately. In
// the last lent row hair 4 is lent while hair 0 is worn and stays lent, whereas body 6 is worn and
// goes, leaving body 0 selected.
TEST(LentSkins, OnlyTheWornOnesAreTakenBack) {
    struct Case {
        const char* what;
        int wornHair, wornBody;
        int lentHair, lentBody;  // -1: none lent
        int boughtBody;          // owned for good, -1: none
        int expectHair, expectBody;
        bool hairBack, bodyBack;  // the lent skin is taken back
    };
    const Case cases[] = {
        {"lent hair worn", 3, 0, 3, -1, -1, 0, 0, true, false},
        {"lent body worn, owned hair kept", 0, 5, -1, 5, -1, 0, 0, false, true},
        {"lent body not worn: still lent, worn body kept", 0, 2, -1, 5, 2, 0, 2, false, false},
        {"both lent and worn", 4, 6, 4, 6, -1, 0, 0, true, true},
        {"lent hair not worn, lent body worn", 0, 6, 4, 6, -1, 0, 0, false, true},
        {"nothing lent", 2, 2, -1, -1, 2, 2, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSave save = RecordWithSkins(8, 8);
        if (c.lentHair >= 0) Lend(save.listSkins_Hair[c.lentHair]);
        if (c.lentBody >= 0) Lend(save.listSkins_Body[c.lentBody]);
        if (c.boughtBody >= 0) save.listSkins_Body[c.boughtBody].isUnlock = true;
        save.idSkin_Hair = c.wornHair;
        save.idSkin_Body = c.wornBody;
        // Hair 2 is worn only in the row where nothing is lent; unlocking it makes it a bought
        // skin, which has to stay on.
        if (c.wornHair == 2) save.listSkins_Hair[2].isUnlock = true;

        const bool changed = TakeBackLentSkins(save);
        // The return value reports a change if either list lost a skin, not only when both did.
        EXPECT_EQ(changed, c.hairBack || c.bodyBack);
        EXPECT_EQ(save.idSkin_Hair, c.expectHair);
        EXPECT_EQ(save.idSkin_Body, c.expectBody);
        if (c.lentHair >= 0) {
            const Skin_Save& hair = save.listSkins_Hair[c.lentHair];
            EXPECT_EQ(hair.isUnlock, !c.hairBack);
            // Taking a skin back clears the ad count along with the unlock, so no trace of the
            // loan remains; an untouched loan keeps its 1.
            EXPECT_EQ(hair.amountVideAds, c.hairBack ? 0 : 1);
        }
        if (c.lentBody >= 0) {
            const Skin_Save& body = save.listSkins_Body[c.lentBody];
            EXPECT_EQ(body.isUnlock, !c.bodyBack);
            EXPECT_EQ(body.amountVideAds, c.bodyBack ? 0 : 1);
        }
    }
}

TEST(LevelResults, MarkAdvanceAndCountAsTheResultSays) {
    enum class Kind { Win, Loss, Skip };
    struct Case {
        const char* what;
        Kind kind;
        int level;
        int marker;
        int levelAfter;
        int totalDelta;
        // Counted from 2. The loss rule leaves deaths alone, so the increase seen when the popup
        // opens on a loss comes from outside this rule.
        int dieAfter;
        int piggyDelta;
        int winsDelta;
        bool last;
        int levelMax;  // from 1
    };
    // The last level is index 3 of 4. Winning or skipping it reports the end of the season and
    // still raises the total, but the level stays at 3 instead of running past the list. Only a
    // win feeds the piggy bank, 40 to 50, and the win count.
    const Case cases[] = {
        {"win mid-season", Kind::Win, 1, 3, 2, 1, 0, 10, 1, false, 2},
        {"win of the last level stays on it", Kind::Win, 3, 3, 3, 1, 0, 10, 1, true, 3},
        {"loss keeps the level and the deaths", Kind::Loss, 2, 1, 2, 0, 2, 0, 0, false, 1},
        {"skip moves on without a win", Kind::Skip, 0, 2, 1, 1, 0, 0, 0, false, 1},
        {"skip of the last level counts too", Kind::Skip, 3, 2, 3, 1, 0, 0, 0, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSave save = RecordWithSkins(1, 1);
        save.level = c.level;
        save.totalLevel = 7;
        save.dieCount_levelCur = 2;
        save.piggyBank = 40;
        // Passed to the rules and raised by them, never lowered: winning level 1 opens 2 and lifts
        // it from 1 to 2, while skipping level 0 opens 1 and leaves it as it is.
        int levelMax = 1;
        bool last = false;
        switch (c.kind) {
            case Kind::Win:
                last = ApplyWin(save, 4, levelMax);
                break;
            case Kind::Loss:
                // A loss reports nothing, so `last` keeps its initial false.
                ApplyLoss(save);
                break;
            case Kind::Skip:
                last = ApplySkip(save, 4, levelMax);
                break;
        }
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(save.listWinMinigame[c.level], c.marker);
        EXPECT_EQ(save.level, c.levelAfter);
        EXPECT_EQ(save.totalLevel, 7 + c.totalDelta);
        EXPECT_EQ(save.dieCount_levelCur, c.dieAfter);
        EXPECT_EQ(save.piggyBank, 40 + c.piggyDelta);
        EXPECT_EQ(save.winMiniGameCount, c.winsDelta);
        EXPECT_EQ(levelMax, c.levelMax);
    }
}

TEST(SeasonWrap, PaysThePiggyBankPlusTheBonusAndOffersAFittingLockedVipHair) {
    std::vector<Data_Skin> hair(6);
    hair[2] = {"vip_m", "", true, false, 0, 0, true};
    hair[3] = {"vip_w", "", false, true, 0, 0, true};
    hair[5] = {"vip_w2", "", false, true, 0, 0, true};
    // Positions in the hair list, in the order in which they are tried; 2 fits a man, 3 and 5 a
    // woman.
    const std::vector<int> vip = {2, 3, 5};
    struct Case {
        const char* what;
        bool woman;
        bool firstWomanUnlocked;
        bool allWomanUnlocked;
        int expectOffer;  // -1: the old offer stays
    };
    const Case cases[] = {
        {"man gets the man's VIP hair", false, false, false, 2},
        {"woman gets the first locked woman's VIP hair", true, false, false, 3},
        {"woman skips an unlocked one", true, true, false, 5},
        {"woman with all unlocked keeps the old offer", true, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSave save = RecordWithSkins(6, 1);
        save.isMan = !c.woman;
        save.isWoman = c.woman;
        save.listSkins_Hair[3].isUnlock = c.firstWomanUnlocked;
        // Only hair 5 hangs on this flag, so the row with all unlocked has to set both flags.
        save.listSkins_Hair[5].isUnlock = c.allWomanUnlocked;
        // An id outside the VIP list, so an offer left untouched can be told from a new one.
        save.idOffer = 4;
        save.isShowOffer = false;
        save.level = 3;
        save.piggyBank = 90;
        save.victoryAllCount = 1;

        // The payout uses the 90 that was in the bank before the wrap empties it.
        EXPECT_EQ(ApplySeasonWrap(save, vip, hair), 90 + kSeasonBonus);
        EXPECT_EQ(save.victoryAllCount, 2);
        EXPECT_EQ(save.level, 0);
        EXPECT_EQ(save.piggyBank, 0);
        if (c.expectOffer >= 0) {
            EXPECT_TRUE(save.isShowOffer);
            EXPECT_EQ(save.idOffer, c.expectOffer);
        } else {
            EXPECT_FALSE(save.isShowOffer);
            EXPECT_EQ(save.idOffer, 4);
        }
    }
}

}  // namespace
}  // namespace game::test
