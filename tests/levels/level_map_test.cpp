// The level map popup: its cards for the catalogue and the record, Play from a card, closing.

#include "tests/levels/levels_fixture.h"

namespace game::test {
namespace {

// Opens the map inside a fully launched shell and checks what its cards, buttons and the back key
// do. Each test shapes the record and the game manager through Launch, gets the popup from
// OpenMap, acts on it, then reads the scene name, the save or the analytics events. The engine in
// `running` and the `ins` singletons are shared state, so Launch comes before OpenMap, and the
// tests that launch once per case quit and drop the previous engine first.
class LevelMapTest : public LevelsTest {};

struct CardsCase {
    const char* what;
    std::vector<int> unlocked;
    int level;
};

TEST_F(LevelMapTest, CardsShowTheCatalogueWithLocksLabelsAndTheCurrentMarker) {
    const CardsCase cases[] = {
        {"fresh record", {}, 0},
        {"first two open, at the second", {0, 1}, 1},
        {"only the last open, at the third", {3}, 2},
    };
    for (const CardsCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (running) running->SendApplicationQuit();
        // Launch assigns a newly built engine to `running`, so without this reset the old engine
        // would still be alive while the new one is constructed.
        running.reset();
        Launch([&](GameSave& s, GameManager&) {
            // Set in every case because the data directory outlives a relaunch and Launch itself
            // rebuilds only the record's mini-game list.
            s.level = c.level;
            for (int i : c.unlocked)
                s.list_Minigames[static_cast<std::size_t>(i)].isUnlock = true;
        });
        Popup_Levels* map = OpenMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->gameObject().activeSelf());
        ASSERT_EQ(map->listMinigames.size(), kCatalogue.size());
        for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
            SCOPED_TRACE(i);
            Card_Minigame* card = map->listMinigames[i].Get();
            ASSERT_NE(card, nullptr);
            const bool open = std::find(c.unlocked.begin(), c.unlocked.end(),
                                        static_cast<int>(i)) != c.unlocked.end();
            EXPECT_EQ(card->idCard, static_cast<int>(i));
            EXPECT_EQ(card->text_Name->text, MiniGameTitle(kCatalogue[i]));
            EXPECT_EQ(card->text_Level->text, "Level " + std::to_string(i + 1));
            EXPECT_EQ(Active(card->obj_Lock), !open);
            // A locked card has its label text filled in all the same, but the label's object is
            // inactive.
            EXPECT_EQ(card->text_Level->gameObject().activeSelf(), open);
            // The marker follows the level and ignores the lock: with only card 3 open at level 2,
            // card 2 is locked and still marked.
            EXPECT_EQ(Active(card->obj_Current), static_cast<int>(i) == c.level);
        }
    }
}

