// Red Light Green Light played inside the real shell: what the shell's in-game form and end
// popup make of it, the lent skins at its end, and its scene settings file.

#include <fstream>

#include <fmt/format.h>

#include "minigames/red_light_green_light/player_base.h"
#include "minigames/red_light_green_light/red_light_green_light.h"
#include "platform/core/log.h"
#include "platform/storage/asset_folder.h"
#include "platform/ui/canvas_group.h"
#include "shell/core/sound.h"
#include "shell/skins/player_skin_manager.h"
#include "tests/game/game_fixture.h"

namespace game::test {
namespace {

// Also names the scene's settings file in the last test, with ".json" added.
constexpr const char* kRace = "RedLightGreenLight_reskin";

class RaceInShellTest : public GameTest {};

TEST_F(RaceInShellTest, TheRaceSilencesTheMusicAndItsRankReachesTheEndPopup) {
    saved.level = 0;
    LaunchAndPlay(Pilot::Autopilot, kRace);
    Form_GamePlay* form = Form_GamePlay::Current();
    ASSERT_NE(form, nullptr) << "the race's form is the shell's in-game form";
    // Levels are stored from 0 and shown from 1, so the saved level 0 reads "Level 1".
    EXPECT_EQ(form->txt_Level->text, "Level 1");
    ASSERT_TRUE(GameManager::ins->soundManager);
    EXPECT_FALSE(GameManager::ins->soundManager->enabled()) << "no home music in the race";

    ASSERT_TRUE(RunUntil([this] { return EndPopup() != nullptr; }, 60.0));
    Popup_EndGame& end = *EndPopup();
    EXPECT_TRUE(end.isWin);
    // The finishing place depends on how the race went, so the popup is compared with the
    // session's rank and not with a fixed number.
    const int rank = MiniGameSession::Current()->rank();
    ASSERT_GE(rank, 1);
    ASSERT_TRUE(end.txt_Top);
    EXPECT_TRUE(end.txt_Top->gameObject().activeInHierarchy());
    EXPECT_EQ(end.txt_Top->text, "TOP #" + std::to_string(rank));
    // The win moves the stored level from 0 to 1.
    EXPECT_EQ(save().level, 1);
}

TEST_F(RaceInShellTest, HiddenInterfaceHidesTheRaceForm) {
    LaunchAndPlay(Pilot::Person, kRace);
    EXPECT_TRUE(Form_GamePlay::Current() != nullptr);
    GameManager::ins->isHideUI = true;
    // The flag is set while the form is already open, so Show() is called again to apply it.
    // Hiding shows as zero alpha on the form canvas's group.
    Form_GamePlay::Current()->Show();
    auto* group = SceneManager::ins->formCanvas->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(RaceInShellTest, TheCarelessPlayerIsShotAndLoses) {
    LaunchAndPlay(Pilot::Careless, kRace);
    ASSERT_TRUE(RunUntil(
        [] { return SceneManager::ins->popup_Revive && SceneManager::ins->popup_Revive->isOpened; },
        40.0))
        << "shot with time left: a revive is offered";
    // Declining the revive is what turns the death into a loss; until then the end popup isn't
    // expected.
    running->Get<engine::ScriptedInput>()->ClickElement("BtnLoseIt");
    ASSERT_TRUE(RunUntil([this] { return EndPopup() != nullptr; }, 10.0));
    EXPECT_FALSE(EndPopup()->isWin);
    // A loss keeps the level at 0 and marks that same index in the list.
    EXPECT_EQ(save().level, 0);
    EXPECT_EQ(save().listWinMinigame[0], 1) << "marked lost";
}

TEST_F(RaceInShellTest, AtTheEndOnlyTheWornLentSkinsAreTakenBack) {
    struct Case {
        const char* what;
        int wornHair, lentHair;
        bool hairTakenBack;
    };
    // Both cases lend hair 3. Worn, it is locked again, its ad count goes from 1 to 0 and the worn
    // hair from 3 back to 0. Not worn, it stays unlocked with its count of 1, and the worn hair
    // stays 0.
    const Case cases[] = {
        {"lent and worn in the race", 3, 3, true},
        {"lent, not worn in the race", 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so each case tears that down first and gets
        // its own data folder and engine.
        TearDown();
        SetUp();
        Launch(Pilot::Person);  // first start: the record gets its skin lists
        ASSERT_TRUE(RunUntil([this] { return InScene(kSceneHome); }, 30.0));
        // A copy, not a reference: the live save goes away with the engine below.
        GameSave record = save();
        record.listSkins_Hair[static_cast<std::size_t>(c.lentHair)].isUnlock = true;
        record.listSkins_Hair[static_cast<std::size_t>(c.lentHair)].amountVideAds = 1;
        record.idSkin_Hair = c.wornHair;
        // The first engine is shut down before the next launch writes the edited record, so
        // nothing it saves on quitting can replace that record.
        running->SendApplicationQuit();
        running.reset();
        saved = record;

        LaunchAndPlay(Pilot::Autopilot, kRace);
        ASSERT_TRUE(RunUntil([this] { return EndPopup() != nullptr; }, 60.0));
        const Skin_Save& lent = save().listSkins_Hair[static_cast<std::size_t>(c.lentHair)];
        EXPECT_EQ(lent.isUnlock, !c.hairTakenBack);
        EXPECT_EQ(lent.amountVideAds, c.hairTakenBack ? 0 : 1);
        EXPECT_EQ(save().idSkin_Hair, c.hairTakenBack ? 0 : c.wornHair);
    }
}

TEST_F(RaceInShellTest, ThePlayerRunsInTheWornSkinsAndTheChosenNumber) {
    // The numbers cover each padding width: 1 is shown as "001", 67 as "067", and 456 needs none.
    for (const int number : {1, 456, 67}) {
        SCOPED_TRACE(number);
        TearDown();
        SetUp();
        Launch(Pilot::Person);  // first start: the record gets its skin lists
        ASSERT_TRUE(RunUntil([this] { return InScene(kSceneHome); }, 30.0));
        GameSave record = save();
        // The hair is unlocked as well as selected, so the record describes a skin the player
        // owns.
        record.listSkins_Hair[2].isUnlock = true;
        record.idSkin_Hair = 2;
        record.user_number = number;
        running->SendApplicationQuit();
        running.reset();
        saved = record;

        LaunchAndPlay(Pilot::Person, kRace);
        ASSERT_TRUE(RedLightGreenLight::ins && RedLightGreenLight::ins->myPlayer);
        auto* skins = RedLightGreenLight::ins->myPlayer->gameObject()
                          .GetComponentInChildren<PlayerSkinManager>();
        ASSERT_NE(skins, nullptr) << "the race's player is dressed by the skin manager";
        EXPECT_EQ(skins->shownHair(), 2);
        ASSERT_TRUE(skins->txt_STT_Back);
        EXPECT_EQ(skins->txt_STT_Back->text(), fmt::format("{:03}", number));
    }
}

TEST_F(RaceInShellTest, TheSceneSettingsFileOverridesANumberAndReportsABadKey) {
    // Lies inside the data folder, so TearDown removes it with the rest.
    const std::filesystem::path assets = dataDir / "assets";
    std::filesystem::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes" / (std::string(kRace) + ".json"))
        << R"({"dummyCount": 0, "trackWidht": 20, "guardsPerSide": "three"})";
    // The asset folder is a process-wide setting, so the old one is kept to be put back for later
    // tests.
    const std::filesystem::path shipped = engine::AssetFolder();
    engine::SetAssetFolder(assets);
    // Starts before the launch, because the settings are read while the race scene is being set
    // up.
    engine::Log::Capture log;
    LaunchAndPlay(Pilot::Person, kRace);
    // Restored before the fatal asserts below, which would leave the test early. A fatal assert
    // inside LaunchAndPlay returns only from that helper, so this line still runs.
    engine::SetAssetFolder(shipped);

    ASSERT_TRUE(RedLightGreenLight::ins);
    // The valid entry takes effect even though the two others in the file are rejected.
    EXPECT_TRUE(RedLightGreenLight::ins->listDummy.empty()) << "the file's dummyCount 0";
    EXPECT_TRUE(log.Contains("unknown key \"trackWidht\""));
    EXPECT_TRUE(log.Contains("\"guardsPerSide\" should be a whole number"));
    // At least one error for each of the two bad entries.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace
}  // namespace game::test
