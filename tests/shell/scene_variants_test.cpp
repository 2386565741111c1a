// The scene-variant components (picks by platform, season and time, the round lost after seven
// seconds, the picture of the coming mini-game) and the loading dots.

#include <set>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/ui/ui_factory.h"
#include "shell/form_loading.h"
#include "shell/scene_variants.h"
#include "tests/shell/shell_fixture.h"

namespace game::test {
namespace {

// Collects the distinct values that 400 picks give. Comparing the result with an exact set checks
// both sides at once: a value outside the set shows up as an extra, and one that is never drawn is
// missing. With six equally likely values, the chance of missing one in 400 draws is negligible.
std::set<int> Draws(int (*pick)(int), int season) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i)
        seen.insert(pick(season));
    return seen;
}

TEST(SceneVariantPicks, EachSeasonDrawsFromItsOwnEntries) {
    // A fixed seed makes the draws repeat from run to run, so a failure can be reproduced.
    engine::Random::InitState(11);
    struct Case {
        int season;
        std::set<int> scene, trigger;
    };
    // The two picks differ in season 0 alone: the scene pick stays within 0 to 2, while the
    // trigger pick spans all six entries. Seasons 1 and 4 both draw from 3 to 5, so later seasons
    // share the second half.
    const Case cases[] = {
        {0, {0, 1, 2}, {0, 1, 2, 3, 4, 5}},
        {1, {3, 4, 5}, {3, 4, 5}},
        {4, {3, 4, 5}, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Draws(PickSeasonEntry, c.season), c.scene) << "season " << c.season;
        EXPECT_EQ(Draws(PickTriggerEntry, c.season), c.trigger) << "season " << c.season;
    }
    EXPECT_EQ(Draws(PickSeasonEntry, -1), std::set<int>{-1}) << "a negative count picks nothing";
}

TEST(SceneVariantPicks, DemoPicturesFollowTheCatalogueOrder) {
    // The position in this order is the index into the picture list. The last three rows have no
    // picture and give -1; plain MoveStopMove is among them, although its _ios namesake has
    // picture 3.
    const std::pair<MiniGame, int> cases[] = {
        {MiniGame::RedLightGreenLight_reskin, 0},
        {MiniGame::TugOfWar_Reskin, 1},
        {MiniGame::Tachkeo_reskin, 2},
        {MiniGame::MoveStopMove_ios, 3},
        {MiniGame::MoveStopMove_dark_ios, 4},
        {MiniGame::MoveStopMove_End_ios, 5},
        {MiniGame::CraftRunner_ios, 6},
        {MiniGame::GlassGameAddAsset_reskin, 7},
        {MiniGame::SutDat_Reskin, 8},
        {MiniGame::Scene_TeamUp1, -1},
        {MiniGame::None, -1},
        {MiniGame::MoveStopMove, -1},
    };
    for (auto [game, index] : cases) {
        EXPECT_EQ(DemoMinigame::DemoIndex(game), index) << NameOf(game);
    }
}

TEST(LoadingDots, OneDotPerWholeSecond) {
    // Part seconds are cut off, so 0.99 adds no dot and 2.5 adds two. The dots neither stop nor
    // wrap at three, as 7.2 gives seven, and a negative time counts as none.
    const std::pair<float, std::string> cases[] = {
        {0.0f, "Loading"},    {0.99f, "Loading"},       {1.0f, "Loading."}, {2.5f, "Loading.."},
        {3.0f, "Loading..."}, {7.2f, "Loading......."}, {-1.0f, "Loading"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(UILoadingText::TextAfter(seconds), text) << seconds;
    }
}

class SceneVariantsTest : public ShellTest {
  protected:
    engine::World& world() { return running->world(); }
    // The entries start inactive, so one found active later was switched on by the component under
    // test.
    std::vector<engine::Ref<engine::GameObject>> Entries(int n) {
        std::vector<engine::Ref<engine::GameObject>> list;
        for (int i = 0; i < n; ++i) {
            engine::GameObject& o = world().CreateObject("Entry" + std::to_string(i));
            o.SetActive(false);
            list.emplace_back(o);
        }
        return list;
    }
    // Gives the indices of the active entries in rising order.
    static std::vector<int> ActiveOnes(const std::vector<engine::Ref<engine::GameObject>>& list) {
        std::vector<int> on;
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            if (list[static_cast<std::size_t>(i)]->activeSelf()) on.push_back(i);
        }
        return on;
    }
    void Run(double seconds) {
        // Adding a half before the cut to int rounds to the nearest frame, so 0.7 seconds is 63
        // frames even if the product lands just below 63.
        for (int i = 0, n = static_cast<int>(seconds * 90 + 0.5); i < n; ++i) {
            running->Frame(1.0 / 90.0);
        }
    }
};

