// The rating popup against the real shell: asked once, star lighting, the store page for five
// stars only.

#include "tests/settings/settings_fixture.h"

namespace game::test {
namespace {

// Follows two numbers through the popup: idStarRate, the choice not yet confirmed, and starRate in
// the save. The first is -1 until a star is tapped; the second goes from -1 to 0 on opening and
// becomes 1 to 5 only when a choice is confirmed. The live and the stored save are both compared,
// so a change that was never written to disk is caught. The opened list records requests to open a
// page and must stay empty except after five stars.
TEST_F(SettingsTest, OpeningTheRatingMarksItAsked) {
    Launch([](GameSave& s) { s.starRate = -1; });
    Popup_Rate& popup = OpenRate();
    EXPECT_EQ(save().starRate, 0);
    EXPECT_EQ(Stored().starRate, 0);
    EXPECT_EQ(popup.idStarRate, -1);
    EXPECT_FALSE(Active(popup.obj_BtnSureOn));
    EXPECT_TRUE(Active(popup.obj_BtnSureOff));
    ASSERT_EQ(popup.listStar.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(popup.listStar[static_cast<std::size_t>(i)]->idCard, i);
        EXPECT_FALSE(Active(popup.listStar[static_cast<std::size_t>(i)]->obj_StarOn));
    }
}

TEST_F(SettingsTest, TappingAStarLightsItAndTheOnesBefore) {
    Launch([](GameSave& s) { s.starRate = -1; });
    Popup_Rate& popup = OpenRate();
    // The order goes down as well as up: after 4, tapping 1 must put out three stars, and after 0,
    // tapping 2 must light two again.
    for (int tapped : {4, 1, 0, 2}) {
        SCOPED_TRACE(tapped);
        popup.BtnStar(*popup.listStar[static_cast<std::size_t>(tapped)]);
        // Stars are indexed from 0 but the rating counts from 1, so tapping index 4 means five
        // stars.
        EXPECT_EQ(popup.idStarRate, tapped + 1);
        EXPECT_TRUE(Active(popup.obj_BtnSureOn));
        EXPECT_FALSE(Active(popup.obj_BtnSureOff));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Active(popup.listStar[static_cast<std::size_t>(i)]->obj_StarOn), i <= tapped)
                << "star " << i;
        }
    }
}

TEST_F(SettingsTest, ConfirmingStoresTheRatingAndOnlyFiveStarsOpenTheStore) {
    struct Case {
        int stars;
        bool store;
    };
    // The one case that opens the store sits in the middle, so the last case also shows that the
    // opened list starts empty after a restart.
    for (const Case c : {Case{4, false}, Case{5, true}, Case{1, false}}) {
        SCOPED_TRACE(c.stars);
        Launch([](GameSave& s) { s.starRate = -1; });
        Popup_Rate& popup = OpenRate();
        popup.BtnStar(*popup.listStar[static_cast<std::size_t>(c.stars - 1)]);
        popup.BtnOk();
        EXPECT_FALSE(Shows(popup));
        EXPECT_EQ(save().starRate, c.stars);
        EXPECT_EQ(Stored().starRate, c.stars);
        ASSERT_EQ(opened.size(), c.store ? 1u : 0u);
        if (c.store) {
            // The page address is the second element, so the size is asserted before it is read.
            ASSERT_EQ(opened[0].size(), 2u);
            EXPECT_EQ(opened[0][1], settings.store.url);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(SettingsTest, ConfirmingWithoutAStarKeepsThePopupAndTheAskedMark) {
    Launch([](GameSave& s) { s.starRate = -1; });
    Popup_Rate& popup = OpenRate();
    // Without a choice there is nothing to store, so the popup stays open for the player to pick a
    // star or close it.
    popup.BtnOk();
    EXPECT_TRUE(Shows(popup));
    EXPECT_EQ(save().starRate, 0);  // never -1 again: the rating is not offered twice
    EXPECT_EQ(Stored().starRate, 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(SettingsTest, ClosingOrBackKeyLeavesTheRatingAsked) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back);
        Launch([](GameSave& s) { s.starRate = -1; });
        Popup_Rate& popup = OpenRate();
        // Five stars is the choice that would open the store, so an empty opened list shows that
        // leaving does not confirm it.
        popup.BtnStar(*popup.listStar[4]);  // chosen but not confirmed
        if (back) {
            PressBack();
        } else {
            popup.BtnClose();
        }
        EXPECT_FALSE(Shows(popup));
        EXPECT_EQ(save().starRate, 0);
        EXPECT_EQ(Stored().starRate, 0);
        EXPECT_TRUE(opened.empty());
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace game::test