TEST_F(LevelMapTest, ShowingAgainScrollsBackToTheTop) {
    // A catalogue longer than the list's view, so that the list can scroll.
    Launch([](GameSave& s, GameManager& gm) {
        gm.listMiniGame.clear();
        s.list_Minigames.clear();
        // Both lists grow together, so index i means the same game in each.
        for (int i = 0; i < 12; ++i) {
            gm.listMiniGame.push_back(kCatalogue[static_cast<std::size_t>(i) % kCatalogue.size()]);
            s.list_Minigames.emplace_back(i, std::string(NameOf(gm.listMiniGame.back())));
        }
    });
    Popup_Levels* map = OpenMap();
    ASSERT_NE(map, nullptr);
    map->Btn_Close();
    map->scroll->SetVerticalNormalizedPosition(0.0f);
    // Proves that the list really moved; a list too short to scroll could otherwise pass the last
    // check without any reset.
    ASSERT_LT(map->scroll->verticalNormalizedPosition(), 0.5f);
    OpenMap();
    EXPECT_NEAR(map->scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(LevelMapTest, ALockedCardOnlyClicks) {
    Launch([](GameSave& s, GameManager&) { s.list_Minigames[1].isUnlock = true; });
    Popup_Levels* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const int playTime = save().playTime;
    Tap(*map->listMinigames[0].Get());
    // A full second, where a successful start in the next test shows its scene after 0.3, so a
    // late scene change would be seen.
    Run(1.0);
    EXPECT_EQ(Scene(), kSceneHome);
    EXPECT_EQ(save().playTime, playTime);
    EXPECT_TRUE(Events("level_start").empty());
    EXPECT_FALSE(SceneManager::ins->isChangeForm);
}

struct PlayCase {
    const char* what;
    int level;
    int season;
    MiniGame cheat;
    // The card pressed, which is also the one unlocked; it can differ from `level`, and without a
    // cheat `level` decides the game.
    int tapped;
    MiniGame expected;
};

TEST_F(LevelMapTest, PlayOnAnOpenCardStartsTheCurrentLevelWithTheMapsSeasonPair) {
    const PlayCase cases[] = {
        {"first level", 0, 0, MiniGame::None, 0, MiniGame::RedLightGreenLight_reskin},
        {"older pair, first season", 1, 0, MiniGame::None, 1, MiniGame::MoveStopMove},
        {"older pair, later season", 1, 2, MiniGame::None, 1, MiniGame::MoveStopMove_dark},
        {"another card tapped plays the current level", 1, 1, MiniGame::None, 3,
         MiniGame::MoveStopMove_dark},
        {"newer value untouched by the map", 2, 1, MiniGame::None, 2, MiniGame::MoveStopMove_ios},
        {"debug override", 0, 0, MiniGame::TugOfWar_Reskin, 0, MiniGame::TugOfWar_Reskin},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (running) running->SendApplicationQuit();
        running.reset();
        Launch([&](GameSave& s, GameManager& gm) {
            s.level = c.level;
            s.victoryAllCount = c.season;
            // The offset keeps the total apart from the level, so an event that reported the level
            // by mistake would fail: level 1 must give "8".
            s.totalLevel = 7 + c.level;
            s.list_Minigames[static_cast<std::size_t>(c.tapped)].isUnlock = true;
            gm.levelCheat = c.cheat;
        });
        Popup_Levels* map = OpenMap();
        ASSERT_NE(map, nullptr);
        const int playTime = save().playTime;
        const int session = save().playTime_Session;
        Tap(*map->listMinigames[static_cast<std::size_t>(c.tapped)].Get());

        EXPECT_EQ(GameManager::ins->formGamePlay, c.expected);
        EXPECT_EQ(save().playTime, playTime + 1);
        EXPECT_EQ(save().playTime_Session, session + 1);
        EXPECT_EQ(Stored().playTime, playTime + 1);  // saved at once
        const auto starts = Events("level_start");
        ASSERT_EQ(starts.size(), 1u);
        // The event names the catalogue entry, not the game that opens: level 1 in season 2
        // reports MoveStopMove while MoveStopMove_dark starts, and the debug case reports the Red
        // Light entry while Tug of War starts.
        EXPECT_EQ(Param(starts[0], "name_game"),
                  NameOf(kCatalogue[static_cast<std::size_t>(c.level)]));
        EXPECT_EQ(Param(starts[0], "total_level"), std::to_string(7 + c.level));
        Run(0.3);
        EXPECT_EQ(Scene(), NameOf(c.expected));
    }
}

TEST_F(LevelMapTest, WithTheTransitionOnPlayGoesThroughTheTransitionScreen) {
    Launch([](GameSave& s, GameManager& gm) {
        s.level = 3;
        s.list_Minigames[3].isUnlock = true;
        gm.isLoading2 = true;
    });
    Popup_Levels* map = OpenMap();
    ASSERT_NE(map, nullptr);
    Tap(*map->listMinigames[3].Get());
    Run(0.3);
    EXPECT_EQ(Scene(), kSceneLoading2);
    EXPECT_EQ(GameManager::ins->formGamePlay, MiniGame::TugOfWar_Reskin);
    Run(2.5);
    EXPECT_EQ(Scene(), "TugOfWar_Reskin");
}

TEST_F(LevelMapTest, BackKeyAndCloseButtonCloseTheMapAndBringTheFormBack) {
    Launch();
    for (const bool byBackKey : {true, false}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        Popup_Levels* map = OpenMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->isOpened);
        int closed = 0;
        // Set again on each pass because the lambda refers to that pass's own counter; a count of
        // 1 also rules out a double call.
        map->OnClosed = [&closed] { ++closed; };
        if (byBackKey) {
            PressBack();
        } else {
            map->Btn_Close();
        }
        EXPECT_FALSE(map->gameObject().activeSelf());
        EXPECT_FALSE(map->isOpened);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(Scene(), kSceneHome);
    }
}

TEST_F(LevelMapTest, BackKeyIsIgnoredWhileInputIsBlocked) {
    Launch();
    Popup_Levels* map = OpenMap();
    ASSERT_NE(map, nullptr);
    SceneManager::ins->BlockInput(true);
    PressBack();
    EXPECT_TRUE(map->gameObject().activeSelf());
    SceneManager::ins->BlockInput(false);
    // The same key closes the map once input is free, which shows that the first press failed
    // because of the block.
    PressBack();
    EXPECT_FALSE(map->gameObject().activeSelf());
}

}  // namespace
}  // namespace game::test