TEST_F(SceneVariantsTest, LoadSceneTimerShowsTheLobbyThenAnEntryAfterItsDelay) {
    Launch();
    auto candies = Entries(6);
    // All entries start on here, so finding none active after half a second shows that the timer
    // switched them off.
    for (auto& c : candies)
        c->SetActive(true);
    engine::GameObject& lobby = world().CreateObject("Lobby");
    lobby.SetActive(false);
    auto& timer = world().CreateObject("Timer").AddComponent<LoadSceneTimer>();
    timer.delayTimer = 1.0f;
    timer.lobby = engine::Ref<engine::GameObject>(lobby);
    timer.candies = candies;
    Run(0.5);
    EXPECT_TRUE(lobby.activeSelf());
    EXPECT_TRUE(ActiveOnes(candies).empty());
    // Brings the total to 1.2 seconds, past the delay of 1.
    Run(0.7);
    EXPECT_FALSE(lobby.activeSelf());
    // More than one active entry is accepted, as long as all of them lie in 0 to 2, the scene
    // pick's range for season 0.
    const std::vector<int> on = ActiveOnes(candies);
    ASSERT_FALSE(on.empty());
    for (const int i : on)
        EXPECT_LT(i, 3) << "first season entries only";
}

TEST_F(SceneVariantsTest, CheckPlatformShowsTheObjectOfItsPlatform) {
    Launch();
    struct Case {
        DevicePlatform platform;
        bool lobby, random;
    };
    for (const Case c :
         {Case{DevicePlatform::Android, true, false}, Case{DevicePlatform::IPhone, false, true},
          Case{DevicePlatform::Other, false, false}}) {
        // Fresh objects for each case keep the previous case's switching out of the result. The
        // third case expects both to stay off.
        auto objects = Entries(2);
        auto& check = world().CreateObject("Check").AddComponent<checkPlatform>();
        check.platform = c.platform;
        check.lobby = objects[0];
        check.random = objects[1];
        Run(0.05);
        EXPECT_EQ(objects[0]->activeSelf(), c.lobby);
        EXPECT_EQ(objects[1]->activeSelf(), c.random);
    }
    EXPECT_EQ(CurrentDevicePlatform(), DevicePlatform::Android) << "desktop plays Android's";
}

TEST_F(SceneVariantsTest, DemoMinigameShowsThePictureOfTheComingGame) {
    Launch();
    std::vector<std::shared_ptr<const engine::Texture>> pictures;
    // The sprite is compared by pointer, so each picture must be an object of its own.
    for (int i = 0; i < 9; ++i)
        pictures.push_back(std::make_shared<engine::Texture>(4 + i, 4));
    engine::Canvas& canvas = engine::ui::CreateCanvas(world(), "C");
    engine::Image& image =
        engine::ui::CreateImage(world(), "Img", canvas.transform(), {0, 0}, {10, 10}, {1, 1, 1, 1});
    // The image is switched off before the component is added, so that the component is enabled
    // only after its picture list and the coming game are set.
    image.gameObject().SetActive(false);
    auto& demo = image.gameObject().AddComponent<DemoMinigame>();
    demo.Img = engine::Ref<engine::Image>(image);
    demo.listDemo = pictures;
    GameManager::ins->formGamePlay = MiniGame::CraftRunner_ios;
    image.gameObject().SetActive(true);
    EXPECT_EQ(image.sprite, pictures[6]);
    // Switching off and on again makes the component look at the coming game anew; changing
    // formGamePlay alone is not what the test relies on.
    image.gameObject().SetActive(false);
    GameManager::ins->formGamePlay = MiniGame::Scene_TeamUp1;
    image.gameObject().SetActive(true);
    EXPECT_EQ(image.sprite, pictures[6]) << "a game without a picture leaves it";
}

TEST_F(SceneVariantsTest, TheLoadingLabelGainsADotEachSecondFromItsEnabling) {
    Launch();
    engine::Canvas& canvas = engine::ui::CreateCanvas(world(), "C");
    engine::Text& label = engine::ui::CreateText(world(), "T", canvas.transform(), "");
    label.gameObject().AddComponent<UILoadingText>();
    Run(0.5);
    EXPECT_EQ(label.text, "Loading");
    // The label has now been enabled for 2.5 seconds, which gives two dots.
    Run(2.0);
    EXPECT_EQ(label.text, "Loading..");
    // Without a restart the count would reach 2.8 seconds and still show two dots, so the bare
    // text proves that it began again.
    label.gameObject().SetActive(false);
    label.gameObject().SetActive(true);
    Run(0.3);
    EXPECT_EQ(label.text, "Loading") << "enabling starts again";
}

}  // namespace
}  // namespace game::test
