// The glass-bridge scene, played headless through the input layer and the scene's objects.

#include <cstdio>
#include <string>

#include "tests/glass_bridge/glass_fixture.h"

#include "minigames/glass_bridge/glass_sound.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/physics/physics.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/kit/scene_settings.h"
#include "shell/minigame_session.h"
#include "shell/scene_manager.h"

namespace game::test {
namespace {

using GlassGame3::Events;
using GlassGame3::ManageGlassObj;

// Plays the scene frame by frame without a display. Settings are changed before Launch, because
// the scene is built from them; StartPlay then gives the first touch, and the play is driven by
// scripted touches, by dropping the player on a chosen spot or by direct calls. What the game
// asked of the shell is read from the static counters of the stub popups. Tests that launch in a
// loop drop the shell and forget the record after each pass, so that the next one starts afresh.
// The last test only reads the settings files.
bool IsTrigger(const engine::GameObject* pane) {
    const auto* box = pane != nullptr ? pane->GetComponent<engine::BoxCollider>() : nullptr;
    return box != nullptr && box->isTrigger();
}

// Returns a copy of the colour of the sheet's material, so a value taken in one frame does not
// follow later changes. The pane must not be null.
engine::Vec4 Look(const engine::GameObject* pane) {
    return ManageGlassObj::Sheet(*pane)->material().color;
}

// Counts a bot only if its parents are active too, so bots under a hidden parent count as none.
// Without a bots object the result is 0, but the hub itself must exist.
int ShownBots() {
    int n = 0;
    if (auto* bots = GlassGame3::GlassGameHandle::Instance()->bots.Get()) {
        for (engine::Transform* child : bots->transform().children())
            n += child->gameObject().activeInHierarchy() ? 1 : 0;
    }
    return n;
}

TEST_F(GlassSceneTest, TheLevelSizeFollowsTheSeason) {
    // With the default record both sizes are 2 plus 2 per season, up to 7: season 3 would give 8
    // and is cut to 7, and season 6 shows that the cap still holds.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 4}, {2, 6}, {3, 7}, {6, 7}};
    for (const auto& [seasons, size] : cases) {
        Launch(seasons);
        Run(1.0);
        EXPECT_EQ(static_cast<int>(gen().pairs.size()), size) << "season " << seasons;
        EXPECT_EQ(ShownBots(), size) << "season " << seasons;
        running.reset();
        GlassGame3::UserData::Forget();
    }
}

TEST_F(GlassSceneTest, PairsStandAStepApartAndTheGoalHalfAStepPastTheLast) {
    // With a step of 3 the pairs stand 3 and 6 past the start, and the goal stands at 6 + 1.5 =
    // 7.5.
    settings.distancePerG = 3.0f;
    Launch(0);
    const engine::Vec3 start = gen().groundStart->transform().position();
    ASSERT_EQ(gen().pairs.size(), 2u);
    EXPECT_NEAR(pair(0).transform().position().z - start.z, 3.0f, 1e-4f);
    EXPECT_NEAR(pair(1).transform().position().z - start.z, 6.0f, 1e-4f);
    EXPECT_NEAR(gen().goal->transform().position().z - start.z, 7.5f, 1e-4f);
    // The entry in the list has to be the very component on the pair's object, not a second one.
    EXPECT_EQ(pair(0).gameObject().GetComponent<ManageGlassObj>(), &pair(0));
    // The links must follow the same order as the list: from the start to pair 0, and from the
    // last pair to the goal.
    EXPECT_EQ(gen().groundStart->GetComponent<ManageGlassObj>()->nextGround.Get(),
              &pair(0).gameObject());
    EXPECT_EQ(pair(1).nextGround.Get(), gen().goal.Get());
    // The builder's children: the start platform first, then the pairs near to far.
    EXPECT_EQ(gen().transform().GetChild(0), &gen().groundStart->transform());
    EXPECT_EQ(gen().transform().GetChild(1), &pair(0).transform());
}

TEST_F(GlassSceneTest, EveryPairHasExactlyOneHoldingPane) {
    int pairs = 0, firstBreaks = 0;
    for (int seed = 1; seed <= 12; ++seed) {
        Launch(3, true, seed);
        for (const auto& ref : gen().pairs) {
            const ManageGlassObj& p = *ref;
            // The breaking pane is the one whose box is a trigger; the holding one stays solid.
            // isGlass1 and BreakingPane have to agree with the colliders, or the rules and the
            // physics would disagree about who falls.
            const bool t1 = IsTrigger(p.glass1.Get());
            const bool t2 = IsTrigger(p.glass2.Get());
            EXPECT_NE(t1, t2) << "seed " << seed << " pair " << p.index;
            EXPECT_EQ(t1, p.isGlass1);
            EXPECT_EQ(p.BreakingPane(), t1 ? p.glass1.Get() : p.glass2.Get());
            EXPECT_TRUE(p.isPerfect);
            firstBreaks += p.isGlass1 ? 1 : 0;
            ++pairs;
        }
        running.reset();
        GlassGame3::UserData::Forget();
    }
    ASSERT_EQ(pairs, 12 * 7);
    // Five draws in nine break the first pane, so about 47 of the 84 are expected. Integer
    // division makes the limits 29 and 64, so 30 to 63 passes: wide enough for chance, but not for
    // a draw that keeps picking one side.
    EXPECT_GT(firstBreaks, pairs * 35 / 100);
    EXPECT_LT(firstBreaks, pairs * 77 / 100);
}

TEST_F(GlassSceneTest, AFallOnABreakingPaneOffersTheReviveWhichReturnsToTheStart) {
    Launch(0);
    StartPlay();
    Run(0.5);
    auto* zoom = running->world().Find("SubCamFX")->GetComponent<engine::Camera>();
    // Read before the fall, because the zoom narrows the angle and the revive has to bring back
    // exactly this value.
    const float zoomFov = zoom->fieldOfView;
    engine::GameObject* breaking = pair(0).BreakingPane();
    // The drop starts 0.6 above the pane, so the physics step finds the contact and the handler is
    // not called by hand.
    DropPlayerAt(breaking->transform().position());
    ASSERT_TRUE(RunUntil([this] { return player().falls == 1; }, 2.0));
    EXPECT_FALSE(breaking->activeSelf()) << "the pane shattered";
    EXPECT_FALSE(pair(0).isPerfect);
    EXPECT_FALSE(hub()->canCallRevive);
    EXPECT_TRUE(zoom->enabled()) << "the fall camera took over";
    Run(0.5);
    EXPECT_LT(player().transform().position().y, -1.0f) << "the fall is seen";
    EXPECT_LT(zoom->fieldOfView, zoomFov);
    // The offer waits for settings.delayEach, so half a second after the fall nothing has been
    // shown yet.
    EXPECT_EQ(GlassStubRevive::shows, 0);
    ASSERT_TRUE(RunUntil([] { return GlassStubRevive::shows > 0; }, settings.delayEach + 2.0));
    EXPECT_EQ(GlassStubEndGame::shows, 0);
    EXPECT_EQ(GlassStubRevive::shows, 1) << "one life, one revive offer";
    Run(3.0);  // the popup is open: the clock holds
    ASSERT_TRUE(GlassStubRevive::lastAction);
    // Moves the clock well away from the limit; otherwise a revive that leaves it alone would be
    // hard to tell from one that resets it.
    ui().globalCountDown = 12.0f;
    // Stands for the player accepting the offer, as the stub only keeps the action. The return to
    // the start has to happen within this call: the checks below run no further frame before they
    // look.
    GlassStubRevive::lastAction();
    EXPECT_FALSE(SceneManager::ins->isPause);
    EXPECT_FLOAT_EQ(ui().globalCountDown, settings.timeLimit) << "a new life has the full time";
    EXPECT_NEAR(player().transform().position().z, player().startPost.z, 1e-3f);
    EXPECT_TRUE(player().canFX);
    EXPECT_TRUE(hub()->canCallRevive);
    EXPECT_FALSE(zoom->enabled());
    EXPECT_FLOAT_EQ(zoom->fieldOfView, zoomFov) << "its own starting value, not a fixed one";
    EXPECT_EQ(player().nextGlass.Get(), &pair(0));
    // In a second of gravity a player without ground underneath would drop far below -0.2.
    Run(1.0);
    EXPECT_GT(player().transform().position().y, -0.2f) << "standing at the start again";
}

// One life allows one break. The second contact is made by calling the handler with the pane's
// collider, so the test does not depend on where the falling body passes. Both counters must stay
// at 1 and the second pane must stay whole.
TEST_F(GlassSceneTest, ASecondBreakInTheSameLifeDoesNothingMore) {
    Launch(0);
    StartPlay();
    DropPlayerAt(pair(0).BreakingPane()->transform().position());
    ASSERT_TRUE(RunUntil([this] { return player().falls == 1; }, 2.0));
    // Falling on through the zone under the bridge and a second breaking pane.
    player().OnTriggerEnter(*pair(1).BreakingPane()->GetComponent<engine::BoxCollider>());
    Run(3.0);
    EXPECT_EQ(player().falls, 1);
    EXPECT_EQ(player().panesBroken, 1);
    EXPECT_TRUE(pair(1).BreakingPane()->activeSelf());
    EXPECT_LE(GlassStubRevive::shows, 1);
}

TEST_F(GlassSceneTest, TheGoalCountsOnceHoweverOftenItIsTouched) {
    Launch(0);
    StartPlay();
    // Taken as the base, so the checks hold whatever level the record starts at.
    const int level = GlassGame3::UserData::Instance().currentLevel;
    engine::GameObject* goal = running->world().Find("GoalTrigger");
    ASSERT_NE(goal, nullptr);
    auto& trigger = *goal->GetComponent<engine::BoxCollider>();
    // Three direct calls and then a real drop into the zone touch the goal again and again in one
    // life; the level, the result and the popup may each react just once.
    for (int i = 0; i < 3; ++i)
        player().OnTriggerEnter(trigger);
    DropPlayerAt(goal->transform().position());
    Run(settings.delayEach + settings.addForWin + 1.0);
    EXPECT_EQ(GlassGame3::UserData::Instance().currentLevel, level + 1);
    EXPECT_EQ(GlassStubEndGame::shows, 1);
    EXPECT_TRUE(GlassStubEndGame::win);
    EXPECT_EQ(ui().resultsReported, 1);
    // Reads the file again, so a level raised only in memory fails.
    const auto reread = GlassGame3::LoadUserData(dataDir);
    EXPECT_EQ(reread.currentLevel, level + 1) << "saved";
    Run(3.0);
    // The builder's children are the start platform and the pairs, so season 0 gives 2 + 1 = 3.
    // Breaking them a second time would push the count higher.
    EXPECT_EQ(gen().brokenChildren, static_cast<int>(gen().pairs.size()) + 1) << "blown up once";
    EXPECT_FALSE(pair(0).glass1->activeSelf());
}

TEST_F(GlassSceneTest, AStrayTriggerNeverEndsALife) {
    Launch(0);
    StartPlay();
    engine::GameObject& stray = running->world().CreateObject("SplashZone");
    stray.transform().SetPosition(player().transform().position());
    auto& box = stray.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({3, 3, 3});
    // The zone surrounds the player, so a second of physics can report the overlap by itself. The
    // direct call after it makes sure that the handler sees this collider at least once.
    Run(1.0);
    player().OnTriggerEnter(box);
    EXPECT_TRUE(player().canFX);
    EXPECT_TRUE(player().canJump);
    EXPECT_EQ(player().falls, 0);
    // A revive offer comes with a delay after a fall, so its absence means something only after a
    // wait.
    Run(3.0);
    EXPECT_EQ(GlassStubRevive::shows, 0);
}

TEST_F(GlassSceneTest, RunningOutOfTimeLosesAndAFallAfterItOffersNoRevive) {
    settings.timeLimit = 12.0f;
    Launch(0);
    int overs = 0, warnings = 0;
    // The counters' addresses serve as listener keys, so these two are added beside the game's own
    // listeners and replace none of them.
    Events().OnGameOver.Add(&overs, [&] { ++overs; });
    Events().On10secLeft.Add(&warnings, [&] { ++warnings; });
    // The text is the rest plus one, so a limit of 12 reads 00:13.
    EXPECT_EQ(form().txt_Time->text, "00:13") << "the whole time limit, before the start";
    StartPlay();
    // The clock passes the ten-second mark after two of the twelve seconds, so this one wait
    // covers both the warning and the end, and each is expected once.
    ASSERT_TRUE(RunUntil([this] { return hub()->isGameOver; }, 13.0));
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(form().txt_Time->text, "Game Over");
    // The time has run out, so this fall must not open a way back: no revive offer, and no second
    // end-of-game popup after the one for the lost time.
    DropPlayerAt(pair(0).BreakingPane()->transform().position());
    Run(settings.delayEach + 3.0);
    EXPECT_EQ(GlassStubRevive::shows, 0);
    EXPECT_EQ(GlassStubEndGame::shows, 1);
    EXPECT_FALSE(GlassStubEndGame::win);
}

TEST_F(GlassSceneTest, ACountDownBeforeThePlayShowsTheSecondsThenGo) {
    settings.countdownToStart = 3.0f;
    Launch(0);
    // A plain tap instead of StartPlay: the count would use up its three-second wait, and the
    // banner has to be watched from the first frame.
    script().Tap({270, 200});
    std::vector<std::string> shown;
    for (int i = 0; i < 90 * 5; ++i) {
        running->Frame(kFrame);
        const engine::Text& banner = *form().txtBanner;
        // A text stays for many frames, so it is stored only when it differs from the last one,
        // and only while the banner can be seen. However many frames show 3, the list gets one
        // entry for it.
        if (banner.gameObject().activeInHierarchy() &&
            (shown.empty() || shown.back() != banner.text))
            shown.push_back(banner.text);
        // While the count runs, the play has to stay locked in each frame; a check after the loop
        // would miss a lock that opens too early.
        if (!ui().started) {
            EXPECT_FALSE(hub()->canStartGame);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO!"}));
    EXPECT_TRUE(ui().started);
    EXPECT_TRUE(hub()->canStartGame);
    EXPECT_FALSE(ui().canCd);
}

TEST_F(GlassSceneTest, TheTenSecondWarningComesOncePerLife) {
    settings.timeLimit = 11.0f;
    Launch(0);
    StartPlay();
    // The play begins with 11 seconds, so the ten-second mark passes after one and about 8.5 are
    // left here: one alert. Two seconds later the clock is still under ten, and that must not
    // alert again.
    Run(2.5);
    EXPECT_EQ(ui().alerts, 1);
    Run(2.0);
    EXPECT_EQ(ui().alerts, 1);
    // About 6.5 seconds are left, more than the 4 allowed for the offer, so the clock does not run
    // out first. If it did, the fall would bring no revive.
    DropPlayerAt(pair(0).BreakingPane()->transform().position());
    ASSERT_TRUE(RunUntil([] { return GlassStubRevive::shows > 0; }, 4.0));
    GlassStubRevive::lastAction();
    // The revive puts the clock back to 11, so it crosses the ten-second mark once more within
    // this run.
    Run(2.5);
    EXPECT_EQ(ui().alerts, 2) << "a new life, a new warning";
}

TEST_F(GlassSceneTest, TheHintBlinksTheHoldingPaneAndLeavesEveryLookAsItWas) {
    // The two panes get different colours, so giving one pane the other's look after the blink
    // would be noticed.
    settings.paneColorHolding = {0.6f, 0.8f, 1.0f, 0.3f};
    settings.paneColorBreaking = {0.7f, 0.85f, 0.95f, 0.32f};
    // Both flags are read in Boot, so they have to be set before Launch. With them the reward is
    // granted without an ad, and the clock may be checked right after the call.
    skipAds = true;  // rewards without ads
    withAdManager = true;
    Launch(0);
    StartPlay();
    ManageGlassObj& p = pair(0);
    const engine::GameObject* holding = p.HoldingPane();
    const engine::GameObject* breaking = p.BreakingPane();
    ui().canGlobalCD = true;
    player().PlayerUseHint();
    EXPECT_TRUE(ui().canGlobalCD) << "the clock runs again once the hint is earned";
    int hintedFrames = 0, breakingChanged = 0;
    // The loop runs past the end of the blink, so the looks compared after it are the restored
    // ones. A frame counts as lit only if the colour equals hintColor exactly. The breaking pane
    // is compared in each frame, as a change undone in time would escape a check at the end.
    for (int i = 0; i < 90 * 3; ++i) {
        running->Frame(kFrame);
        const engine::Vec4 h = Look(holding);
        hintedFrames += h == settings.hintColor ? 1 : 0;
        breakingChanged += Look(breaking) != settings.paneColorBreaking ? 1 : 0;
    }
    EXPECT_GT(hintedFrames, 60) << "it blinks for about two seconds, half of it lit";
    EXPECT_LT(hintedFrames, 150);
    EXPECT_EQ(breakingChanged, 0);
    EXPECT_EQ(Look(holding), settings.paneColorHolding) << "the holding pane keeps its own look";
    EXPECT_EQ(Look(breaking), settings.paneColorBreaking);
    EXPECT_EQ(p.hintsShown, 1);
}

TEST_F(GlassSceneTest, AHintWithoutAnAdGivesTheClockBack) {
    // The ad can fail in two ways: there is no manager to ask, or the manager has nothing to show.
    // Either way the clock must go on and no hint may be given.
    for (const bool manager : {false, true}) {
        withAdManager = manager;  // with a manager but no ad network, the ad fails
        Launch(0);
        StartPlay();
        const float before = ui().globalCountDown;
        player().PlayerUseHint();
        Run(1.0);
        EXPECT_TRUE(ui().canGlobalCD) << "manager " << manager;
        // The flag alone does not prove that time passes, so the clock must have lost more than
        // half of the second just run.
        EXPECT_LT(ui().globalCountDown, before - 0.5f) << "manager " << manager;
        EXPECT_EQ(pair(0).hintsShown, 0);
        running.reset();
        GlassGame3::UserData::Forget();
    }
}

TEST_F(GlassSceneTest, BotsShowWhichPanesHold) {
    Launch(2);  // six bots, six pairs
    StartPlay();
    // Forty of the sixty seconds are played, so the bots have time to cross several pairs and the
    // clock has not run out.
    Run(40.0);
    int known = 0, landings = 0, falls = 0;
    for (const auto& ref : gen().pairs) {
        const ManageGlassObj& p = *ref;
        // A pair stops being perfect once its breaking pane is broken. From then on the bots' rule
        // picks the holding pane without a guess, so each such pair is one that has been shown.
        known += p.isPerfect ? 0 : 1;
        EXPECT_TRUE(p.HoldingPane()->activeSelf()) << "a holding pane never breaks";
    }
    auto* genBots = hub()->bots->GetComponent<GlassGame3::ManageGenBotGlass>();
    for (const auto& bot : genBots->bots) {
        landings += bot->safeLandings;
        falls += bot->falls;
        // May be null, and such a bot has no pane to check.
        if (engine::GameObject* pane = bot->lastSave.Get()) {
            EXPECT_FALSE(IsTrigger(pane)) << "bots stand only on holding panes";
        }
    }
    std::printf("bots: %d safe landings, %d falls, %d pairs shown\n", landings, falls, known);
    // Only low bounds are asked for, so a small change in the bots' timing does not break the
    // test. More than 3 means at least four landings and falls taken together.
    EXPECT_GT(known, 0);
    EXPECT_GT(landings + falls, 3);
}

TEST_F(GlassSceneTest, EventsAreClearedBetweenTwoPlays) {
    Launch(0);
    StartPlay();
    // Taken with the play under way; it is the measure for both the repeated start and the replay.
    const std::size_t listening = Events().ListenerCount();
    EXPECT_GT(listening, 10u);
    hub()->StartGame();
    hub()->StartGame();
    EXPECT_EQ(Events().ListenerCount(), listening) << "starting again adds nobody twice";
    // The events outlive the scene, so leaving it has to empty them; a listener left behind would
    // be called for objects that are gone.
    ASSERT_TRUE(running->LoadSceneNow("Empty"));
    running->Frame(kFrame);
    EXPECT_EQ(Events().ListenerCount(), 0u);
    ASSERT_TRUE(running->LoadSceneNow(kGlassTestScene));
    running->Frame(kFrame);
    StartPlay();
    EXPECT_EQ(Events().ListenerCount(), listening) << "a replay listens as the first play did";
    int goals = 0;
    Events().OnGoal.Add(&goals, [&] { ++goals; });
    // This one goal takes the record from level 1 to 2. A listener left from the first play would
    // count it again and give 3.
    Events().OnGoal.Raise();
    EXPECT_EQ(goals, 1);
    EXPECT_EQ(GlassGame3::UserData::Instance().currentLevel, 2) << "one level per goal";
}

TEST_F(GlassSceneTest, TheGamesFrameRateAndGravityEndWithTheScene) {
    // Boot and not Launch, so that known values can be put in place between the start of the shell
    // and the loading of the scene.
    Boot();
    engine::Application::targetFrameRate() = 90;
    engine::Physics::SetGravity({0, -9.81f, 0});
    // Launch would have set this flag; without it the scene would open with the tutorial.
    engine::PlayerPrefs::SetString(GlassGame3::kKeyTutorial, "done");
    ASSERT_TRUE(running->LoadSceneNow(kGlassTestScene));
    running->Frame(kFrame);
    EXPECT_EQ(engine::Application::targetFrameRate(), settings.frameRate);
    EXPECT_FLOAT_EQ(engine::Physics::gravity().y, settings.gravity);
    // Frame rate and gravity are global in the engine, so the scene has to put back what it found.
    // Otherwise the next scene would run with this one's values.
    ASSERT_TRUE(running->LoadSceneNow("Empty"));
    running->Frame(kFrame);
    EXPECT_EQ(engine::Application::targetFrameRate(), 90);
    EXPECT_FLOAT_EQ(engine::Physics::gravity().y, -9.81f);
}

TEST_F(GlassSceneTest, TheFirstPlayTeachesTheSwipeAndForgivesFalls) {
    Launch(0, /*tutorialDone=*/false);
    Run(0.2);
    EXPECT_TRUE(hub()->isTutorial);
    ASSERT_TRUE(form().panelSetting->activeInHierarchy()) << "the chooser opens by itself";
    EXPECT_FALSE(form().buttonControl1->interactable) << "scheme 1 is closed to a first-timer";
    EXPECT_FALSE(form().buttonSmallClose->interactable);
    EXPECT_EQ(ShownBots(), 0);
    // This button is not interactable, so the click must do nothing: the chooser stays open until
    // the other scheme is picked.
    script().ClickElement("ButtonControl1");
    Run(0.3);
    EXPECT_TRUE(form().panelSetting->activeInHierarchy());
    script().ClickElement("ButtonControl2");
    Run(0.3);
    EXPECT_FALSE(form().panelSetting->activeInHierarchy());
    EXPECT_FALSE(GlassGame3::UserData::Instance().isControl1);
    EXPECT_TRUE(player().isNewControl);
    EXPECT_TRUE(form().tutDrag->activeInHierarchy());
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(GlassGame3::kKeyTut2));
    // A drag of 40 upwards is the move the tutorial waits for before it goes on to canvasAur. The
    // start time is on the script's own clock, hence elapsed() plus a little.
    script().AddHold(script().elapsed() + 0.05, {270, 200}, 0.3, engine::Vec2{270, 240});
    ASSERT_TRUE(RunUntil([this] { return form().canvasAur->activeInHierarchy(); }, 6.0));
    EXPECT_FALSE(form().tutDrag->activeInHierarchy());
    // A fall during the first play: back at the start for free, no popup.
    ASSERT_TRUE(RunUntil([this] { return hub()->canStartGame; }, 2.0));
    DropPlayerAt(pair(0).BreakingPane()->transform().position());
    ASSERT_TRUE(RunUntil([this] { return player().falls == 1; }, 2.0));
    // The return comes by itself: revives goes up although nobody calls a popup's action, and the
    // popup counter stays at 0.
    ASSERT_TRUE(RunUntil([this] { return player().revives == 1; }, 5.0));
    EXPECT_EQ(GlassStubRevive::shows, 0);
    EXPECT_FALSE(SceneManager::ins->isPause);
    // The OK first brings out all seven bots, then those beyond the season's number leave, and
    // season 0 keeps 2. The short wait catches the first state and the longer one the second, by
    // which time the tutorial is also stored as done.
    script().ClickElement("ButtonOK2");
    Run(0.3);
    EXPECT_EQ(ShownBots(), 7) << "the bots come out...";
    Run(1.5);
    EXPECT_EQ(engine::PlayerPrefs::GetString(GlassGame3::kKeyTutorial), "done");
    EXPECT_EQ(ShownBots(), 2) << "...and all but the level's two leave";
}

TEST_F(GlassSceneTest, TheJoystickTutorialIsRememberedOnceDone) {
    // The general tutorial counts as done here, so the chooser stays closed until asked for and
    // scheme 1 can be picked. Only the scheme's own lesson is left to show.
    Launch(0);
    EXPECT_FALSE(hub()->isTutorial);
    EXPECT_FALSE(form().panelSetting->activeInHierarchy());
    script().ClickElement("ButtonControl");
    Run(0.3);
    ASSERT_TRUE(form().panelSetting->activeInHierarchy());
    EXPECT_TRUE(form().buttonControl1->interactable);
    script().ClickElement("ButtonControl1");
    Run(0.3);
    EXPECT_TRUE(form().tutJoystick->activeInHierarchy());
    // The lesson goes in steps: a push of 60 on the stick brings up the hint for the jump button,
    // the jump leads to the last panel, and its OK closes the lesson and writes the key. Waiting
    // for each panel keeps the clicks in the order the lesson goes through.
    script().AddHold(script().elapsed() + 0.05, {200, 300}, 0.3, engine::Vec2{200, 360});
    ASSERT_TRUE(RunUntil([this] { return form().tutBtJump->activeInHierarchy(); }, 3.0));
    script().ClickElement("ButtonJump");
    ASSERT_TRUE(RunUntil([this] { return form().tutAUR->activeInHierarchy(); }, 7.0));
    script().ClickElement("ButtonOK");
    Run(0.3);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(GlassGame3::kKeyTut1)) << "the key is written";
    EXPECT_FALSE(form().canvasTutorial->activeInHierarchy());
    // Choosing the joystick again goes straight to the game.
    script().ClickElement("ButtonControl");
    Run(0.3);
    script().ClickElement("ButtonControl1");
    Run(0.3);
    EXPECT_FALSE(form().canvasTutorial->activeInHierarchy());
    EXPECT_TRUE(GlassGame3::UserData::Instance().isControl1);
}

TEST_F(GlassSceneTest, ADamagedRecordFileStillGivesAPlayableScene) {
    // No shell has run yet, so the directory may be missing, and the file has to be there before
    // Launch reads it. It is closed first, so that its text has left the buffer.
    std::filesystem::create_directories(dataDir);
    {
        std::FILE* f = std::fopen((dataDir / "dataGlass2").c_str(), "wb");
        std::fputs("{\"version\":1,\"countMaxGround\":2000000000}", f);
        std::fclose(f);
    }
    Launch(3);
    // Season 3 asks for 2 + 3 * 2 = 8. A cap of two billion would let 8 through, so 7 shows that
    // the default cap is in force.
    EXPECT_EQ(gen().pairs.size(), 7u) << "the defaults";
    bool aside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        aside |= entry.path().filename().string().starts_with("dataGlass2.damaged");
    EXPECT_TRUE(aside);
}

TEST_F(GlassSceneTest, TheAutopilotCrossesAndWinsWithEitherScheme) {
    for (const int scheme : {0, 1}) {
        // The scene builder registered in Boot reads pilot and swipe when the scene loads, so both
        // are set before Launch.
        pilot = Pilot::Autopilot;
        swipe = scheme;
        // The counters are static and can carry over from the first scheme; a leftover end-of-game
        // would end the wait below at once.
        GlassStubEndGame::shows = GlassStubRevive::shows = 0;
        Launch(0, true, 3);
        // Waiting for either popup ends a failed crossing at the revive offer instead of running
        // out the clock; the checks after it tell which of the two came.
        ASSERT_TRUE(
            RunUntil([] { return GlassStubEndGame::shows > 0 || GlassStubRevive::shows > 0; },
                     settings.timeLimit + 10.0));
        EXPECT_EQ(GlassStubRevive::shows, 0) << "it did not fall";
        EXPECT_EQ(GlassStubEndGame::shows, 1);
        EXPECT_TRUE(GlassStubEndGame::win);
        EXPECT_TRUE(player().isGoal);
        EXPECT_GE(form().rank(), 1);
        auto* pilotPart = hub()->GetComponent<GlassGame3::GlassAutopilot>();
        std::printf("autopilot: %d jumps, %d hints, %d guesses, swipe %d\n", pilotPart->jumpsMade,
                    pilotPart->hintsBought, pilotPart->guesses, pilotPart->useSwipe);
        running.reset();
        GlassGame3::UserData::Forget();
    }
}

TEST_F(GlassSceneTest, TheCarelessPlayerFalls) {
    // The test gives no touch of its own: the careless player starts the play and walks by itself.
    // The fixed seed settles which panes break, so the fall repeats from run to run.
    pilot = Pilot::Careless;
    Launch(0, true, 5);
    ASSERT_TRUE(RunUntil([this] { return player().falls > 0; }, 20.0));
    ASSERT_TRUE(RunUntil([] { return GlassStubRevive::shows > 0; }, 4.0));
    EXPECT_EQ(GlassStubEndGame::shows, 0);
    EXPECT_FALSE(player().isGoal);
}

TEST_F(GlassSceneTest, LandingOnTheMarkedPairSwitchesTheLightsOffOnce) {
    settings.lightsOutPair = 0;
    Launch(0);
    StartPlay();
    auto* sun =
        running->world().FindWithTag("directLight")->GetComponent<engine::DirectionalLight>();
    const std::size_t lamps = running->world().FindGameObjectsWithTag("light").size();
    // There must be lamps to begin with, or the empty search after the landing would prove
    // nothing.
    ASSERT_GT(lamps, 0u);
    EXPECT_GT(sun->intensity, 0.0f);
    // Pair 0 is the marked one. The holding pane is used because the player has to stay up: the
    // landing both darkens the scene and moves nextGlass on to pair 1.
    DropPlayerAt(pair(0).HoldingPane()->transform().position());
    // canTurnOffLight is true until the switch and false afterwards, so a later landing finds
    // nothing left to do.
    ASSERT_TRUE(RunUntil([this] { return !hub()->canTurnOffLight; }, 2.0));
    EXPECT_FLOAT_EQ(sun->intensity, 0.0f);
    EXPECT_TRUE(running->world().FindGameObjectsWithTag("light").empty());
    EXPECT_TRUE(player().canFX) << "the holding pane held";
    EXPECT_EQ(player().nextGlass.Get(), &pair(1));
}

TEST_F(GlassSceneTest, LingeringAtTheStartDrawsTheEyeToTheHintOnce) {
    // Short enough to pass while the player simply stands at the start, as the test gives no input
    // after the first tap.
    settings.limitTimeStay = 2.0f;
    Launch(0);
    StartPlay();
    int lingers = 0;
    Events().OnOverLimitTimeStay.Add(&lingers, [&] { ++lingers; });
    ASSERT_TRUE(RunUntil([&] { return lingers > 0; }, 3.0));
    EXPECT_TRUE(form().fxHint->gameObject().activeSelf());
    Run(0.3);
    EXPECT_GT(form().btHint->transform().localScale().x, 1.0f) << "the button pulses";
    // The player stands there for longer than the limit again, so a timer that starts anew would
    // raise a second time. By now the effect also has to be off and the button back at scale 1.
    Run(3.0);
    EXPECT_EQ(lingers, 1);
    EXPECT_FALSE(form().fxHint->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(form().btHint->transform().localScale().x, 1.0f);
}

TEST_F(GlassSceneTest, TheScenesSoundsArePlayedNotOnlyChosen) {
    Launch(0);
    auto* sounds = GlassGame3::ManageSoundGlassGame::Instance();
    ASSERT_NE(sounds, nullptr);
    StartPlay();
    // played goes to 1 with the bell and to 2 with the break, so each sounds once. The questions
    // to the audio sources show that something is really playing, which the count alone would not.
    EXPECT_EQ(sounds->played, 1) << "the start bell";
    EXPECT_TRUE(sounds->music->source()->isPlaying());
    DropPlayerAt(pair(0).BreakingPane()->transform().position());
    ASSERT_TRUE(RunUntil([this] { return player().falls == 1; }, 2.0));
    EXPECT_EQ(sounds->played, 2) << "the break";
    EXPECT_TRUE(sounds->effects->source()->isPlaying());
    // The revive popup holds the music; closing it lets it go on.
    MiniGameSession* session = MiniGameSession::Current();
    // The test calls the two callbacks itself, so it first has to know that there is a session and
    // that both are set.
    ASSERT_TRUE(session && session->onRevivePopupOpened && session->onRevivePopupClosed);
    session->onRevivePopupOpened();
    EXPECT_TRUE(sounds->music->source()->isPaused());
    session->onRevivePopupClosed();
    EXPECT_FALSE(sounds->music->source()->isPaused());
}

TEST_F(GlassSceneTest, BotsAtTheGoalStayThereAndBotsGoQuietWhileThePlayerIsDown) {
    settings.botSpeeds = {400.0f, 450.0f};
    Launch(0);
    StartPlay();
    auto* genBots = hub()->bots->GetComponent<GlassGame3::ManageGenBotGlass>();
    std::vector<GlassGame3::ManageBotGlass*> shown;
    // Only the bots in view matter: season 0 shows two, while the hidden ones may still be in the
    // list.
    for (const auto& bot : genBots->bots)
        if (bot && bot->gameObject().activeInHierarchy()) shown.push_back(bot.Get());
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_TRUE(RunUntil([&] { return shown[0]->isGoal || shown[1]->isGoal; }, 50.0));
    // A second to come to rest, so that the position taken next is the final one.
    Run(1.0);
    GlassGame3::ManageBotGlass* arrived = shown[0]->isGoal ? shown[0] : shown[1];
    const engine::Vec3 at = arrived->transform().position();
    const int jumps = arrived->jumpsMade;
    EXPECT_GT(at.z, gen().goal->transform().position().z - 1.0f);
    Run(5.0);
    EXPECT_EQ(arrived->jumpsMade, jumps);
    // Within a thousandth of a unit: in five seconds the bot neither jumps on nor slides away.
    EXPECT_LT(glm::distance(arrived->transform().position(), at), 1e-3f);
    DropPlayerAt(pair(0).BreakingPane()->transform().position());
    ASSERT_TRUE(RunUntil([this] { return player().falls == 1; }, 2.0));
    // Each shown bot has to fall silent, the one at the goal included.
    for (const auto* bot : shown)
        EXPECT_FALSE(bot->canSound) << "no bot sound while the player is down";
}

TEST_F(GlassSceneTest, ASwipeWalksTheWayItGoesAndALongOneJumps) {
    Launch(0);
    // Writes the swipe scheme into the record and then closes the chooser, the step at which the
    // player and the jump button take it over.
    GlassGame3::UserData::Instance().isControl1 = false;
    hub()->OnCloseSelectControl();
    ASSERT_TRUE(player().isTestUnit);
    EXPECT_FALSE(form().buttonJump->gameObject().activeSelf());
    StartPlay();
    const float z0 = player().transform().position().z;
    // 60 upwards is enough to steer but too short for a jump; the second hold, of 340, is long
    // enough. The short one comes first, while jumps still has to be 0.
    script().AddHold(script().elapsed() + 0.05, {270, 300}, 0.4, engine::Vec2{270, 360});
    Run(0.6);
    const engine::Vec3 walked = player().transform().position();
    EXPECT_GT(walked.z, z0 + 0.3f) << "up the screen is along the bridge";
    EXPECT_LT(walked.y, 0.2f) << "a short swipe only walks";
    EXPECT_EQ(player().jumps, 0);
    script().AddHold(script().elapsed() + 0.05, {270, 300}, 0.3, engine::Vec2{270, 640});
    ASSERT_TRUE(RunUntil([this] { return player().jumps == 1; }, 1.0));
    // A fifth of a second after take-off the player is still in the air, so a height above 0.5
    // tells the jump from a step.
    Run(0.2);
    EXPECT_GT(player().transform().position().y, 0.5f);
}

TEST_F(GlassSceneTest, AJumpJustAfterLettingGoOfTheStickStillGoesForward) {
    struct Case {
        double waitAfterRelease;
        bool forward;
    };
    // The stick's direction is kept for a short while after the release. The first case jumps
    // within that time and goes forward; the second comes too late and goes straight up.
    for (const Case c : {Case{0.1, true}, Case{1.2, false}}) {
        Launch(0);
        ASSERT_TRUE(GlassGame3::UserData::Instance().isControl1);
        StartPlay();
        script().AddHold(script().elapsed() + 0.05, {200, 300}, 0.25, engine::Vec2{200, 390});
        // The hold begins at 0.05 and lasts 0.25, so the finger is up at about 0.3. The jump
        // therefore comes some 0.2 seconds after the release in the first case and 1.3 in the
        // second.
        Run(0.4 + c.waitAfterRelease);
        EXPECT_FALSE(hub()->isTouching);
        // Taken right before the jump, so the walk made with the stick does not count as distance
        // jumped.
        const float z0 = player().transform().position().z;
        player().Jump();
        Run(0.3);
        EXPECT_EQ(player().jumps, 1);
        const float moved = player().transform().position().z - z0;
        if (c.forward) {
            EXPECT_GT(moved, 1.0f) << "a one-finger player reached the button in time";
        } else {
            EXPECT_LT(moved, 0.2f) << "long after letting go, a jump goes straight up";
        }
        running.reset();
        GlassGame3::UserData::Forget();
    }
}

TEST_F(GlassSceneTest, TheHiddenTestPanelWinsAtOnceAndHidesAgain) {
    Launch(0);
    StartPlay();
    auto* group = form().panelCheat->GetComponent<engine::CanvasGroup>();
    // Hidden here means transparent and closed to clicks, while the panel's object stays in the
    // scene. ButtonCheat has to work in this state too, as it is what brings the panel up.
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    script().ClickElement("ButtonCheat");
    Run(0.2);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    script().ClickElement("ButtonCheatSwitch");
    Run(0.2);
    EXPECT_TRUE(player().isNewControl);
    EXPECT_FALSE(form().buttonJump->gameObject().activeSelf());
    script().ClickElement("ButtonCheatWin");
    // The panel's win is given the same delays as a real arrival, and it has to set isGoal and
    // bring up one end-of-game popup in the same way.
    Run(settings.delayEach + settings.addForWin + 0.5);
    EXPECT_TRUE(player().isGoal);
    EXPECT_EQ(GlassStubEndGame::shows, 1);
    EXPECT_TRUE(GlassStubEndGame::win);
    script().ClickElement("ButtonCheat");
    Run(0.2);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(GlassSceneTest, TheHintButtonIsLitOnlyWhenAnAdCanBeShown) {
    // The two flags go together: with both, a reward can be granted and the button lights up; with
    // neither, it stays dark during the play as well.
    for (const bool rewards : {false, true}) {
        skipAds = rewards;
        withAdManager = rewards;
        Launch(0);
        EXPECT_FALSE(form().btHint->interactable) << "not before the play";
        StartPlay();
        // Gives the button a few frames to follow the start of the play before its state is read.
        Run(0.2);
        EXPECT_EQ(form().btHint->interactable, rewards);
        running.reset();
        GlassGame3::UserData::Forget();
    }
}

TEST(GlassSceneSettings, TheShippedFilesLoadWithoutErrors) {
    for (const char* scene : {"GlassGameAddAsset_reskin", "GlassGameAddAsset"}) {
        const std::optional<nlohmann::json> file = ReadSceneSettingsFile(scene);
        ASSERT_TRUE(file) << scene;
        GlassSettings s;
        EXPECT_EQ(ApplySceneSettings(*file, scene, s), 0) << scene;
        SceneSettingsWriter writer;
        GlassSettings defaults;
        // Describe writes the settings of a default object into the writer, so the size of its
        // object is the number of settings there are. A setting added in code but not in a file
        // leaves that file one entry short.
        defaults.Describe(writer);
        EXPECT_EQ(file->size(), writer.object.size()) << scene << ": every setting is in the file";
    }
}

}  // namespace
}  // namespace game::test
